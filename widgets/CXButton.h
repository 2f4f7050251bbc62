// SPDX-License-Identifier: GPL-3.0-or-later
// A push button drawn inside a list cell: at least 80 pixels wide, and as wide as its
// caption needs in the owner window's font and style.
#pragma once

#include <QRect>
#include <QString>

#include "widgets/CXControl.h"

class QPainter;

namespace vexo {

class CXButton : public CXControl {
  public:
    static constexpr int kMinWidth = 80;

    explicit CXButton(QWidget* owner);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    int width() const;

    // Draws the button filling `rect`, in the owner window's font. Nothing when the owner
    // window is gone.
    void Draw(QPainter& painter, const QRect& rect) const;

  private:
    QString caption_ = QStringLiteral("Convert");
};

}  // namespace vexo
