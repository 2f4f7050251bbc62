// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/view/JobFileChecker.h"

#include <QMetaObject>

namespace vexo {

// Runs CheckJobFile() on a single worker thread that the first check() starts. check() puts a
// request in queue_, run() takes the oldest one, works on it with the lock released and posts the
// result to the receiver's event loop. mutex_ guards both queue_ and quit_; the destructor sets
// quit_, wakes the worker and joins it.
JobFileChecker::JobFileChecker(std::string programFolder, QObject& receiver, Delivery deliver)
    : programFolder_(std::move(programFolder)), receiver_(receiver), deliver_(std::move(deliver)) {}

JobFileChecker::~JobFileChecker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void JobFileChecker::check(std::uint64_t ticket, std::string path) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({ticket, std::move(path)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void JobFileChecker::dropQueued() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void JobFileChecker::run() {
    while (true) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        const JobFileCheck check = CheckJobFile(request.path, programFolder_);
        {
            // The queued call is bound to the receiver: it is dropped if the receiver goes.
            std::lock_guard lock(mutex_);
            // quit_ is read again because the destructor may have set it during the check. Posting
            // under the same lock means no result is posted once quit_ is set.
            if (quit_) return;
            // The lambda holds copies, since it may run after this object is gone.
            QMetaObject::invokeMethod(
                &receiver_,
                [deliver = deliver_, ticket = request.ticket, check] { deliver(ticket, check); },
                Qt::QueuedConnection);
        }
    }
}

}  // namespace vexo
