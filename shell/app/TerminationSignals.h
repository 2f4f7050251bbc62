// SPDX-License-Identifier: GPL-3.0-or-later
// Turns SIGTERM, SIGINT and SIGHUP into a call on the window's thread, so that a desktop
// session or a terminal that ends the program still gets an orderly exit. A signal ignored
// when the program started (nohup, a background job) stays ignored, so a nohup start
// outlives the terminal.
#pragma once

#include <signal.h>

#include <QObject>
#include <functional>
#include <iterator>

class QSocketNotifier;

namespace vexo {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Only one at a time; `onSignal` runs on the thread that made the object.
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    // Puts back what each signal did before.
    ~TerminationSignals() override;

  private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[std::size(kSignals)] = {};
};

}  // namespace vexo
