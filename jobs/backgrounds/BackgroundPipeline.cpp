// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/BackgroundPipeline.h"

#include <PDFDoc.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/HtmlOutputNames.h"
#include "jobs/setup/CoreSettings.h"
#include "jobs/setup/SourceDocument.h"

namespace vexo {

// What the rendering threads share with the reporting thread.
class PageBoard {
  public:
    PageBoard(int first, int last)
        : first_(first), nextPage_(first), results_(static_cast<std::size_t>(last - first + 1)) {}

    // The next page nobody has taken, or 0 when all are taken.
    int takePage() {
        std::lock_guard lock(mutex_);
        if (nextPage_ - first_ >= static_cast<int>(results_.size())) return 0;
        return nextPage_++;
    }

    void pageDone(int page, Expected<void> written) {
        std::optional<BackgroundFailure> failure;
        if (!written) failure = BackgroundFailure{std::move(written).failure(), page};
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

    bool allReported() const { return reported_ == results_.size(); }

    // Reports what is through, in page order, on the calling thread; with wait, first waits
    // for something to report.
    void report(bool wait, const BackgroundRun& run, const BackgroundEvents& events,
                std::vector<BackgroundFailure>& failures) {
        std::unique_lock lock(mutex_);
        if (allReported()) return;
        if (wait) changed_.wait(lock, [&] { return bands_ > 0 || results_[reported_].done; });
        const int bands = std::exchange(bands_, 0);
        std::vector<Result> ready;
        for (std::size_t i = reported_; i < results_.size() && results_[i].done; ++i)
            ready.push_back(std::move(results_[i]));
        const int firstReady = first_ + static_cast<int>(reported_);
        reported_ += ready.size();
        lock.unlock();
        for (int i = 0; i < bands; ++i)
            if (events.bandDone) events.bandDone();
        for (std::size_t i = 0; i < ready.size(); ++i) {
            const int page = firstReady + static_cast<int>(i);
            if (ready[i].failure)
                failures.push_back(std::move(*ready[i].failure));
            else if (events.written)
                events.written(page, BackgroundImagePath(run, page));
            if (events.pageDone) events.pageDone(page);
        }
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
    std::size_t reported_ = 0;  // reporting thread only
};

namespace {

// Renders pages until none is left; report, when given, runs after each band and each page,
// so the calling thread tells what is through while it renders too.
void renderPages(PDFDoc& doc, const BackgroundRun& run, FlatPageCache& flatPages, PageBoard& board,
                 const std::function<void()>& report = {}) {
    PageBackgroundWriter writer(doc, run.image, flatPages, run.bandBytes, run.drawing);
    for (int page = board.takePage(); page != 0; page = board.takePage()) {
        board.pageDone(page, writer.write(page, run.dpi, BackgroundImagePath(run, page), [&] {
            board.bandDone();
            if (report) report();
        }));
        if (report) report();
    }
}

}  // namespace

std::string BackgroundImagePath(const BackgroundRun& run, int page) {
    return backgroundImageName(run.outputPrefix, page - run.first + 1,
                               ImageExtension(run.image.imageFormat));
}

BackgroundPipeline::BackgroundPipeline(BackgroundRun run, BackgroundEvents events)
    : run_(std::move(run)),
      events_(std::move(events)),
      active_(run_.last >= run_.first && ImageExtension(run_.image.imageFormat)[0] != '\0'),
      board_(active_ ? std::make_unique<PageBoard>(run_.first, run_.last) : nullptr) {}

BackgroundPipeline::~BackgroundPipeline() { join(); }

void BackgroundPipeline::join() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void BackgroundPipeline::startThreads(int count) {
    if (!active_) return;
    // One page is left for the calling thread, which renders in finish().
    const int pages = run_.last - run_.first + 1;
    if (count > 0 && pages > 1) PrepareCoreForThreads();
    for (int i = 0; i < count && static_cast<int>(threads_.size()) < pages - 1; ++i) {
        try {
            threads_.emplace_back([this] {
                // A document of the thread's own: the core's document objects are not shared.
                const auto own = OpenSourceDocument(run_.sourcePath, run_.sourceBytes);
                if (own->isOk()) renderPages(*own, run_, flatPages_, *board_);
            });
        } catch (const std::system_error&) {
            return;  // no more threads to be had (a memory limit): the others do the pages
        }
    }
}

void BackgroundPipeline::reportReady() {
    if (active_) board_->report(false, run_, events_, failures_);
}

std::vector<BackgroundFailure> BackgroundPipeline::finish(PDFDoc& doc) {
    if (!active_) return {};
    // This thread renders what is left with its own document (and its own heap), then waits
    // for the other threads' pages.
    renderPages(doc, run_, flatPages_, *board_,
                [this] { board_->report(false, run_, events_, failures_); });
    while (!board_->allReported()) board_->report(true, run_, events_, failures_);
    join();
    return std::move(failures_);
}

std::vector<BackgroundFailure> WriteBackgrounds(PDFDoc& doc, const BackgroundRun& run,
                                                const BackgroundEvents& events) {
    BackgroundPipeline pipeline(run, events);
    pipeline.startThreads(run.threads - 1);
    return pipeline.finish(doc);
}

}  // namespace vexo
