// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/FileConversion.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/HtmlDeviceSettings.h"
#include "engine/HtmlDisplay.h"
#include "engine/HtmlOutputDev.h"
#include "jobs/backgrounds/BackgroundPipeline.h"
#include "jobs/backgrounds/BackgroundReencode.h"
#include "jobs/setup/CoreSetup.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/setup/SourceDocument.h"
#include "jobs/worker/DocumentInfo.h"
#include "jobs/worker/FormatText.h"
#include "jobs/worker/JobFileCheck.h"
#include "jobs/worker/JobFolder.h"
#include "jobs/worker/PageRange.h"
#include "jobs/worker/ResultFiles.h"
#include "jobs/worker/SourcePath.h"
#include "jobs/worker/StagingFolder.h"
#include "jobs/worker/WorkerMessages.h"
#include "platform/ConversionHost.h"
#include "platform/Failure.h"
#include "platform/JobList.h"

namespace vexo {

namespace {

// Takes one source PDF through its whole conversion and reports what became of it. run() makes the
// job folder and a staging folder, convert() fills the staging folder and commits it, and
// convertDocument() opens, checks and displays the document through displayDocument(). The steps
// share their state in members: report_ collects the outcome, while failures_ and
// backgroundFailures_ gather what went wrong until convert() turns them into messages. The order
// matters, because nothing is moved into the job folder until rendering, HTML and re-encoding have
// all finished without a failure.
class FileConversion {
  public:
    FileConversion(const WorkerContext& context, const FileRequest& request)
        : context_(context), request_(request), parts_(SplitSourcePath(request.sourcePath)) {
        report_.sourcePath = request.sourcePath;
    }

    FileReport run() {
        status_ = FormatText(kConvertingStatus, parts_.displayName().c_str());
        context_.host.showStatus(status_);

        report_.jobFolder =
            JobFolderFor(parts_, context_.options, DocumentsFolder(context_.folders.programFolder));
        // A failure here is told directly and returns at once: nothing has been staged, and
        // earlierResult_ is not known yet, so tellFailures() could say nothing of an earlier
        // result.
        const Expected<MadeJobFolder> folder = MakeJobFolder(report_.jobFolder);
        if (!folder) {
            context_.host.messageBox(FormatText(kCannotCreateFolder, folder.failure().path.c_str(),
                                                folder.failure().reason.c_str()));
            report_.outcome = FileOutcome::Failed;
            return report_;
        }
        // What a killed run left is put in order before this job is staged beside it.
        SweepAbandonedStagingFolders(report_.jobFolder);
        // Asked before this run moves anything into the folder, so true can only mean a result
        // from before. tellFailures() relies on that.
        earlierResult_ = HoldsResultOf(report_.jobFolder, parts_.title);
        {
            StagingFolder staging(report_.jobFolder);
            if (const auto& failure = staging.failure()) {
                report_.outcome = FileOutcome::Failed;
                tellFailures({FormatText(kCannotWriteIntoFolder, failure->path.c_str(),
                                         failure->reason.c_str())},
                             IsFullDisk(failure->reason));
            } else {
                convert(staging);
            }
        }  // whatever was not moved into place goes with the staging folder
        // A file that came to nothing leaves no empty folder; one that was there stays.
        if (report_.outcome != FileOutcome::Converted && folder->created)
            report_.jobFolderRemoved = RemoveEmptyJobFolder(report_.jobFolder);
        return report_;
    }

