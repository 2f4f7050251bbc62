// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonApplicationMenu.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include "shell/ribbon/KeyTipOverlay.h"

namespace vexo {

namespace {

// Builds the popup under the application button and turns clicks and keys in it into command ids.
// The fixed entries are made once in the constructor, while setRecentFiles throws the recent ones
// away and makes new ones; both kinds are kept as records of button, id and key tip. Mouse clicks
// and key presses meet in trigger, which closes the popup before it emits the id. Descriptions
// ride on the buttons as a property that eventFilter reads on hover. Key tip badges are worked out
// from the buttons' positions once the menu is on screen, and hideEvent takes them away however
// the menu closes.
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Caps the width of the recent list unless the definition asks for more; a name that does not fit
// is elided by paintEvent.
constexpr int kLongestRecentName = 360;
constexpr int kTextLeft = 6;

}  // namespace

RibbonMenuButton::RibbonMenuButton(const QString& text, const QIcon& icon, int iconSize,
                                   QWidget* parent)
    : QAbstractButton(parent), iconSize_(iconSize) {
    setText(text);
    setIcon(icon);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void RibbonMenuButton::setNumber(const QString& number) {
    number_ = number;
    updateGeometry();
    update();
}

// Room taken before the text, with the gap after it. A number wins over an image and is measured
// by its last character, so "10" gets a slot for one digit's badge. An image size of 32 gives 40
// even when the icon is null, which keeps the texts of a column aligned; only size 0 with no icon
// gives 0.
int RibbonMenuButton::leadingWidth() const {
    if (!number_.isEmpty()) return KeyTipOverlay::badgeSize(font(), number_.right(1)).width() + 4;
    return icon().isNull() && iconSize_ == 0 ? 0 : iconSize_ + 8;
}

// Leaves out the gap of 4 so that the point is the middle of the badge, not of the whole slot: a
// badge 16 wide makes leadingWidth() 20 and the centre 6 + 8 = 14. paintEvent centres the digits
// in the same span, so the two must change together.
QPoint RibbonMenuButton::numberCentre() const {
    return {kTextLeft + (leadingWidth() - 4) / 2, height() / 2};
}

QRect RibbonMenuButton::textRect() const {
    const int x = kTextLeft + leadingWidth();
    return {x, 0, width() - x - 4, height()};
}

// The 14 covers the 4 that textRect() keeps free on the right and 10 to spare, so at this width
// the text is not elided. A 32 pixel image with a lower font gives a height of 42.
QSize RibbonMenuButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {kTextLeft + leadingWidth() + metrics.horizontalAdvance(text()) + 14,
            std::max(iconSize_, metrics.height()) + 10};
}

void RibbonMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // Pointer and keyboard focus light an entry alike, so two entries can be lit at once; a
    // disabled one stays plain under either.
    if ((hot_ || hasFocus()) && isEnabled()) {
        QColor face = colours.color(QPalette::Highlight);
        // Only this copy is made translucent; the outline reads the palette again and stays
        // opaque.
        face.setAlpha(60);
        painter.setPen(colours.color(QPalette::Highlight));
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    const int x = kTextLeft;
    painter.setPen(
        colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    if (!number_.isEmpty()) {
        // The number's last digit is its key, underlined.
        const QRect slot(x, 0, leadingWidth() - 4, height());
        // The '&' goes before the last digit: "3" becomes "&3" and "10" becomes "1&0", which
        // underlines the 0.
        style()->drawItemText(&painter, slot, Qt::AlignCenter | Qt::TextShowMnemonic, colours,
                              isEnabled(), number_.left(number_.size() - 1) + QLatin1Char('&') +
                                               number_.right(1));
    } else if (iconSize_ > 0) {
        const QRect iconRect(x, (height() - iconSize_) / 2, iconSize_, iconSize_);
        if (!icon().isNull())
            icon().paint(&painter, iconRect, Qt::AlignCenter,
                         isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    // The text as it is: a file name may hold an '&'.
    const QRect textArea = textRect();
    // Eliding in the middle keeps both the start of a file name and its extension in view.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea.width());
    style()->drawItemText(&painter, textArea, Qt::AlignVCenter | Qt::AlignLeft, colours,
                          isEnabled(), shown);
}

void RibbonMenuButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RibbonMenuButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// describe_ has to be set before the body runs, since addEntry calls it for each entry. Items are
// added before bottom items, and that order is also the one in which moveFocus walks them.
RibbonApplicationMenu::RibbonApplicationMenu(const RibbonApplicationMenuDef& def,
                                             const std::vector<QIcon>& images,
                                             std::function<QString(int)> describe, QWidget* parent)
    : QFrame(parent, Qt::Popup), def_(def), describe_(std::move(describe)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    outer->addLayout(body, 1);
    auto* itemColumn = new QVBoxLayout;
    itemColumn->setSpacing(2);
    for (const RibbonMenuItemDef& item : def.items)
        itemColumn->addWidget(addEntry(this, item, images, kLargeIcon));
    itemColumn->addStretch(1);
    body->addLayout(itemColumn);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    body->addWidget(rule);

    recentList_ = new QWidget(this);
    recentList_->setMinimumWidth(def.recentFilesWidth);
    // The maximum never falls below the minimum: a width of 300 lets the list grow to 360, while a
    // width of 400 fixes it at 400.
    recentList_->setMaximumWidth(std::max(def.recentFilesWidth, kLongestRecentName));
    recentLayout_ = new QVBoxLayout(recentList_);
    recentLayout_->setContentsMargins(0, 0, 0, 0);
    recentLayout_->setSpacing(0);
    auto* heading = new QLabel(def.recentFilesCaption, recentList_);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setContentsMargins(6, 4, 6, 4);
    recentLayout_->addWidget(heading);
    // The heading is at index 0 and this stretch follows it; setRecentFiles inserts its buttons
    // between the two.
    recentLayout_->addStretch(1);
    body->addWidget(recentList_, 1);

    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    for (const RibbonMenuItemDef& item : def.bottomItems)
        foot->addWidget(addEntry(this, item, images, kSmallIcon));
    outer->addLayout(foot);

    // Made after the other children, so it is stacked above them. Recent entries made later are
    // children of recentList_ and do not come on top of it.
    overlay_ = new KeyTipOverlay(this);
}

RibbonApplicationMenu::~RibbonApplicationMenu() = default;

// An image index outside the list, such as -1, gives an entry with a null icon and an empty slot
// of the same width.
RibbonMenuButton* RibbonApplicationMenu::addEntry(QWidget* parent, const RibbonMenuItemDef& item,
                                                  const std::vector<QIcon>& images, int iconSize) {
    const QIcon icon = item.image >= 0 && item.image < static_cast<int>(images.size())
                           ? images[static_cast<std::size_t>(item.image)]
                           : QIcon();
    auto* button = new RibbonMenuButton(item.label, icon, iconSize, parent);
    const Entry entry{button, item.id, item.keyTip};
    entries_.push_back(entry);
    // The record is captured by value, because a reference into entries_ would dangle when the
    // vector grows.
    connect(button, &QAbstractButton::clicked, this, [this, entry] { trigger(entry); });
    watchHover(button, describe_ ? describe_(item.id) : QString());
    return button;
}

// Clears the tool tip, so a caller that wants one must set it after this call, as setRecentFiles
// does.
void RibbonApplicationMenu::watchHover(RibbonMenuButton* button, QString description) {
    button->setToolTip(QString());
    button->setProperty("ribbonDescription", description);
    button->installEventFilter(this);
}

// Only watches: the event goes on to the button, which needs it for its own highlight.
bool RibbonApplicationMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        emit promptChanged(watched->property("ribbonDescription").toString());
    else if (event->type() == QEvent::Leave)
        emit promptChanged(QString());
    return QFrame::eventFilter(watched, event);
}

void RibbonApplicationMenu::trigger(const Entry& entry) {
    // Key presses come here without passing through the button's click, so the disabled state has
    // to be checked again.
    if (!entry.button->isEnabled()) return;
    // The popup is gone before the command runs, so a window opened by the command does not
    // compete with it for input.
    hide();
    emit promptChanged(QString());
    // Must stay the last step. A receiver may call setRecentFiles, which clears the list that
    // `entry` can refer to.
    emit commandTriggered(entry.id);
}

void RibbonApplicationMenu::setRecentFiles(const QStringList& paths) {
    // The old entries leave the layout at once (one may be the entry being clicked, so it is
    // deleted later); the new ones are shown with the menu.
    for (Entry& entry : recentEntries_) {
        recentLayout_->removeWidget(entry.button);
        entry.button->hide();
        entry.button->deleteLater();
    }
    recentEntries_.clear();
    // Ids run from firstRecentFileId for recentFileIdCount values; paths beyond that are dropped
    // so that no entry takes an id outside the range.
    const int count = std::min<int>(static_cast<int>(paths.size()), def_.recentFileIdCount);
    for (int i = 0; i < count; ++i) {
        // "1 report.pdf": the number is the entry's key; the full path is its description.
        auto* button =
            new RibbonMenuButton(QFileInfo(paths[i]).fileName(), QIcon(), 0, recentList_);
        button->setNumber(QString::number(i + 1));
        // The first path gets number 1, key "1" and the first id; the tenth gets number 10, key
        // "0" and the first id plus 9. The key is thus the digit that paintEvent underlines.
        const Entry entry{button, def_.firstRecentFileId + i, QString::number((i + 1) % 10)};
        recentEntries_.push_back(entry);
        connect(button, &QAbstractButton::clicked, this, [this, entry] { trigger(entry); });
        watchHover(button, paths[i]);
        button->setToolTip(paths[i]);
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(paths[i]);
        // Index 0 is the heading, so entry i goes to 1 + i and the stretch stays last.
        recentLayout_->insertWidget(1 + i, button);
        button->show();
    }
    // A hidden list's layout tells the menu's of its new size only once shown, so the
    // menu, and the layouts within it, learn of it now.
    recentLayout_->invalidate();
    recentList_->updateGeometry();
    layout()->invalidate();
    layout()->activate();
}

// Reaches fixed entries only, and all that share the id; recent files stay enabled.
void RibbonApplicationMenu::setCommandEnabled(int id, bool enabled) {
    for (Entry& entry : entries_)
        if (entry.id == id) entry.button->setEnabled(enabled);
}

// The first fixed entry with the id answers; an unknown id counts as disabled.
bool RibbonApplicationMenu::isCommandEnabled(int id) const {
    for (const Entry& entry : entries_)
        if (entry.id == id) return entry.button->isEnabled();
    return false;
}

std::vector<RibbonMenuButton*> RibbonApplicationMenu::entries() const {
    std::vector<RibbonMenuButton*> buttons;
    for (const Entry& entry : entries_) buttons.push_back(entry.button);
    for (const Entry& entry : recentEntries_) buttons.push_back(entry.button);
    return buttons;
}

bool RibbonApplicationMenu::keyTipsShown() const { return overlay_->isVisible(); }

const std::vector<KeyTipBadge>& RibbonApplicationMenu::shownBadges() const {
    return overlay_->badges();
}

// The order matters: the size is settled before the move, and the badges come last because they
// are placed from the buttons' final positions.
void RibbonApplicationMenu::popUp(const QPoint& globalTopLeft, bool withKeyTips) {
    adjustSize();
    move(globalTopLeft);
    show();
    if (!entries_.empty()) entries_.front().button->setFocus();
    if (withKeyTips) showKeyTips();
}

void RibbonApplicationMenu::showKeyTips() {
    std::vector<KeyTipBadge> badges;
    // An item's tip sits low on its image; a recent file's on its number.
    for (const Entry& entry : entries_) {
        // An item without a key tip gets no badge, and keyPressEvent skips it in the same way.
        if (entry.keyTip.isEmpty()) continue;
        const int height = entry.button->height();
        // Shown in capitals, though typing ignores case. For a button 42 high the centre is (21,
        // 38), one pixel off the middle of the 32 pixel image that starts at 6.
        badges.push_back({entry.keyTip.toUpper(),
                          entry.button->mapTo(this, QPoint(height / 2, height - 4)),
                          entry.button->isEnabled()});
    }
    for (const Entry& entry : recentEntries_)
        badges.push_back({entry.keyTip, entry.button->mapTo(this, entry.button->numberCentre()),
                          entry.button->isEnabled()});
    overlay_->showBadges(std::move(badges));
}

// Steps through the enabled entries in the order of entries() and wraps at both ends. When none of
// them has the focus, the first one gets it whatever the step.
void RibbonApplicationMenu::moveFocus(int step) {
    std::vector<RibbonMenuButton*> buttons;
    for (RibbonMenuButton* button : entries())
        if (button->isEnabled()) buttons.push_back(button);
    if (buttons.empty()) return;
    const int count = static_cast<int>(buttons.size());
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (buttons[static_cast<std::size_t>(i)]->hasFocus()) current = i;
    // Adding count keeps the remainder from going negative: with 5 entries, going up from 0 gives
    // (0 - 1 + 5) % 5 = 4.
    const int next = current < 0 ? 0 : (current + step + count) % count;
    buttons[static_cast<std::size_t>(next)]->setFocus();
}

// Named keys are dealt with before typed text, since Space and Enter carry text too. Key tips
// answer even when no badges are shown.
void RibbonApplicationMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            hide();
            return;
        case Qt::Key_Down:
        case Qt::Key_Tab:
            moveFocus(1);
            return;
        case Qt::Key_Up:
        case Qt::Key_Backtab:
            moveFocus(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The loops are left as soon as an entry is triggered, because the command may rebuild
            // the list being walked.
            for (const std::vector<Entry>* list : {&entries_, &recentEntries_})
                for (const Entry& entry : *list)
                    if (entry.button->hasFocus()) return trigger(entry);
            return;
        default:
            break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty()) {
        // Fixed entries are searched first, so they win over a recent file with the same key.
        for (const std::vector<Entry>* list : {&entries_, &recentEntries_})
            for (const Entry& entry : *list)
                if (!entry.keyTip.isEmpty() &&
                    entry.keyTip.compare(typed, Qt::CaseInsensitive) == 0)
                    return trigger(entry);
    }
    QFrame::keyPressEvent(event);
}

// Runs for Escape, a chosen entry and a click outside alike, so the badges and the prompt are
// cleared here and not in each of those paths.
void RibbonApplicationMenu::hideEvent(QHideEvent* event) {
    overlay_->hideBadges();
    emit promptChanged(QString());
    QFrame::hideEvent(event);
}

}  // namespace vexo
