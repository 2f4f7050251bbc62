// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/shell/UserStandIn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QThread>

#include "PdfWriter.h"

namespace vexo::shelltest {

UserStandIn::UserStandIn() {
    // A filter on the application sees the events of every object in this thread, so dialogs are
    // noticed without the test knowing them. Message boxes are looked for by the timer, which
    // keeps firing inside a box's own event loop. The application object must already exist.
    qApp->installEventFilter(this);
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &UserStandIn::lookForBox);
    timer_.start();
}

UserStandIn::~UserStandIn() { qApp->removeEventFilter(this); }

bool UserStandIn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<CDialogConvert*>(watched);
        // Once per dialog, however often it is shown.
        if (dialog && !dialog->property("userStandIn").toBool()) {
            // The mark sits on the dialog and dies with it, so a later dialog at the same address
            // is still counted as new.
            dialog->setProperty("userStandIn", true);
            ++dialogsShown;
            connect(dialog, &CDialogConvert::statusShown, this,
                    [this](const QString& text) { events << QStringLiteral("status ") + text; });
            connect(dialog, &CDialogConvert::pageProgressShown, this, [this](const QString& text) {
                if (!text.isEmpty()) pageProgress << text;
            });
            // A filter runs before the dialog handles the event itself, so the connections above
            // are in place by then and the callback comes before the dialog's own show handling.
            if (whenDialogOpens) whenDialogOpens(*dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}

void UserStandIn::lookForBox() {
    if (inWhileBoxShown_) return;  // the box stays until the callback is done with it
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // A box that stays open after a click is clicked again at the next tick but recorded once.
    // box_ turns null when its box is deleted, so a new box at the same address counts as new.
    if (box != box_) {
        box_ = box;
        events << QStringLiteral("box ") + box->text();
        boxTexts << box->text();
        boxIcons << box->icon();
        if (whileBoxShown) {
            inWhileBoxShown_ = true;
            whileBoxShown(*box);
            inWhileBoxShown_ = false;
        }
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
}

bool WaitUntil(const std::function<bool()>& condition, int seconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        // Asks once more at the end, so a condition that came true in the last round still counts.
        // One that holds from the start returns without processing any events.
        if (std::chrono::steady_clock::now() > giveUp) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

bool WriteTestPdf(const std::string& path, int pages) {
    testsupport::PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    // All pages are alike, 72 by 72 points or one inch square, which keeps converting them quick.
    for (int page = 1; page <= pages; ++page)
        pdf.addPage("BT /" + font + " 10 Tf 5 20 Td (Page) Tj ET", 72, 72);
    return pdf.writeTo(path);
}

}  // namespace vexo::shelltest