  private:
    // The job is written into the staging folder and moved into place only when all of it
    // was written: a failure leaves the job folder as it was.
    void convert(StagingFolder& staging) {
        // Both prefixes end in the title, to which the writers add their endings: with the folder
        // "/out/a/" and the title "a", the final prefix is "/out/a/a".
        report_.outcome =
            convertDocument(staging.path() + parts_.title, report_.jobFolder + parts_.title);
        // The user has been told by convertDocument() and nothing was written, so there is nothing
        // to commit.
        if (report_.outcome == FileOutcome::RunEnded) return;

        // Only collected here. The names are used by the commit, which is reached only when
        // nothing failed.
        std::vector<std::string> replacedPnmNames;
        // A skipped document comes through here too, so leftover images are converted even when
        // the PDF itself was refused.
        if (report_.outcome != FileOutcome::Failed) {
            // Images left in the intermediate format are converted too, into the staging
            // folder; those named as this title's backgrounds are an earlier result's.
            append(ReencodeBackgroundsInto(
                report_.jobFolder, staging.path(), imageOptions(), context_.stopEvent,
                [this](const std::string& name) {
                    // With the title "doc" this is true for "doc001.ppm" and false for "scan.ppm".
                    return ParseResultFile(name, parts_.title).has_value();
                },
                [&](const std::string&, const std::string& pnmName) {
                    replacedPnmNames.push_back(pnmName);
                },
                [this](int done, int total) {
                    context_.host.pageProgress(ConversionStage::Encoding, done, total);
                }));
        }
        // Both kinds of failure can occur in one run, which gives two texts. Their order counts,
        // as tellFailures() adds its closing note to the last one.
        std::vector<std::string> texts;
        if (!backgroundFailures_.empty()) texts.push_back(backgroundFailuresText(staging));
        if (!failures_.empty()) texts.push_back(writeFailuresText(staging));
        if (!texts.empty()) {
            // This also turns a skipped document into a failed one when its leftover images could
            // not be re-encoded.
            report_.outcome = FileOutcome::Failed;
            tellFailures(texts, anyFullDisk());
            return;
        }
        if (report_.outcome == FileOutcome::Failed) return;
        // Asked last, right before the commit, and only for a converted document. A caller that
        // sets no function is taken to agree.
        if (report_.outcome == FileOutcome::Converted && context_.resultIsWhole &&
            !context_.resultIsWhole()) {
            report_.outcome = FileOutcome::Failed;
            return;
        }

        // A converted document replaces the earlier result whole; a skipped one leaves it.
        const StagingFolder::Moves moves = staging.commit(
            parts_.title, report_.pages.first, report_.outcome == FileOutcome::Converted,
            replacedPnmNames, [this](const std::string& path) { tellWritten(path); });
        if (!moves.failures.empty()) {
            report_.outcome = FileOutcome::Failed;
            // The list is empty at this point, since earlier failures have returned above. Filling
            // it lets anyFullDisk() examine the failures of the move.
            failures_ = moves.failures;
            const Failure& first = failures_.front();
            // Once something was moved, the message is about putting the result in place.
            // Otherwise the path decides: "/out/a/" ends in a slash and gets the folder message,
            // "/out/a/a.html" the file message.
            const char* format = !moves.moved.empty()       ? kCannotPutInPlace
                                 : first.path.back() == '/' ? kCannotWriteIntoFolder
                                                            : kCannotWriteFile;
            std::string text = FormatText(format, first.path.c_str(), first.reason.c_str());
            if (failures_.size() > 1)
                text += FormatText(kMoreWriteFailures, static_cast<int>(failures_.size() - 1));
            // With part of the new result in place, the earlier one can no longer be called kept,
            // so this text must not go through tellFailures().
            if (!moves.moved.empty()) {
                text += "." + FormatText(kPartOfNewResult, report_.jobFolder.c_str());
                context_.host.messageBox(text);
                return;
            }
            tellFailures({text}, anyFullDisk());
        }
    }

