// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CXEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace vexo {

namespace {

// Turns key presses, focus loss and outside mouse presses into one commit or cancel request. Begin
// must be called to show the editor and start the application-wide press filter. Every trigger
// goes through ask, which lets only the first one emit a signal, and Retire closes that gate
// without emitting.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

CXEdit::CXEdit(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QLineEdit(text, parent) {
    setFrame(false);
    setAlignment(alignment | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    if (parent != nullptr) {
        setFont(parent->font());
    }
}

// The application must not keep filtering through an editor that is going away.
CXEdit::~CXEdit() { stopWatchingPresses(); }

void CXEdit::Begin() {
    show();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    if (!watchingPresses_) {
        // Filtering on the application shows presses on other widgets too, which the editor's own
        // handlers would not receive.
        qApp->installEventFilter(this);
        watchingPresses_ = true;
    }
}

void CXEdit::Retire() {
    // Marking the request as made keeps the focus loss caused by closing from asking for a commit.
    asked_ = true;
    stopWatchingPresses();
}

void CXEdit::stopWatchingPresses() {
    if (watchingPresses_) {
        qApp->removeEventFilter(this);
        watchingPresses_ = false;
    }
}

void CXEdit::ask(Request request) {
    if (asked_) {
        return;
    }
    // Set before emitting, because a connected slot may hide the editor and re-enter here through
    // focusOutEvent.
    asked_ = true;
    if (request == Request::Commit) {
        emit commitRequested();
    } else {
        emit cancelRequested();
    }
}

bool CXEdit::event(QEvent* event) {
    // Enter and Escape belong to the editor, not to shortcuts or a dialog's default button.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (isEnter(key) || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CXEdit::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event->key())) {
        event->accept();
        ask(Request::Commit);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ask(Request::Cancel);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CXEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup takes the focus only for a while, so editing goes on.
    if (event->reason() != Qt::PopupFocusReason) {
        ask(Request::Commit);
    }
}

bool CXEdit::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere outside the editor ends the edit before the press is delivered.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press may be aimed at another widget, so its global position is mapped into the
        // editor's coordinates.
        const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
        if (!rect().contains(local)) {
            ask(Request::Commit);
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void CXEdit::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLineEdit opens its own on the same widget.
        QPainter background(this);
        background.fillRect(rect().adjusted(0, 0, 2, 0), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    // Painted last, over the text. In a 100 x 20 editor the outline runs from x = -1 to 101 and y
    // = -1 to 18, so only the line at y = 18 is visible.
    QPainter frame(this);
    frame.setPen(palette().color(QPalette::Inactive, QPalette::Highlight));
    frame.setBrush(Qt::NoBrush);
    // Outline from (left - 1, top - 1) to (right + 2, bottom - 1); inside the editor only
    // its bottom edge shows, a line under the text.
    frame.drawRect(QRect(-1, -1, width() + 2, height() - 1));
}

}  // namespace vexo
