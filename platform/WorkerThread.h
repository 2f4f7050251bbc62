// The thread one conversion run works on: started at once, waited for until it ends.
#pragma once

#include <functional>
#include <thread>

namespace vexo {

class WorkerThread {
  public:
    WorkerThread() = default;
    ~WorkerThread() { join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the entry on a new thread; false when a thread is still attached.
    bool start(std::function<void()> entry) {
        if (thread_.joinable()) return false;
        thread_ = std::thread(std::move(entry));
        return true;
    }
    // Waits until the thread has ended; harmless when none runs.
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    bool joinable() const { return thread_.joinable(); }

  private:
    std::thread thread_;
};

}  // namespace vexo