    // Writes the document's files with stagedPrefix; finalPrefix is where they will be.
    FileOutcome convertDocument(const std::string& stagedPrefix, const std::string& finalPrefix) {
        // The core needs settings before it opens a document; the job's own settings follow
        // further down, once the document is accepted.
        EnsureDefaultCoreSettings(context_.folders.programFolder);
        // Held in a member because the background run is given the same bytes later.
        sourceBytes_ = ReadSourceBytes(request_.sourcePath);
        auto document = OpenSourceDocument(request_.sourcePath, sourceBytes_);
        if (const char* refusal = DocumentRefusal(*document)) {
            context_.host.messageBox(refusal);
            // Skipped rather than failed, so a batch goes on with its next file.
            return FileOutcome::Skipped;
        }

        const int pageCount = document->getNumPages();
        report_.pageCount = pageCount;
        // A batch ignores the page texts of the rows; request_.row is read only for a single job.
        const std::optional<PageRange> range =
            request_.kind == RunKind::Batch
                ? BatchPageRange(pageCount)
                : SingleJobPageRange(context_.jobs.beginPageText(request_.row),
                                     context_.jobs.endPageText(request_.row), pageCount);
        if (!range) {
            context_.host.messageBox(
                FormatText(kPageRangeMessage, request_.sourcePath.c_str(), pageCount));
            // This outcome ends the whole run, so a batch converts none of its remaining files. In
            // a batch it happens when a document has no pages.
            return FileOutcome::RunEnded;
        }
        // The commit takes its first page from here; for a skipped document the default range
        // stays.
        report_.pages = *range;
        // A batch document of 1200 pages is cut to 1 to 1000, and the note then names 1000 and
        // 1200.
        if (range->capped)
            context_.host.showStatus(status_ + FormatText(kPageLimitNote, range->last, pageCount));

        // The document goes before the core settings it was displayed with.
        CoreSettings coreSettings(context_.folders.programFolder,
                                  TextEncodingName(context_.options.textEncoding));
        displayDocument(*document, *range, stagedPrefix, finalPrefix);
        // Locals are destroyed in reverse order of declaration, so without this reset coreSettings
        // would go first, while the document still exists.
        document.reset();
        // displayDocument() returns nothing; its failures arrive through these two lists.
        return failures_.empty() && backgroundFailures_.empty() ? FileOutcome::Converted
                                                                : FileOutcome::Failed;
    }

    // Shared by the page backgrounds and the leftover images, so both are written in the same
    // format and quality.
    ImageOptions imageOptions() const {
        return {context_.options.imageFormat, context_.options.jpgQuality,
                context_.options.jpgGray};
    }

    // The backgrounds are rendered and encoded on the file's threads while this thread
    // displays the pages into the HTML device; then it renders with them until every
    // background is written. Progress is told in stages, backgrounds first: the HTML pages'
    // progress follows once the backgrounds are through.
    void displayDocument(PDFDoc& document, const PageRange& range, const std::string& outputPrefix,
                         const std::string& finalPrefix) {
        // One resolution serves the backgrounds and the HTML pages, so that images and text fit
        // each other.
        const double dpi = ZoomResolution(context_.options.pageZoom);
        const bool exactLook = context_.options.exactLook == 1;
        // Both ends are included: pages 3 to 10 make 8.
        const int pages = range.last - range.first + 1;
        // The callbacks hold this count and the page total by reference, so both are declared
        // before the pipeline and outlive it.
        int rendered = 0;
        BackgroundEvents events;
        events.pageDone = [&](int) {
            context_.host.pageProgress(ConversionStage::Rendering, ++rendered, pages);
        };
        // A finished band reports the unchanged page count again; only a finished page raises it.
        events.bandDone = [&] {
            context_.host.pageProgress(ConversionStage::Rendering, rendered, pages);
        };
        BackgroundRun run;
        run.sourcePath = request_.sourcePath;
        run.sourceBytes = sourceBytes_;
        run.first = range.first;
        run.last = range.last;
        run.dpi = dpi;
        run.outputPrefix = outputPrefix;
        run.image = imageOptions();
        run.drawing = {exactLook, PixelDensity(context_.options.pixelDensity)};
        // With four threads for the file, three are started below. With one, none is started and
        // the rendering is left to this thread.
        BackgroundPipeline backgrounds(run, events);
        // This thread counts as one of the file's threads while it writes the HTML.
        backgrounds.startThreads(ThreadsPerFile(context_.threads) - 1);

        // A mode outside 0 to 2 is not cast to the enum and leaves the output mode as it was.
        const int mode = context_.options.conversionMode;
        if (mode >= 0 && mode <= 2)
            htmlDeviceSettings().outputMode = static_cast<HtmlOutputMode>(mode);
        htmlDeviceSettings().look = exactLook ? HtmlLook::Exact : HtmlLook::Layout;
        // Held by pointer so that the device can be destroyed before the backgrounds are finished,
        // not at the end of the method.
        auto device = [&] {
            // A document without a title is titled after its final place.
            DocumentInfo info = ReadDocumentInfo(document, finalPrefix);
            return std::make_unique<HtmlOutputDev>(
                outputPrefix, info.title, info.author, info.keywords, info.subject, info.date,
                ImageExtension(context_.options.imageFormat), range.first);
        }();
        int written = 0;
        // A device that is not ready is given no pages, but its finish() is still called below to
        // collect the failures.
        if (device->isReady()) {
            device->setPageWrittenCallback([&](int) {
                // Pages are only counted here, because the writing stage is told after the
                // rendering stage.
                ++written;
                backgrounds.reportReady();
            });
            DisplayIntoHtmlDevice(document, *device, range.first, range.last, dpi);
        }
        // The failures must be fetched before the device is destroyed.
        append(device->finish());
        device.reset();

        // This call still needs the open document, which is why convertDocument() closes it only
        // after this method returns.
        backgroundFailures_ = backgrounds.finish(document);
        for (int page = 1; page <= written; ++page)
            context_.host.pageProgress(ConversionStage::Writing, page, pages);
    }

