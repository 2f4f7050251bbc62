// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets behind the ribbon's element kinds.
#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QSize>
#include <QToolButton>

class QWidget;

namespace vexo {

// Widths in the ribbon's tables are for the 96-dpi reference font (7 pixels to an average
// character); a wider font widens them alike. Screen scaling comes on top through Qt.
int ScaledFieldWidth(const QWidget& field, int width);

// The forms a ribbon button takes as its panel gives up room.
enum class RibbonButtonForm {
    Large,  // the image over the label, broken onto two lines between its words
    Small,  // a small image beside the label, on one row
    Image,  // the small image alone
};

// A ribbon button in one of its forms. Its text is the label on one line (what tooltips and
// screen readers use); the large form breaks it only when painting.
class RibbonButton : public QToolButton {
    Q_OBJECT
  public:
    static constexpr int kImageSize = 32;
    static constexpr int kSmallImageSize = 16;
    // Height kept free at the foot of a large button for its key tip.
    static constexpr int kKeyTipRoom = 12;

    RibbonButton(const QString& label, const QIcon& icon, QWidget* parent = nullptr);

    RibbonButtonForm form() const { return form_; }
    void setForm(RibbonButtonForm form);
    QSize sizeFor(RibbonButtonForm form) const;
    QSize sizeHint() const override { return sizeFor(form_); }
    // A down arrow under the label: the button opens something below it.
    void setShowsArrow(bool shows);

    // The height of a large button in a font.
    static int largeHeight(const QFontMetrics& metrics);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RibbonButtonForm form_ = RibbonButtonForm::Large;
    bool showsArrow_ = false;
};

// A combo box whose open list the user may resize with a grip in its corner.
class RibbonComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit RibbonComboBox(bool resizableDropDown, QWidget* parent = nullptr);
    void showPopup() override;
    // The widget's width for a text area of the given width.
    int widthForTextArea(int textWidth) const;
    // The text width of the longest item in the widget's font.
    int longestItemWidth() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The chosen item's text is cut with an ellipsis where the box is too narrow.
    void paintEvent(QPaintEvent* event) override;

  private:
    void placeGrip(QWidget* popup);

    bool resizable_;
    QSize chosenPopupSize_;  // kept from the user's last resize
};

// An edit with spin buttons. Any text may be typed and stays as typed; the buttons and
// the arrow keys step the leading number of the text within the range.
class RibbonSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
  public:
    RibbonSpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    int widthForTextArea(int textWidth) const;

  signals:
    // The text was typed or stepped (not when set by setText).
    void textChangedByUser();

  protected:
    StepEnabled stepEnabled() const override;

  private:
    int minimum_;
    int maximum_;
};

}  // namespace vexo
