// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildPool.h"

namespace vexo {

ChildPool::~ChildPool() {
    // Between files, a child has nothing to clean up: it is not waited for to end by itself.
    endWaiting();
    for (auto& child : ending_) {
        child->kill();
        child->waitForExit();
    }
}

Expected<std::unique_ptr<ChildProcessHandle>> ChildPool::take(const ChildJob& job) {
    while (!waiting_.empty()) {
        std::unique_ptr<ChildProcessHandle> child = std::move(waiting_.back());
        waiting_.pop_back();
        // One that ended while it waited (killed from outside, say) is passed over.
        if (!child->exitStatus() && child->sendJob(job)) return child;
        end(std::move(child));
    }
    Expected<std::unique_ptr<ChildProcessHandle>> child =
        ChildProcessHandle::Launch(settings_.launch);
    if (!child) return child;
    // A child that cannot take the job is ended by its destructor.
    if (Expected<void> sent = (*child)->sendJob(job); !sent) return std::move(sent).failure();
    return child;
}

void ChildPool::giveBack(std::unique_ptr<ChildProcessHandle> child) {
    const bool doneItsShare =
        (settings_.filesPerChild > 0 && child->jobsSent() >= settings_.filesPerChild) ||
        (settings_.peakResidentKb > 0 && child->peakResidentKb() > settings_.peakResidentKb);
    if (doneItsShare || child->exchangeEnded()) {
        end(std::move(child));
    } else {
        waiting_.push_back(std::move(child));
    }
}

void ChildPool::endWaiting() {
    while (!waiting_.empty()) {
        end(std::move(waiting_.back()));
        waiting_.pop_back();
    }
}

void ChildPool::reap() {
    for (std::size_t i = 0; i < ending_.size();) {
        if (ending_[i]->exitStatus()) {
            ending_.erase(ending_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

bool ChildPool::exitFdsOfEnding(std::vector<int>& fds) const {
    bool all = true;
    for (auto& child : ending_) {
        const int fd = child->exitFd();
        if (fd >= 0) {
            fds.push_back(fd);
        } else {
            all = false;
        }
    }
    return all;
}

void ChildPool::end(std::unique_ptr<ChildProcessHandle> child) {
    child->endExchange();  // it sees the end of its exchange between files and ends
    child->watchExit();
    ending_.push_back(std::move(child));
}

}  // namespace vexo
