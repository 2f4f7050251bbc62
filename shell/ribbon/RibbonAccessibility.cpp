// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonAccessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "shell/ribbon/RibbonElements.h"

namespace vexo {

namespace {

// Gives screen readers the roles, names, states and actions of the ribbon's widgets through a
// factory that Qt asks when it needs an accessible interface. SetRibbonAccessibleRole() leaves the
// wanted role on the widget as a dynamic property under this name, and the factory reads it back
// to choose the interface class. Combo boxes of the ribbon are recognised by their type and need
// no property.
constexpr const char* kRoleProperty = "ribbonAccessibleRole";

// A button in a role of its own: a page tab or a menu button.
class RibbonButtonAccessible : public QAccessibleWidget {
  public:
    RibbonButtonAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        // A name from the base class wins; otherwise the button's own text serves, with line
        // breaks and runs of spaces turned into single spaces.
        if (kind == QAccessible::Name && text.isEmpty()) text = button()->text().simplified();
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A page tab is a checkable button underneath, so being checked is reported as being
        // selected. Other roles keep the base class's selection state.
        if (role() == QAccessible::PageTab) {
            state.selectable = true;
            state.selected = button()->isChecked();
        }
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // The press action ends here even for a disabled button, without reaching the base
            // class.
            if (button()->isEnabled()) button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A combo box without an edit field, named by its label, its chosen item as its value, its
// open list as its one child.
class RibbonComboAccessible : public QAccessibleWidget {
  public:
    explicit RibbonComboAccessible(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // This count, child() and indexOfChild() must agree: the list's view is index 0, and anything
    // else gives null or -1.
    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // Press opens the list just as the show-menu action does, so a client that knows only the
        // common action can use the box.
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->isEnabled()) combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// Returning null leaves the object to Qt's other factories, so widgets without a ribbon role keep
// their usual interface. The class name Qt passes is not used.
QAccessibleInterface* ribbonAccessible(const QString&, QObject* object) {
    if (auto* combo = qobject_cast<RibbonComboBox*>(object)) return new RibbonComboAccessible(combo);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    const auto accessibleRole = static_cast<QAccessible::Role>(role.toInt());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return new RibbonButtonAccessible(button, accessibleRole);
    return new QAccessibleWidget(widget, accessibleRole);
}

}  // namespace

void SetRibbonAccessibleRole(QWidget* widget, QAccessible::Role role) {
    // Stored before the query below, because a query that finds no interface yet builds one from
    // this property. With the factory installed, such a new interface already has the wanted role
    // and is kept; one made earlier as a plain button is deleted when a page tab is wanted.
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // A text set in a constructor has already made the interface its class gives: it goes,
    // and the next query makes the ribbon's own.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void InstallRibbonAccessibility() {
    // The static makes repeated calls harmless: the factory is added at the first one only.
    static const bool installed = (QAccessible::installFactory(&ribbonAccessible), true);
    (void)installed;
}

// Turns a visible label into a name to be read aloud: " Page  size : " is simplified to "Page size
// :", loses its colon, and the last trim takes the space left before it. A label of colons alone
// gives an empty name.
QString AccessibleNameOfLabel(const QString& label) {
    QString name = label.simplified();
    while (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
}

}  // namespace vexo
