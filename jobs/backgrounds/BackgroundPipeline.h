// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the backgrounds of one file's page range on several threads. Each rendering thread
// has its own document object and rasteriser and encodes each page it renders straight into
// its final file, so at most one page (or one band of a very large page) per thread is in
// memory and nothing goes to disk in an intermediate format. The calling thread reports, in
// page order, while it uses its own document for the HTML pass and then renders with it.
//
// What the PDF core shares between document objects is safe here: its global settings
// (GlobalParams, which locks its own caches) are set up before the threads start and stay
// in place until they have ended; each rasteriser has its own font engine; reference
// counts of shared core objects are atomic.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jobs/backgrounds/FlatPageCache.h"
#include "jobs/backgrounds/ImageEncoding.h"
#include "jobs/backgrounds/PageBackground.h"

class PDFDoc;

namespace vexo {

struct BackgroundRun {
    std::string sourcePath;  // opened again by every rendering thread but the caller's
    std::shared_ptr<const std::string> sourceBytes;  // its bytes, when held in memory
    int first = 1;
    int last = 0;
    double dpi = 100;  // of the HTML pages
    std::string outputPrefix;  // job folder and title: images are prefix + NNN + extension
    ImageOptions image{2, 75, 0};
    PageDrawing drawing;
    int threads = 1;
    std::size_t bandBytes = kDefaultBandBytes;
};

struct BackgroundEvents {
    // A page's background file is in place (calling thread, page order).
    std::function<void(int page, const std::string& path)> written;
    // A page is through, written or not: progress (calling thread, page order).
    std::function<void(int page)> pageDone;
    // A band of a large page is through: the work goes on (calling thread).
    std::function<void()> bandDone;
};

// The image file name of a page's background: prefix + NNN (its place in the range) + "." +
// the format's extension.
std::string BackgroundImagePath(const BackgroundRun& run, int page);

class PageBoard;

class BackgroundPipeline {
  public:
    BackgroundPipeline(BackgroundRun run, BackgroundEvents events);
    ~BackgroundPipeline();  // waits for the threads
    BackgroundPipeline(const BackgroundPipeline&) = delete;
    BackgroundPipeline& operator=(const BackgroundPipeline&) = delete;

    // Starts threads that render on documents of their own (no more than pages less one).
    void startThreads(int count);
    // Reports the pages that are through, without waiting.
    void reportReady();
    // Renders on doc on the calling thread too (the caller no longer uses it), waits for every
    // page, reporting as they are through. Returns the pages that got no background, in page
    // order.
    [[nodiscard]] std::vector<BackgroundFailure> finish(PDFDoc& doc);

  private:
    void join();

    const BackgroundRun run_;
    const BackgroundEvents events_;
    const bool active_;  // pages to make in a format that has images
    FlatPageCache flatPages_;
    std::unique_ptr<PageBoard> board_;
    std::vector<std::thread> threads_;
    std::vector<BackgroundFailure> failures_;
};

// All of a range on run.threads threads, the first on doc; returns as finish() does.
[[nodiscard]] std::vector<BackgroundFailure> WriteBackgrounds(PDFDoc& doc, const BackgroundRun& run,
                                                              const BackgroundEvents& events = {});

}  // namespace vexo
