// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's four panes: the message pane that stretches (prompts, "Ready", a row's
// path), then CAP, NUM and SCRL, each shown while its lock is on.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace vexo {

class StatusPanes : public QObject {
    Q_OBJECT
  public:
    explicit StatusPanes(QStatusBar& bar);

    QString messageText() const;
    void setMessage(const QString& text);
    // Shows a command's prompt while the pointer is over it; empty goes back to "Ready".
    void showPrompt(const QString& description);
    // The lock panes' texts in order (empty while a lock is off).
    QString lockText(int pane) const;
    void refreshLocks();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* message_;
    QLabel* locks_[3];
};

}  // namespace vexo
