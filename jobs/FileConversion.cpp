/*
 * Converts one PDF into a folder of HTML and background images, reporting to the host as it goes.
 * run() makes the job folder and calls convert(), which has convertDocument() open and check the
 * document, choose its pages and pass them to displayDocument(), and afterwards has the
 * backgrounds re-encoded in the chosen image format. Write failures from these steps gather in
 * failures_ and are told in a single message at the end. The outcome, the pages and the folder
 * travel back in report_.
 */
#include "jobs/FileConversion.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

#include <memory>
#include <optional>

#include "engine/HtmlDeviceSettings.h"
#include "engine/HtmlOutputDev.h"
#include "jobs/Backgrounds.h"
#include "jobs/CoreSetup.h"
#include "jobs/DocumentInfo.h"
#include "jobs/FormatText.h"
#include "jobs/JobFolder.h"
#include "jobs/PageRange.h"
#include "jobs/ProgramFolders.h"
#include "jobs/SourcePath.h"
#include "jobs/WorkerMessages.h"
#include "platform/ConversionHost.h"
#include "platform/JobList.h"
#include "platform/OutputFailure.h"

namespace vexo {

namespace {

// Serves a single run(): report_ and failures_ are never reset, so a second run would start with
// the results of the first.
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
        // Without a folder there is nowhere to write, so the document is not even opened.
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
        // The prefix is the job folder followed by the source's title.
        report_.outcome = convertDocument(report_.jobFolder + parts_.title);
        // No usable page range was given and the user has been told, so there is nothing to
        // re-encode.
        if (report_.outcome == FileOutcome::RunEnded) return;

        const ImageOptions imageOptions{context_.options.imageFormat, context_.options.jpgQuality,
                                        context_.options.jpgGray};
        // Runs even when displaying had failures, so that the message below covers both steps.
        append(ReencodeBackgrounds(report_.jobFolder, imageOptions, context_.stopEvent,
                                   [this](const std::string& path) { tellWritten(path); }));
        // One failed file is enough to turn the outcome into Failed, whatever convertDocument()
        // returned.
        if (!failures_.empty()) {
            tellWriteFailures();
            report_.outcome = FileOutcome::Failed;
        }
    }

    FileOutcome convertDocument(const std::string& outputPrefix) {
        // Defaults are in place before the document is opened; the settings for this file follow
        // further down, once the document has passed its checks.
        EnsureDefaultCoreSettings(context_.folders.programFolder);
        auto document = std::make_unique<PDFDoc>(std::make_unique<GooString>(request_.sourcePath));
        if (!document->isOk()) {
            context_.host.messageBox(kNotValidPdf);
            return FileOutcome::Skipped;
        }
        // A document whose permissions forbid copying is skipped before its pages are counted, so
        // pageCount and pages in the report stay as they were.
        if (!document->okToCopy()) {
            context_.host.messageBox(kCopyNotAllowed);
            return FileOutcome::Skipped;
        }

        const int pageCount = document->getNumPages();
        report_.pageCount = pageCount;
        // A batch derives the range from the page count alone, while a single job reads the begin
        // and end texts of its row.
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
        // The note is added to the status text run() stored, so the line still names the file.
        if (range->capped)
            context_.host.showStatus(status_ + FormatText(kPageLimitNote, range->last, pageCount));

        // The document goes before the core settings it was displayed with.
        CoreSettings coreSettings(context_.folders.programFolder,
                                  TextEncodingName(context_.options.textEncoding));
        displayDocument(*document, *range, outputPrefix);
        // Locals are destroyed in reverse order, so without this reset coreSettings, declared
        // later, would go before the document.
        document.reset();
        return failures_.empty() ? FileOutcome::Converted : FileOutcome::Failed;
    }

    // Goes over the same pages twice at the same resolution: first for the background images, then
    // for the HTML.
    void displayDocument(PDFDoc& document, const PageRange& range,
                         const std::string& outputPrefix) {
        const double dpi = ZoomResolution(context_.options.pageZoom);
        // Both ends count: pages 3 to 7 make 5.
        const int pages = range.last - range.first + 1;
        // Makes a page callback for one stage, turning document page numbers into positions in the
        // range: page 5 of 3 to 7 is reported as 3 of 5. The callback holds range by reference, so
        // it must not outlive the caller's range.
        auto progress = [this, &range, pages](ConversionStage stage) {
            return [this, &range, pages, stage](int page) {
                context_.host.pageProgress(stage, page - range.first + 1, pages);
            };
        };
        append(RenderBackgrounds(document, range.first, range.last, dpi, report_.jobFolder,
                                 parts_.title, progress(ConversionStage::Rendering)));

        const int mode = context_.options.conversionMode;
        // Any other value leaves the output mode as it was.
        if (mode >= 0 && mode <= 2)
            htmlDeviceSettings().outputMode = static_cast<HtmlOutputMode>(mode);

        // The device is given the extension of the final format, although convert() re-encodes the
        // backgrounds only after the pages are written.
        auto device = [&] {
            DocumentInfo info = ReadDocumentInfo(document, outputPrefix);
            return std::make_unique<HtmlOutputDev>(
                outputPrefix, info.title, info.author, info.keywords, info.subject, info.date,
                ImageExtension(context_.options.imageFormat), range.first);
        }();
        device->setFileWrittenCallback([this](const std::string& path) { tellWritten(path); });
        if (device->isReady()) {
            device->setPageWrittenCallback(progress(ConversionStage::Writing));
            document.displayPages(device.get(), range.first, range.last, dpi, dpi, 0,
                                  /*useMediaBox=*/false, /*crop=*/true, /*printing=*/true);
        }
        // Runs for a device that was not ready too, so the failures it returns are still
        // collected.
        append(device->finish());
    }

    void tellWritten(const std::string& path) { context_.host.fileWritten(path); }

    void append(const std::vector<OutputFailure>& more) {
        failures_.insert(failures_.end(), more.begin(), more.end());
    }

    // Needs at least one failure. With three, the message names the first and adds that there are
    // 2 more.
    void tellWriteFailures() {
        const OutputFailure& first = failures_.front();
        std::string text = FormatText(kCannotWriteFile, first.path.c_str(), first.reason.c_str());
        if (failures_.size() > 1)
            text += FormatText(kMoreWriteFailures, static_cast<int>(failures_.size() - 1));
        context_.host.messageBox(text);
    }

    // Held by reference, as is the request: both must outlive the object, which they do within
    // ConvertFile().
    const WorkerContext& context_;
    const FileRequest& request_;
    const SourcePathParts parts_;
    std::string status_;
    FileReport report_;
    std::vector<OutputFailure> failures_;
};

}  // namespace

FileReport ConvertFile(const WorkerContext& context, const FileRequest& request) {
    return FileConversion(context, request).run();
}

}  // namespace vexo
