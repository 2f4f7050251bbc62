// SPDX-License-Identifier: GPL-3.0-or-later
// A manual-reset stop signal the worker polls between files and between re-encoded images;
// it stays set until reset. In a child process nothing sets it: the child converts one file,
// and a run is stopped by its parent, which starts no further child (ConversionBatch::stop).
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
