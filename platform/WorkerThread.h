// The thread one conversion run works on. Its owner (the progress dialog, on the window's
// thread) is told when the run's entry has returned, however the run ended: finished,
// stopped, or ended by a message before finish() (which is then never called). The owner
// must not wait for the thread while it runs: the worker may itself be waiting for the
// window's thread to carry out a host call (ConversionHost). It closes on the notice
// instead, and only then destroys or joins the WorkerThread, which by then returns at once.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vexo {

class WorkerThread {
  public:
    WorkerThread() = default;
    ~WorkerThread() { join(); }  // destroy it after the ended notice (see above)
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs entry on a new thread, then onEnded on that same thread as its last act; the
    // owner passes the notice on to its own thread (a queued call in the window). False,
    // with nothing started, while an earlier thread is still attached.
    bool start(std::function<void()> entry, std::function<void()> onEnded = {}) {
        if (thread_.joinable()) return false;
        ended_.store(false, std::memory_order_release);
        thread_ = std::thread([this, entry = std::move(entry), onEnded = std::move(onEnded)] {
            if (entry) entry();
            ended_.store(true, std::memory_order_release);
            if (onEnded) onEnded();
        });
        return true;
    }
    // True once the entry has returned (a poll for owners without a notice).
    bool hasEnded() const { return ended_.load(std::memory_order_acquire); }
    // Waits until the thread has ended; harmless when none runs.
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    bool joinable() const { return thread_.joinable(); }

  private:
    std::thread thread_;
    std::atomic<bool> ended_{false};
};

}  // namespace vexo
