/*
 * Spreads a page range over rendering threads and turns their results, which may finish in any
 * order, into callbacks in page order. Threads draw page numbers from one shared board until it
 * runs out and post each outcome back to it; the calling thread sleeps on the board's condition
 * variable, reports what is ready and gathers the failures. Board and flat page cache are shared
 * by reference, so the threads are joined before these go out of scope.
 */
#include "jobs/BackgroundPipeline.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/HtmlOutputNames.h"

namespace vexo {

namespace {

// What the rendering threads share with the reporting thread.
class PageBoard {
  public:
    PageBoard(int first, int last)
        : first_(first), nextPage_(first), results_(static_cast<std::size_t>(last - first + 1)) {}

    // The next page nobody has taken, or 0 when all are taken.
    int takePage() {
        std::lock_guard lock(mutex_);
        // For pages 3 to 5 there are three slots: 3, 4 and 5 are handed out, then 6 - 3 reaches
        // the size. As 0 means the end, a range has to start at 1 or higher.
        if (nextPage_ - first_ >= static_cast<int>(results_.size())) return 0;
        return nextPage_++;
    }

    void pageDone(int page, std::optional<BackgroundFailure> failure) {
        {
            std::lock_guard lock(mutex_);
            results_[static_cast<std::size_t>(page - first_)] = Result{true, std::move(failure)};
        }
        changed_.notify_one();
    }

    void bandDone() {
        {
            std::lock_guard lock(mutex_);
            ++bands_;
        }
        changed_.notify_one();
    }

    // Reports every change, in page order, on the calling thread until all pages are done.
    std::vector<BackgroundFailure> report(const BackgroundRun& run,
                                          const BackgroundEvents& events) {
        std::vector<BackgroundFailure> failures;
        std::size_t reported = 0;
        std::unique_lock lock(mutex_);
        while (reported < results_.size()) {
            // Only the next page in order counts: if page 5 finishes before page 4, its result
            // waits until 4 is done, though a band still wakes the thread.
            changed_.wait(lock, [&] { return bands_ > 0 || results_[reported].done; });
            const int bands = std::exchange(bands_, 0);
            std::vector<Result> ready;
            for (std::size_t i = reported; i < results_.size() && results_[i].done; ++i)
                ready.push_back(std::move(results_[i]));
            // Callbacks run without the lock, so a slow one does not keep the rendering threads
            // from taking pages or posting results. That is why the band count and finished
            // results were moved out first.
            lock.unlock();
            for (int i = 0; i < bands; ++i)
                if (events.bandDone) events.bandDone();
            for (Result& result : ready) {
                const int page = first_ + static_cast<int>(reported++);
                if (result.failure)
                    failures.push_back(std::move(*result.failure));
                else if (events.written)
                    events.written(page, BackgroundImagePath(run, page));
                if (events.pageDone) events.pageDone(page);
            }
            lock.lock();
        }
        return failures;
    }

  private:
    struct Result {
        bool done = false;
        std::optional<BackgroundFailure> failure;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    const int first_;
    int nextPage_;
    int bands_ = 0;
    std::vector<Result> results_;
};

// Each page taken must be answered with pageDone(), failure or not, because report() waits until
// all slots are done.
void renderPages(PDFDoc& doc, const BackgroundRun& run, FlatPageCache& flatPages,
                 PageBoard& board) {
    PageBackgroundWriter writer(doc, run.image, flatPages, run.bandBytes);
    for (int page = board.takePage(); page != 0; page = board.takePage())
        board.pageDone(page, writer.write(page, run.dpi, BackgroundImagePath(run, page),
                                          [&board] { board.bandDone(); }));
}

}  // namespace

std::string BackgroundImagePath(const BackgroundRun& run, int page) {
    return backgroundImageName(run.outputPrefix, page - run.first + 1,
                               ImageExtension(run.image.imageFormat));
}

std::vector<BackgroundFailure> WriteBackgrounds(PDFDoc& doc, const BackgroundRun& run,
                                                const BackgroundEvents& events) {
    if (run.last < run.first || ImageExtension(run.image.imageFormat)[0] == '\0') return {};
    PageBoard board(run.first, run.last);
    FlatPageCache flatPages;
    // The early return above guarantees at least one page, so the clamp's bounds are in order; 8
    // threads for 3 pages become 3.
    const int threads = std::clamp(run.threads, 1, run.last - run.first + 1);

    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back([&] {
            // A document of the thread's own: the core's document objects are not shared.
            PDFDoc own(std::make_unique<GooString>(run.sourcePath));
            // A helper that cannot open the file takes no page, which leaves its share to the
            // other threads.
            if (own.isOk()) renderPages(own, run, flatPages, board);
        });
    std::thread first([&] { renderPages(doc, run, flatPages, board); });

    std::vector<BackgroundFailure> failures = board.report(run, events);
    first.join();
    for (std::thread& helper : helpers) helper.join();
    return failures;
}

}  // namespace vexo
