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

// A large button: the image at the top, under it the label broken onto two lines between
// its words, and room at the foot for a key tip.
class RibbonLargeButton : public QToolButton {
    Q_OBJECT
  public:
    static constexpr int kImageSize = 32;
    // Height kept free at the foot of the button for its key tip.
    static constexpr int kKeyTipRoom = 12;

    RibbonLargeButton(const QString& label, const QIcon& icon, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A combo box whose open list the user may resize with a grip in its corner.
class RibbonComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit RibbonComboBox(bool resizableDropDown, QWidget* parent = nullptr);
    void showPopup() override;
    // The widget's width for a text area of the given width.
    int widthForTextArea(int textWidth) const;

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