    void tellWritten(const std::string& path) { context_.host.fileWritten(path); }

    void append(const std::vector<Failure>& more) {
        failures_.insert(failures_.end(), more.begin(), more.end());
    }

    // Needs at least one failure. Names the first and counts the others, so three failures give
    // one path and the number 2. The path shown is the final one, as the staging folder is gone
    // once the run ends.
    std::string backgroundFailuresText(const StagingFolder& staging) const {
        const BackgroundFailure& first = backgroundFailures_.front();
        std::string text =
            FormatText(kCannotMakeBackground, first.page, staging.finalPathOf(first.path).c_str(),
                       first.reason.c_str());
        if (backgroundFailures_.size() > 1)
            text += FormatText(kMorePageFailures, static_cast<int>(backgroundFailures_.size() - 1));
        return text;
    }

    std::string writeFailuresText(const StagingFolder& staging) const {
        const Failure& first = failures_.front();
        std::string text = FormatText(kCannotWriteFile, staging.finalPathOf(first.path).c_str(),
                                      first.reason.c_str());
        if (failures_.size() > 1)
            text += FormatText(kMoreWriteFailures, static_cast<int>(failures_.size() - 1));
        return text;
    }

    // A failure carries its reason only as text, so the test works only for reasons that are
    // exactly what strerror returns. A used-up quota counts as a full disk.
    static bool IsFullDisk(const std::string& reason) {
        return reason == std::strerror(ENOSPC) || reason == std::strerror(EDQUOT);
    }

    // Looks through both lists completely, since the full disk may not be the first failure, which
    // is the one named.
    bool anyFullDisk() const {
        for (const auto& failure : failures_)
            if (IsFullDisk(failure.reason)) return true;
        for (const auto& failure : backgroundFailures_)
            if (IsFullDisk(failure.reason)) return true;
        return false;
    }

    // The failures, the last one saying what became of the earlier result.
    void tellFailures(std::vector<std::string> texts, bool fullDisk) {
        // Without an earlier result the texts go out unchanged, and the full-disk note is left out
        // too.
        if (earlierResult_) {
            texts.back() += '.';
            if (fullDisk) texts.back() += kFullDiskNote;
            texts.back() += FormatText(kEarlierResultKept, report_.jobFolder.c_str());
        }
        for (const std::string& text : texts) context_.host.messageBox(text);
    }

    // Both references must outlive the object, which holds because it exists only during the call
    // of ConvertFile.
    const WorkerContext& context_;
    const FileRequest& request_;
    const SourcePathParts parts_;
    std::shared_ptr<const std::string> sourceBytes_;  // the file in memory, when it is held
    std::string status_;
    FileReport report_;
    std::vector<Failure> failures_;
    std::vector<BackgroundFailure> backgroundFailures_;
    bool earlierResult_ = false;  // the job folder held a result of this title before
};

}  // namespace

// Each file needs a fresh object, because the failure lists and the report are never reset.
FileReport ConvertFile(const WorkerContext& context, const FileRequest& request) {
    return FileConversion(context, request).run();
}

}  // namespace vexo
