// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonBar.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ribbon/RibbonAccessibility.h"
#include "shell/ribbon/RibbonApplicationMenu.h"
#include "shell/ribbon/RibbonCategoryPage.h"
#include "shell/ribbon/RibbonElements.h"
#include "shell/ribbon/RibbonKeyTips.h"
#include "shell/ribbon/RibbonPanel.h"

namespace vexo {

namespace {

// Lays out the ribbon as a row of tabs above a stack of category pages and funnels user input from
// its controls into commandTriggered. Images and prompts are read while the parts are built, so
// they must be set before setApplicationMenu, addCategory and addTabRowMenu. addCategory records
// each control in elements_ under its command id, and the setters and getters find controls there
// by id, so one command may have several controls. The signals wired for buttons, combo boxes and
// plain edits come from the user only, which lets callers set state without triggering commands.
// Hover prompts pass through eventFilter to promptChanged.
constexpr int kTabRowHeight = 26;
constexpr int kApplicationButtonWidth = 45;
constexpr const char* kIdProperty = "ribbonId";

// A category tab: the current one drawn as a raised face joined to the panels below.
class RibbonTabButton : public QToolButton {
  public:
    // Takes no focus, so a click on a tab leaves the keyboard where it was. The height is the
    // row's 26 less the 3 of its top margin, which brings the tab's foot down to the pages.
    RibbonTabButton(const QString& label, const RibbonColours& colours, QWidget* parent)
        : QToolButton(parent), colours_(colours) {
        setText(label);
        setCheckable(true);
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(kTabRowHeight - 3);
        setAccessibleName(label);
        SetRibbonAccessibleRole(this, QAccessible::PageTab);
    }
    void setColours(const RibbonColours& colours) {
        // A copy is kept, so the caller's colours need not outlive the tab.
        colours_ = colours;
        update();
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 24, kTabRowHeight - 3};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bottom edge lies 2 pixels below the widget, where it is clipped. The lower corners
        // and the lower border are therefore not seen, and the tab looks open towards the panels.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 2);
        if (isChecked()) {
            painter.setPen(colours_.panelBorder);
            painter.setBrush(colours_.selectedTab);
            painter.drawRoundedRect(face, 3, 3);
        } else if (underMouse()) {
            QColor hot = colours_.selectedTab;
            hot.setAlpha(110);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hot);
            painter.drawRoundedRect(face, 3, 3);
        }
        painter.setPen(isChecked() ? colours_.captionText : colours_.tabText);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

  private:
    RibbonColours colours_;
};

// The application button: a rounded face in its own colour with the image in the middle.
class RibbonApplicationButton : public QToolButton {
  public:
    explicit RibbonApplicationButton(QWidget* parent) : QToolButton(parent) {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setIconSize(QSize(16, 16));
        setFixedSize(kApplicationButtonWidth, kTabRowHeight - 3);
        SetRibbonAccessibleRole(this, QAccessible::ButtonMenu);
    }
    void setColour(const QColor& colour) {
        colour_ = colour;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor face = colour_;
        // Pressed is tested before hover, because the pointer is normally over the button while it
        // is held down.
        if (isDown())
            face = face.darker(120);
        else if (underMouse())
            face = face.lighter(115);
        QLinearGradient fill(0, 0, 0, height());
        // All shades and the outline derive from the one face colour, so the pressed and hover
        // states carry through the whole button.
        fill.setColorAt(0, face.lighter(135));
        fill.setColorAt(0.5, face);
        fill.setColorAt(1, face.darker(115));
        painter.setPen(face.darker(150));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        icon().paint(&painter, rect(), Qt::AlignCenter);
    }

