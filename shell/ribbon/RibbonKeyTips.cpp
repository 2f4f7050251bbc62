// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonKeyTips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QToolButton>

#include "shell/ribbon/KeyTipOverlay.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonCategoryPage.h"
#include "shell/ribbon/RibbonElements.h"
#include "shell/ribbon/RibbonLayout.h"
#include "shell/ribbon/RibbonPanel.h"

namespace vexo {

namespace {

// Tabs and the tab-row buttons carry their tip on their bottom edge.
QPoint belowCentre(QWidget* widget, QWidget* window) {
    return widget->mapTo(window, QPoint(widget->width() / 2, widget->height() + 2));
}

// A folded panel's button carries its tip at its foot, like a large button.
QPoint footCentre(QWidget* widget, QWidget* window) {
    return widget->mapTo(window, QPoint(widget->width() / 2, widget->height() - 5));
}

}  // namespace

RibbonKeyTips::RibbonKeyTips(RibbonBar& bar) : QObject(&bar), bar_(bar) {
    // The filter sits on the application, so it sees keys whichever widget has the focus, but also
    // the events of other windows, which eventFilter has to sort out.
    qApp->installEventFilter(this);
}

RibbonKeyTips::~RibbonKeyTips() = default;

KeyTipOverlay& RibbonKeyTips::overlay() {
    // Badge centres are in the coordinates of the bar's window, so the overlay must be a child of
    // that window and is made anew once the bar stands in another one. The QPointer turns null
    // when a window deletes its overlay along with itself.
    if (!overlay_ || overlay_->parentWidget() != bar_.window())
        overlay_ = new KeyTipOverlay(bar_.window());
    overlay_->setColours(bar_.colours_.keyTipBadge, bar_.colours_.keyTipText);
    return *overlay_;
}

QStringList RibbonKeyTips::shownTips() const {
    QStringList tips;
    if (overlay_)
        for (const KeyTipBadge& badge : overlay_->badges()) tips << badge.text;
    return tips;
}

std::vector<KeyTipBadge> RibbonKeyTips::shownBadges() const {
    return overlay_ ? overlay_->badges() : std::vector<KeyTipBadge>();
}

void RibbonKeyTips::showTabs() {
    emit bar_.aboutToShowCommands();
    QWidget* window = bar_.window();
    std::vector<Target> targets;
    if (bar_.applicationButton_ && !bar_.applicationKeyTip_.isEmpty()) {
        targets.push_back({bar_.applicationKeyTip_, bar_.applicationButton_,
                           belowCentre(bar_.applicationButton_, window), true, [this] {
                               // Each action takes the badges down before it opens anything.
                               // hide() also empties targets_, which handleKey allows for by
                               // running a copy of the action.
                               hide();
                               bar_.openApplicationMenu(true);
                           }});
    }
    for (std::size_t i = 0; i < bar_.tabs_.size(); ++i) {
        const int category = static_cast<int>(i);
        targets.push_back({bar_.tabKeyTips_[i], bar_.tabs_[i], belowCentre(bar_.tabs_[i], window),
                           true, [this, category] {
                               // The page has to be current first: showCategory leaves out
                               // controls that are not visible.
                               bar_.setCurrentCategory(category);
                               showCategory(category);
                           }});
    }
    for (const RibbonBar::TabRowMenu& menu : bar_.tabRowMenus_) {
        QToolButton* button = menu.button;
        targets.push_back(
            {menu.def.keyTip, button, belowCentre(button, window), true, [this, button] {
                 hide();
                 // Queued, so the click runs from the event loop after the key event has been
                 // dealt with, not inside the event filter.
                 QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
             }});
    }
    level_ = Level::Tabs;
    show(std::move(targets));
}

void RibbonKeyTips::showCategory(int category) {
    emit bar_.aboutToShowCommands();
    QWidget* window = bar_.window();
    std::vector<Target> targets;
    RibbonCategoryPage* page = bar_.categoryPage(category);
    for (const RibbonElementInfo& element : bar_.elements_) {
        if (element.category != category || element.def.keyTip.isEmpty() || !element.control)
            continue;
        QWidget* control = element.control;
        if (!control->isVisible() || !page) continue;  // inside a folded panel
        // Beside or below what it names, never over it (see RibbonKeyTipCentre).
        const RibbonPanel* panel = page->panels()[static_cast<std::size_t>(element.panel)];
        const RibbonPanelPlace& place = panel->place();
        const QPoint centre =
            RibbonKeyTipCentre(place, static_cast<std::size_t>(element.item),
                               KeyTipOverlay::badgeSize(window->font(), element.def.keyTip.toUpper()));
        targets.push_back({element.def.keyTip, control, panel->mapTo(window, centre),
                           control->isEnabled(), [this, control] {
                               hide();
                               if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                                   button->click();
                               } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                                   combo->setFocus(Qt::ShortcutFocusReason);
                                   combo->showPopup();
                               } else {
                                   control->setFocus(Qt::ShortcutFocusReason);
                                   // A spin box holds its line edit as a child, so the child is
                                   // looked for before the control itself is tried. With the text
                                   // selected, typing replaces it.
                                   if (auto* edit = control->findChild<QLineEdit*>())
                                       edit->selectAll();
                                   else if (auto* own = qobject_cast<QLineEdit*>(control))
                                       own->selectAll();
                               }
                           }});
    }
    // A folded panel's button has a tip of its own: "Y" and the caption's first letter.
    if (page) {
        for (int panel = 0; panel < static_cast<int>(page->panels().size()); ++panel) {
            if (!page->isFolded(panel)) continue;
            QAbstractButton* fold = page->foldButton(panel);
            // simplified() turns line breaks into spaces and trims the ends, so left(1) takes a
            // real character: "Clipboard" gives "YC".
            const QString caption = fold->text().simplified();
            targets.push_back({QStringLiteral("Y") + caption.left(1).toUpper(), fold,
                               footCentre(fold, window), true, [this, fold] {
                                   hide();
                                   QMetaObject::invokeMethod(fold, &QAbstractButton::click,
                                                             Qt::QueuedConnection);
                               }});
        }
    }
    level_ = Level::Category;
    show(std::move(targets));
}

