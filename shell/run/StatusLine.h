// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text of the progress dialog, centred: wrapped at word boundaries, or anywhere
// when a word (a long file name) is wider than the line, and clipped to its height.
#pragma once

#include <QString>
#include <QWidget>

namespace vexo {

class StatusLine : public QWidget {
    Q_OBJECT
  public:
    explicit StatusLine(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
};

}  // namespace vexo
