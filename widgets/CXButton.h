// A push button drawn inside a list cell.
#pragma once

#include <QRect>
#include <QString>

#include "widgets/CXControl.h"

class QPainter;

namespace vexo {

class CXButton : public CXControl {
  public:
    static constexpr int kDefaultWidth = 80;

    explicit CXButton(QWidget* owner);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    int width() const { return width_; }

    // Draws the button filling `rect`, in the owner window's font. Nothing when the owner
    // window is gone.
    void Draw(QPainter& painter, const QRect& rect) const;

  private:
    QString caption_ = QStringLiteral("Convert");
    int width_ = kDefaultWidth;
};

}  // namespace vexo