void RibbonKeyTips::show(std::vector<Target> targets) {
    // The new targets replace those of the level before, and what was typed there is forgotten, so
    // a tab's letters never count towards an element's tip.
    targets_ = std::move(targets);
    typed_.clear();
    std::vector<KeyTipBadge> badges;
    for (const Target& target : targets_)
        badges.push_back({target.keys.toUpper(), target.centre, target.enabled});
    overlay().showBadges(std::move(badges));
}

void RibbonKeyTips::hide() {
    level_ = Level::Off;
    targets_.clear();
    typed_.clear();
    if (overlay_) overlay_->hideBadges();
}

bool RibbonKeyTips::belongsToRibbonWindow(QObject* object) const {
    // Objects that are not widgets fail the cast. This matters because Qt sends a key to the
    // native window object before the focus widget, and the filter would otherwise handle it
    // twice. Dialogs and popups are windows of their own, so their keys pass through.
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == bar_.window();
}

void RibbonKeyTips::handleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (level_ == Level::Category)
            showTabs();
        else
            hide();
        return;
    }
    QString text = event->text();
    // With Ctrl held the text is a control character, and it can be empty with other modifiers, so
    // letters are then taken from the key code.
    if (text.isEmpty() || !text[0].isPrint()) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            text = QKeySequence(event->key()).toString();
        else
            return;  // modifiers and the like neither act nor end the key tips
    }
    typed_ += text;
    bool prefix = false;
    // An exact match acts at once, even if the same keys also begin a longer tip. With "YC" and
    // "YP" on show, "y" matches neither but is a prefix, so it is kept; "c" then completes "YC".
    // Had "x" followed, "yx" would begin nothing and typing would start afresh.
    for (const Target& target : targets_) {
        if (target.keys.compare(typed_, Qt::CaseInsensitive) == 0) {
            if (!target.enabled) {
                typed_.clear();
                return;
            }
            // Copied because the action calls hide() or show(), which destroy the entries of
            // targets_ and with them the function being run. For the same reason target must not
            // be touched after the call.
            const std::function<void()> act = target.act;
            act();
            return;
        }
        if (target.keys.startsWith(typed_, Qt::CaseInsensitive)) prefix = true;
    }
    if (!prefix) typed_.clear();
}

bool RibbonKeyTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (level_ != Level::Off && belongsToRibbonWindow(watched)) {
                // Accepting the override tells Qt not to treat the key as a shortcut, so it comes
                // back as a KeyPress and reaches handleKey.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            if (!belongsToRibbonWindow(watched)) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (level_ != Level::Off) {
                if (key->key() == Qt::Key_Alt) {
                    // With badges up, Alt only arms the release, which then hides them.
                    altAlone_ = true;
                    return true;
                }
                handleKey(key);
                return true;
            }
            // Any other key press arriving here disarms Alt, and so does the auto-repeat of Alt
            // itself, so holding it down does not bring up the tips.
            altAlone_ = key->key() == Qt::Key_Alt && !key->isAutoRepeat();
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Alt || !altAlone_ || !belongsToRibbonWindow(watched)) break;
            altAlone_ = false;
            if (level_ == Level::Off)
                showTabs();
            else
                hide();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            altAlone_ = false;
            if (level_ != Level::Off) hide();
            // The press is not swallowed: it still reaches whatever was clicked.
            break;
        case QEvent::WindowDeactivate:
            if (level_ != Level::Off && watched == bar_.window()) hide();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vexo
