// SPDX-License-Identifier: GPL-3.0-or-later
// Common state of the widgets drawn inside list cells and header items: the window they
// are drawn on, and the hot (pointer over it) and pressed marks.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vexo {

class CXControl {
  public:
    explicit CXControl(QWidget* owner) : owner_(owner) {}
    virtual ~CXControl() = default;
    CXControl(const CXControl&) = delete;
    CXControl& operator=(const CXControl&) = delete;

    // The owner window, or null once it has been destroyed.
    QWidget* owner() const { return owner_.data(); }

    bool hot() const { return hot_; }
    void setHot(bool hot) { hot_ = hot; }
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

  private:
    QPointer<QWidget> owner_;
    bool hot_ = false;
    bool pressed_ = false;
};

}  // namespace vexo
