// SPDX-License-Identifier: GPL-3.0-or-later
// Checks files with the PDF core on a thread of its own, so that adding many files never
// holds up the window: one file after the other in the order asked, each result handed to
// the window's thread in that same order.
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "jobs/worker/JobFileCheck.h"

namespace vexo {

class JobFileChecker {
  public:
    // Runs on the receiver's thread, once per file, in the order of check().
    using Delivery = std::function<void(std::uint64_t ticket, const JobFileCheck& check)>;

    JobFileChecker(std::string programFolder, QObject& receiver, Delivery deliver);
    // Finishes the file in hand (its result is not delivered) and drops the queued ones.
    ~JobFileChecker();
    JobFileChecker(const JobFileChecker&) = delete;
    JobFileChecker& operator=(const JobFileChecker&) = delete;

    void check(std::uint64_t ticket, std::string path);
    // Drops the files not yet taken in hand.
    void dropQueued();

  private:
    struct Request {
        std::uint64_t ticket;
        std::string path;
    };

    void run();

    const std::string programFolder_;
    QObject& receiver_;
    const Delivery deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    bool quit_ = false;
    std::thread thread_;  // started with the first file
};

}  // namespace vexo
