#include "jobs/worker/FileConversion.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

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
#include "jobs/worker/SourcePath.h"
#include "jobs/worker/WorkerMessages.h"
#include "platform/ConversionHost.h"
#include "platform/JobList.h"
#include "platform/OutputFailure.h"

namespace vexo {

namespace {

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
        const MadeJobFolder folder = MakeJobFolder(report_.jobFolder);
        if (folder.failure) {
            context_.host.messageBox(FormatText(kCannotCreateFolder, folder.failure->path.c_str(),
                                                folder.failure->reason.c_str()));
            report_.outcome = FileOutcome::Failed;
            return report_;
        }
        convert();
        // A file that came to nothing leaves no empty folder; one that was there stays.
        if (report_.outcome != FileOutcome::Converted && folder.created)
            report_.jobFolderRemoved = RemoveEmptyJobFolder(report_.jobFolder);
        return report_;
    }

  private:
    void convert() {
        report_.outcome = convertDocument(report_.jobFolder + parts_.title);
        if (report_.outcome == FileOutcome::RunEnded) return;

        // Images left in the intermediate format (an older run's) are converted too.
        append(ReencodeBackgrounds(
            report_.jobFolder, imageOptions(), context_.stopEvent,
            [this](const std::string& path) { tellWritten(path); },
            [this](int done, int total) {
                context_.host.pageProgress(ConversionStage::Encoding, done, total);
            }));
        if (!backgroundFailures_.empty()) {
            tellBackgroundFailures();
            report_.outcome = FileOutcome::Failed;
        }
        if (!failures_.empty()) {
            tellWriteFailures();
            report_.outcome = FileOutcome::Failed;
        }
    }

    FileOutcome convertDocument(const std::string& outputPrefix) {
        EnsureDefaultCoreSettings(context_.folders.programFolder);
        sourceBytes_ = ReadSourceBytes(request_.sourcePath);
        auto document = OpenSourceDocument(request_.sourcePath, sourceBytes_);
        if (const char* refusal = DocumentRefusal(*document)) {
            context_.host.messageBox(refusal);
            return FileOutcome::Skipped;
        }

        const int pageCount = document->getNumPages();
        report_.pageCount = pageCount;
        const std::optional<PageRange> range =
            request_.kind == RunKind::Batch
                ? BatchPageRange(pageCount)
                : SingleJobPageRange(context_.jobs.beginPageText(request_.row),
                                     context_.jobs.endPageText(request_.row), pageCount);
        if (!range) {
            context_.host.messageBox(
                FormatText(kPageRangeMessage, request_.sourcePath.c_str(), pageCount));
            return FileOutcome::RunEnded;
        }
        report_.pages = *range;
        if (range->capped)
            context_.host.showStatus(status_ + FormatText(kPageLimitNote, range->last, pageCount));

        // The document goes before the core settings it was displayed with.
        CoreSettings coreSettings(context_.folders.programFolder,
                                  TextEncodingName(context_.options.textEncoding));
        displayDocument(*document, *range, outputPrefix);
        document.reset();
        return failures_.empty() && backgroundFailures_.empty() ? FileOutcome::Converted
                                                                : FileOutcome::Failed;
    }

    ImageOptions imageOptions() const {
        return {context_.options.imageFormat, context_.options.jpgQuality,
                context_.options.jpgGray};
    }

    // The backgrounds are rendered and encoded on the file's threads while this thread
    // displays the pages into the HTML device; then it renders with them until every
    // background is written. Progress is told in stages, backgrounds first: the HTML pages'
    // progress follows once the backgrounds are through.
    void displayDocument(PDFDoc& document, const PageRange& range,
                         const std::string& outputPrefix) {
        const double dpi = ZoomResolution(context_.options.pageZoom);
        const int pages = range.last - range.first + 1;
        int rendered = 0;
        BackgroundEvents events;
        events.written = [this](int, const std::string& path) { tellWritten(path); };
        events.pageDone = [&](int) {
            context_.host.pageProgress(ConversionStage::Rendering, ++rendered, pages);
        };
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
        BackgroundPipeline backgrounds(run, events);
        // This thread counts as one of the file's threads while it writes the HTML.
        backgrounds.startThreads(ThreadsPerFile(context_.threads) - 1);

        const int mode = context_.options.conversionMode;
        if (mode >= 0 && mode <= 2)
            htmlDeviceSettings().outputMode = static_cast<HtmlOutputMode>(mode);
        auto device = [&] {
            DocumentInfo info = ReadDocumentInfo(document, outputPrefix);
            return std::make_unique<HtmlOutputDev>(
                outputPrefix, info.title, info.author, info.keywords, info.subject, info.date,
                ImageExtension(context_.options.imageFormat), range.first);
        }();
        int written = 0;
        device->setFileWrittenCallback([this](const std::string& path) { tellWritten(path); });
        if (device->isReady()) {
            device->setPageWrittenCallback([&](int) {
                ++written;
                backgrounds.reportReady();
            });
            DisplayIntoHtmlDevice(document, *device, range.first, range.last, dpi);
        }
        append(device->finish());
        device.reset();

        backgroundFailures_ = backgrounds.finish(document);
        for (int page = 1; page <= written; ++page)
            context_.host.pageProgress(ConversionStage::Writing, page, pages);
    }

    void tellWritten(const std::string& path) { context_.host.fileWritten(path); }

    void append(const std::vector<OutputFailure>& more) {
        failures_.insert(failures_.end(), more.begin(), more.end());
    }

    void tellBackgroundFailures() {
        const BackgroundFailure& first = backgroundFailures_.front();
        std::string text =
            FormatText(kCannotMakeBackground, first.page, first.path.c_str(), first.reason.c_str());
        if (backgroundFailures_.size() > 1)
            text += FormatText(kMorePageFailures, static_cast<int>(backgroundFailures_.size() - 1));
        context_.host.messageBox(text);
    }

    void tellWriteFailures() {
        const OutputFailure& first = failures_.front();
        std::string text = FormatText(kCannotWriteFile, first.path.c_str(), first.reason.c_str());
        if (failures_.size() > 1)
            text += FormatText(kMoreWriteFailures, static_cast<int>(failures_.size() - 1));
        context_.host.messageBox(text);
    }

    const WorkerContext& context_;
    const FileRequest& request_;
    const SourcePathParts parts_;
    std::shared_ptr<const std::string> sourceBytes_;  // the file in memory, when it is held
    std::string status_;
    FileReport report_;
    std::vector<OutputFailure> failures_;
    std::vector<BackgroundFailure> backgroundFailures_;
};

}  // namespace

FileReport ConvertFile(const WorkerContext& context, const FileRequest& request) {
    return FileConversion(context, request).run();
}

}  // namespace vexo
