// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/StatusPanes.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

#include "shell/window/KeyboardLocks.h"
#include "shell/window/MainRibbonLayout.h"

namespace vexo {

namespace {

// Keeps the status bar's labels up to date. The constructor makes the message label and three lock
// panes, then filters the events of the whole application; key releases and application state
// changes lead to a fresh read of all the locks. These texts, the panes and the states read share
// one order, caps, num, scroll, and are matched by index.
constexpr const char* kLockTexts[3] = {"CAP", "NUM", "SCRL"};

}  // namespace

StatusPanes::StatusPanes(QStatusBar& bar) : QObject(&bar) {
    message_ = new QLabel(ReadyText(), &bar);
    // An explicit minimum replaces the one a label derives from its text, so a long path cannot
    // force the window wider.
    message_->setMinimumWidth(1);
    bar.addWidget(message_, 1);
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QLabel(&bar);
        pane->setAlignment(Qt::AlignCenter);
        // Measured on the longest of the three texts, so a pane keeps its width while it is empty.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        bar.addPermanentWidget(pane);
        locks_[i] = pane;
    }
    // The locks change with keys; read them after each key and when the window comes back.
    qApp->installEventFilter(this);
    refreshLocks();
}

QString StatusPanes::messageText() const { return message_->text(); }

void StatusPanes::setMessage(const QString& text) { message_->setText(text); }

void StatusPanes::showPrompt(const QString& description) {
    message_->setText(description.isEmpty() ? ReadyText() : description);
}

QString StatusPanes::lockText(int pane) const {
    return pane >= 0 && pane < 3 ? locks_[pane]->text() : QString();
}

void StatusPanes::refreshLocks() {
    const KeyboardLocks locks = ReadKeyboardLocks();
    const bool on[3] = {locks.caps, locks.num, locks.scroll};
    for (int i = 0; i < 3; ++i)
        locks_[i]->setText(locks.known && on[i] ? QString::fromLatin1(kLockTexts[i]) : QString());
}

bool StatusPanes::eventFilter(QObject* watched, QEvent* event) {
    // The widget test skips the same key release when it is first delivered to the native window
    // object, which is no widget.
    if ((event->type() == QEvent::KeyRelease && watched->isWidgetType()) ||
        (event->type() == QEvent::ApplicationStateChange && watched == qApp))
        refreshLocks();
    return QObject::eventFilter(watched, event);
}

}  // namespace vexo
