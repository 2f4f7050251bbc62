// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the user of the file list: answers every message box with OK, and records, in
// the order they happen, the boxes' texts and the status texts of every progress dialog that
// opens, with the dialogs' page progress.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>

#include "shell/run/CDialogConvert.h"

namespace vexo::shelltest {

class UserStandIn : public QObject {
  public:
    UserStandIn();
    ~UserStandIn() override;

    // "status <text>" and "box <text>", in order.
    QStringList events;
    QStringList boxTexts;
    QList<QMessageBox::Icon> boxIcons;
    QStringList pageProgress;  // non-empty page progress texts, in order
    int dialogsShown = 0;
    // Runs once for each box when it is first seen, before it is answered; the box is not
    // answered while it runs, even when it processes events.
    std::function<void(QMessageBox&)> whileBoxShown;
    // Runs once for each progress dialog when it opens.
    std::function<void(CDialogConvert&)> whenDialogOpens;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void lookForBox();

    QTimer timer_;
    QPointer<QMessageBox> box_;
    bool inWhileBoxShown_ = false;
};

// Processes events until the condition holds or the seconds have passed; the condition's
// last answer.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 120);

// A PDF of the given number of small pages with a line of text each.
bool WriteTestPdf(const std::string& path, int pages);

}  // namespace vexo::shelltest
