// Turns SIGTERM, SIGINT and SIGHUP into a call on the window's thread, so that a desktop
// session or a terminal that ends the program still gets an orderly exit.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vexo {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Only one at a time; `onSignal` runs on the thread that made the object.
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vexo