  private:
    QColor colour_{Qt::darkBlue};
};

// Titles and descriptions are plain text and are escaped, so a '<' in them shows as itself.
// "Print" with "Prints the page" gives a bold title with the description below it; a description
// equal to the title is not repeated. With both empty the result is empty, which means no tool
// tip.
QString toolTipHtml(const QString& title, const QString& description) {
    if (title.isEmpty() && description.isEmpty()) return {};
    QString html = QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
    if (!description.isEmpty() && description != title)
        html += QStringLiteral("<br>") + description.toHtmlEscaped();
    return html;
}

}  // namespace

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent) {
    InstallRibbonAccessibility();
    setObjectName(QStringLiteral("ribbonBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabRow_ = new QHBoxLayout;
    tabRow_->setContentsMargins(3, 3, 3, 0);
    tabRow_->setSpacing(2);
    // Divides the row: the application button and the tabs are inserted before this stretch, the
    // menus of addTabRowMenu are added after it at the right.
    tabRow_->addStretch(1);
    column->addLayout(tabRow_);
    pages_ = new QStackedWidget(this);
    column->addWidget(pages_);
    tabGroup_ = new QButtonGroup(this);
    tabGroup_->setExclusive(true);
    // The button ids in this group are category indices, so the clicked id can be passed on as it
    // is. Only user clicks arrive here, not setChecked, so setCurrentCategory does not call itself
    // through the group.
    connect(tabGroup_, &QButtonGroup::idClicked, this, &RibbonBar::setCurrentCategory);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because it is given the bar itself, with its row, stack and group in place.
    keyTips_ = std::make_unique<RibbonKeyTips>(*this);
}

RibbonBar::~RibbonBar() = default;

// Icons are looked up while buttons and pages are built; a later call does not change those
// already made.
void RibbonBar::setImages(std::vector<QIcon> images) { images_ = std::move(images); }

void RibbonBar::setPanelImages(std::vector<QIcon> images) { panelImages_ = std::move(images); }

// Each value holds the description on its first line and the title after it: "Opens a file\nOpen"
// has the title "Open". applyPrompt copies the parts onto a widget when it is wired, so widgets
// made earlier keep their old prompt.
void RibbonBar::setPrompts(QMap<int, QString> prompts) { prompts_ = std::move(prompts); }

QString RibbonBar::description(int id) const { return prompts_.value(id).section('\n', 0, 0); }

// An id without a prompt gives empty strings, hence no tool tip and an empty status text. The
// event filter is what turns the stored description into promptChanged on hover.
void RibbonBar::applyPrompt(QWidget* widget, int id) {
    const QString prompt = prompts_.value(id);
    const QString title = prompt.section('\n', 1);
    const QString text = prompt.section('\n', 0, 0);
    widget->setToolTip(toolTipHtml(title, text));
    widget->setProperty("ribbonDescription", text);
    widget->setProperty(kIdProperty, id);
    widget->installEventFilter(this);
}

// Can come before or after the categories, since the button goes to index 0 and addCategory counts
// it if it is there. The menu asks for its descriptions while it is constructed, so the prompts
// must be set by then.
void RibbonBar::setApplicationMenu(const RibbonApplicationMenuDef& def) {
    applicationKeyTip_ = def.keyTip;
    auto* button = new RibbonApplicationButton(this);
    if (def.image >= 0 && def.image < static_cast<int>(images_.size()))
        button->setIcon(images_[static_cast<std::size_t>(def.image)]);
    button->setToolTip(toolTipHtml(def.toolTip, QString()));
    button->setAccessibleName(def.toolTip);
    // Colours that were never set are invalid, and dark blue stands in for them.
    button->setColour(colours_.applicationButton.isValid() ? colours_.applicationButton
                                                           : QColor(Qt::darkBlue));
    applicationButton_ = button;
    tabRow_->insertWidget(0, button);
    applicationMenu_ = new RibbonApplicationMenu(
        def, images_, [this](int id) { return description(id); }, this);
    // The menu's signals are passed straight on, so a listener to the bar need not know whether a
    // command came from a panel or from the menu.
    connect(applicationMenu_, &RibbonApplicationMenu::commandTriggered, this,
            &RibbonBar::commandTriggered);
    connect(applicationMenu_, &RibbonApplicationMenu::promptChanged, this,
            &RibbonBar::promptChanged);
    // Opened by mouse, hence without key tips.
    connect(button, &QToolButton::clicked, this, [this] { openApplicationMenu(false); });
}

void RibbonBar::openApplicationMenu(bool withKeyTips) {
    if (!applicationMenu_) return;
    // Emitted before the menu shows, so enabled states or recent files set by a receiver are in
    // place when it is sized and drawn.
    emit aboutToShowCommands();
    applicationMenu_->popUp(
        applicationButton_->mapToGlobal(QPoint(0, applicationButton_->height())), withKeyTips);
}

// The new category's number is its index in categoryPages_, tabs_, tabKeyTips_ and the page stack,
// and its id in tabGroup_. These must grow together and in the same order, or a tab would show
// another page.
void RibbonBar::addCategory(const RibbonCategoryDef& def) {
    const int category = static_cast<int>(categoryPages_.size());
    auto* tab = new RibbonTabButton(def.label, colours_, this);
    // Tabs follow the application button and earlier tabs, before the stretch.
    tabRow_->insertWidget((applicationButton_ ? 1 : 0) + category, tab);
    tabGroup_->addButton(tab, category);
    tabs_.push_back(tab);
    tabKeyTips_.push_back(def.keyTip);

    auto* page = new RibbonCategoryPage(def, images_, panelImages_, pages_);
    pages_->addWidget(page);
    categoryPages_.push_back(page);
    for (int panel = 0; panel < static_cast<int>(page->panels().size()); ++panel) {
        const std::vector<RibbonBuiltElement>& built =
            page->panels()[static_cast<std::size_t>(panel)]->elements();
        for (int item = 0; item < static_cast<int>(built.size()); ++item) {
            const RibbonBuiltElement& element = built[static_cast<std::size_t>(item)];
            // Separators are not recorded, but `item` still counts them, so it stays the element's
            // position within its panel.
            if (element.def.kind == RibbonElementKind::Separator) continue;
            elements_.push_back(
                {element.def, category, panel, item, element.control, element.label});
        }
    }
    // Walks back over the elements just added and stops at the first of an earlier category. With
    // 10 old and 4 new ones it wires 13 down to 10 and ends at 9, so no control is connected
    // twice.
    for (std::size_t i = elements_.size(); i-- > 0 && elements_[i].category == category;)
        wireElement(elements_[i]);
    // Gives the page the current colours, as setColours reached only the pages that existed when
    // it was called.
    page->setColours(colours_);
    if (category == 0) setCurrentCategory(0);
}

// The handlers capture the id and not the element, because elements_ may move its records when
// another category is added. The casts rely on each kind being built with the matching widget
// class.
void RibbonBar::wireElement(RibbonElementInfo& element) {
    const int id = element.def.id;
    QWidget* control = element.control;
    applyPrompt(control, id);
    if (element.label) applyPrompt(element.label, id);
    // Screen readers name a field by its label, or by its prompt's title when it has none.
    QString name = AccessibleNameOfLabel(element.def.label);
    // The title may span several lines; simplified() joins them with single spaces.
    if (name.isEmpty()) name = prompts_.value(id).section('\n', 1).simplified();
    control->setAccessibleName(name);
    control->setAccessibleDescription(description(id));
    switch (element.def.kind) {
        case RibbonElementKind::LargeButton:
        case RibbonElementKind::CheckBox:
            connect(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this,
                    [this, id] { emit commandTriggered(id); });
            break;
        case RibbonElementKind::ComboBox:
            // activated fires for a choice made by the user, even of the same item again, but not
            // for setComboIndex.
            connect(static_cast<QComboBox*>(control), &QComboBox::activated, this,
                    [this, id] { emit commandTriggered(id); });
            break;
        case RibbonElementKind::SpinEdit:
            connect(static_cast<RibbonSpinEdit*>(control), &RibbonSpinEdit::textChangedByUser, this,
                    [this, id] { emit commandTriggered(id); });
            // The inner field takes the pointer and the focus itself, so it needs the prompt and
            // the name as well as its container.
            if (auto* edit = control->findChild<QLineEdit*>()) {
                applyPrompt(edit, id);
                edit->setAccessibleName(name);
            }
            break;
        case RibbonElementKind::Edit:
            // textEdited is silent for setText, so setEditText does not come back as a command.
            connect(static_cast<QLineEdit*>(control), &QLineEdit::textEdited, this,
                    [this, id] { emit commandTriggered(id); });
            break;
        case RibbonElementKind::Separator:
            break;
    }
}

void RibbonBar::addTabRowMenu(const RibbonTabRowMenuDef& def) {
    auto* button = new QToolButton(this);
    // The label with a down arrow: the button opens its menu.
    button->setText(def.label + QStringLiteral(" \u25BE"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(kTabRowHeight - 3);
    button->setArrowType(Qt::NoArrow);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The name leaves out the arrow, which a screen reader would otherwise read aloud.
    button->setAccessibleName(def.label);
    SetRibbonAccessibleRole(button, QAccessible::ButtonMenu);
    applyPrompt(button, def.id);
    auto* menu = new QMenu(button);
    auto* group = new QActionGroup(menu);
    // At most one entry is checked, and choosing the checked one again clears it, so having none
    // checked is a valid state.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const RibbonMenuEntry& entry : def.entries) {
        QAction* action = menu->addAction(entry.text);
        action->setCheckable(true);
        // The id kept here is how setMenuEntryChecked and isMenuEntryChecked find the entry.
        action->setData(entry.id);
        action->setStatusTip(description(entry.id));
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, id = entry.id] { emit commandTriggered(id); });
    }
    // The menu opens below the button, its right edge on the button's right edge.
    connect(button, &QToolButton::clicked, this, [this, button, menu] {
        // Lets receivers update the check marks before the menu appears.
        emit aboutToShowCommands();
        const QPoint bottomRight = button->mapToGlobal(QPoint(button->width(), button->height()));
        // popup() takes the top-left corner, so the menu's width is subtracted: a button ending at
        // 800 with a menu 150 wide opens it at 650.
        menu->popup(bottomRight - QPoint(menu->sizeHint().width(), 0));
    });
    tabRow_->addWidget(button);
    tabRowMenus_.push_back({def, button, menu});
}

void RibbonBar::setColours(const RibbonColours& colours) {
    // Kept for tabs and pages added later and for paintEvent.
    colours_ = colours;
    // The cast holds because addCategory is what fills tabs_, and it puts in RibbonTabButtons.
    for (QToolButton* tab : tabs_) static_cast<RibbonTabButton*>(tab)->setColours(colours);
    if (applicationButton_)
        static_cast<RibbonApplicationButton*>(applicationButton_)
            ->setColour(colours.applicationButton);
    for (RibbonCategoryPage* page : categoryPages_) page->setColours(colours);
    for (const TabRowMenu& menu : tabRowMenus_) {
        QPalette palette = menu.button->palette();
        // Only the text colour changes; the rest of the button's palette is left as it is.
        palette.setColor(QPalette::ButtonText, colours.tabText);
        menu.button->setPalette(palette);
    }
    update();
}

// The pointers lead into elements_ and hold only until the next addCategory, so they are for use
// at once and not for keeping.
std::vector<const RibbonElementInfo*> RibbonBar::elementsWithId(int id) const {
    std::vector<const RibbonElementInfo*> found;
    for (const RibbonElementInfo& element : elements_)
        if (element.def.id == id) found.push_back(&element);
    return found;
}

// One id may stand in several panels, in the application menu and on a tab row button; all of them
// are switched, with the labels of fields, so they cannot disagree.
void RibbonBar::setCommandEnabled(int id, bool enabled) {
    for (const RibbonElementInfo* element : elementsWithId(id)) {
        element->control->setEnabled(enabled);
        if (element->label) element->label->setEnabled(enabled);
    }
    if (applicationMenu_) applicationMenu_->setCommandEnabled(id, enabled);
    for (const TabRowMenu& menu : tabRowMenus_)
        if (menu.def.id == id) menu.button->setEnabled(enabled);
}

// The first panel element with the id speaks for the rest, and the application menu is asked only
// when no panel has it. An id found in neither counts as disabled.
bool RibbonBar::isCommandEnabled(int id) const {
    const std::vector<const RibbonElementInfo*> found = elementsWithId(id);
    if (!found.empty()) return found.front()->control->isEnabled();
    return applicationMenu_ && applicationMenu_->isCommandEnabled(id);
}

void RibbonBar::setCommandChecked(int id, bool checked) {
    for (const RibbonElementInfo* element : elementsWithId(id))
        if (auto* button = qobject_cast<QAbstractButton*>(element->control)) {
            // Plain push buttons share this path and are passed over.
            if (button->isCheckable()) button->setChecked(checked);
        }
}

bool RibbonBar::isCommandChecked(int id) const {
    for (const RibbonElementInfo* element : elementsWithId(id))
        if (auto* button = qobject_cast<QAbstractButton*>(element->control))
            return button->isChecked();
    return false;
}

// -1 means either that the combo box has no choice or that the id has no combo box.
int RibbonBar::comboIndex(int id) const {
    for (const RibbonElementInfo* element : elementsWithId(id))
        if (auto* combo = qobject_cast<QComboBox*>(element->control)) return combo->currentIndex();
    return -1;
}

// An index out of range clears the choice: with 3 items, both 3 and -1 leave none chosen.
void RibbonBar::setComboIndex(int id, int index) {
    for (const RibbonElementInfo* element : elementsWithId(id))
        if (auto* combo = qobject_cast<QComboBox*>(element->control))
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

QString RibbonBar::editText(int id) const {
    for (const RibbonElementInfo* element : elementsWithId(id)) {
        if (auto* spin = qobject_cast<RibbonSpinEdit*>(element->control)) return spin->text();
        if (auto* edit = qobject_cast<QLineEdit*>(element->control)) return edit->text();
    }
    return {};
}

void RibbonBar::setEditText(int id, const QString& text) {
    for (const RibbonElementInfo* element : elementsWithId(id)) {
        if (auto* spin = qobject_cast<RibbonSpinEdit*>(element->control))
            spin->setText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(element->control)) {
            edit->setText(text);
            // setText leaves the cursor at the end, which would scroll a long text so that its
            // start is hidden.
            edit->setCursorPosition(0);
        }
    }
}

// Replaces what the widgets show on hover. The prompts_ entry is not touched, so description()
// goes on giving the earlier text.
void RibbonBar::setElementPrompt(int id, const QString& description, const QString& title) {
    for (const RibbonElementInfo* element : elementsWithId(id)) {
        for (QWidget* widget : {element->control, element->label}) {
            // An element without a label has a null pointer here.
            if (!widget) continue;
            widget->setToolTip(toolTipHtml(title, description));
            widget->setProperty("ribbonDescription", description);
        }
    }
}

// Checking one entry unchecks the others of its menu through their action group. No command is
// emitted, as the actions are connected by triggered and not by toggled.
void RibbonBar::setMenuEntryChecked(int id, bool checked) {
    for (const TabRowMenu& menu : tabRowMenus_)
        for (QAction* action : menu.menu->actions())
            if (action->data().toInt() == id) action->setChecked(checked);
}

bool RibbonBar::isMenuEntryChecked(int id) const {
    for (const TabRowMenu& menu : tabRowMenus_)
        for (QAction* action : menu.menu->actions())
            if (action->data().toInt() == id) return action->isChecked();
    return false;
}

// The paths are not stored here, so a call before setApplicationMenu has no effect.
void RibbonBar::setRecentFiles(const QStringList& paths) {
    if (applicationMenu_) applicationMenu_->setRecentFiles(paths);
}

// Gives -1 as long as there are no categories.
int RibbonBar::currentCategory() const { return pages_->currentIndex(); }

// Serves both tab clicks and callers. Checking the tab unchecks the previous one, as the group is
// exclusive; an index out of range changes nothing.
void RibbonBar::setCurrentCategory(int category) {
    if (category < 0 || category >= static_cast<int>(categoryPages_.size())) return;
    pages_->setCurrentIndex(category);
    tabs_[static_cast<std::size_t>(category)]->setChecked(true);
}

// The first control with the id in the order of adding, or null when there is none.
QWidget* RibbonBar::control(int id) const {
    const auto found = elementsWithId(id);
    return found.empty() ? nullptr : found.front()->control;
}

QToolButton* RibbonBar::tab(int category) const {
    return category >= 0 && category < static_cast<int>(tabs_.size())
               ? tabs_[static_cast<std::size_t>(category)]
               : nullptr;
}

// Looks for the id of the menu itself, not for that of an entry in it.
QToolButton* RibbonBar::tabRowButton(int id) const {
    for (const TabRowMenu& menu : tabRowMenus_)
        if (menu.def.id == id) return menu.button;
    return nullptr;
}

QMenu* RibbonBar::tabRowMenu(int id) const {
    for (const TabRowMenu& menu : tabRowMenus_)
        if (menu.def.id == id) return menu.menu;
    return nullptr;
}

RibbonCategoryPage* RibbonBar::categoryPage(int category) const {
    return category >= 0 && category < static_cast<int>(categoryPages_.size())
               ? categoryPages_[static_cast<std::size_t>(category)]
               : nullptr;
}

// Watches without consuming, so the controls still get their own enter and leave events.
bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        emit promptChanged(watched->property("ribbonDescription").toString());
    else if (event->type() == QEvent::Leave)
        emit promptChanged(QString());
    return QWidget::eventFilter(watched, event);
}

void RibbonBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The top of the page stack is where the tab row ends, so the colours follow the layout
    // without a fixed height here.
    const int split = pages_->geometry().top();
    painter.fillRect(QRect(0, 0, width(), split), colours_.tabRow);
    // The gradient starts at the split, not at the top, so its full range falls on the panel area.
    QLinearGradient fill(0, split, 0, height());
    fill.setColorAt(0, colours_.panelArea);
    fill.setColorAt(1, colours_.panelAreaLow);
    painter.fillRect(QRect(0, split, width(), height() - split), fill);
    painter.setPen(colours_.panelBorder);
    // The last pixel row is height() - 1; a line at height() would fall outside the widget.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace vexo
