// A manual-reset stop signal shared by the user interface and the worker thread.
// The worker only polls it (zero-timeout wait); it stays set until reset.
#pragma once

#include <atomic>

namespace vexo {

class StopEvent {
  public:
    void signal() { flag_.store(true, std::memory_order_release); }
    void reset() { flag_.store(false, std::memory_order_release); }
    bool isSignalled() const { return flag_.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> flag_{false};
};

}  // namespace vexo
