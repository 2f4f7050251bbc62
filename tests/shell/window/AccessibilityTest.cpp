// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the main window, read through Qt's accessibility
// interfaces (what AT-SPI passes on): each control's name and role, fields named by their
// labels with their values, the file list and its header's box.
#include <QAccessible>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

// Compares the accessible interfaces of a running window with a table of expected roles, names and
// values, then checks the file list's header, and last walks the whole tree of interfaces. The
// table pins exact texts for chosen controls; the walk catches a control that nobody listed,
// asking just that it has a usable name. The walk calls itself for each shown child and adds to
// one counter passed by reference, so the caller can tell that it reached anything.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Every control under `root` that is shown: named, on one line.
void expectEveryControlNamed(QAccessibleInterface* root, int& controls) {
    // Other roles, such as panes and groups, may go unnamed; the walk still goes down into them.
    const QAccessible::Role kinds[] = {
        QAccessible::PushButton,   QAccessible::CheckBox, QAccessible::ComboBox,
        QAccessible::SpinBox,      QAccessible::PageTab,  QAccessible::ButtonMenu,
        QAccessible::EditableText, QAccessible::Table,    QAccessible::ColumnHeader};
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // A hidden child is left out with everything below it, so the controls of a page that
        // isn't shown are not checked.
        if (!child || child->state().invisible) continue;
        if (std::find(std::begin(kinds), std::end(kinds), child->role()) != std::end(kinds)) {
            ++controls;
            const QString name = child->text(QAccessible::Name);
            // Trimmed first, so a name of nothing but spaces fails too.
            EXPECT_FALSE(name.trimmed().isEmpty())
                << "role " << child->role() << " " << child->object()->metaObject()->className();
            EXPECT_FALSE(name.contains('\n')) << name.toStdString();
        }
        // Outside the role check, since a named control can lie inside a container of any role,
        // and a control can have children of its own.
        expectEveryControlNamed(child, controls);
    }
}

TEST_F(ShellTest, ScreenReadersGetEveryControlsNameAndRole) {
    startWindowWithFileList();
    // An empty value means that the value is not compared, not that it must be empty. The combo
    // box 32779 and the edit 32776 are expected under the same name, "Output Path".
    const struct {
        QObject* object;
        QAccessible::Role role;
        const char* name;
        const char* value;
    } cases[] = {
        {ribbon().applicationButton(), QAccessible::ButtonMenu, "Vexo PDF to Html", ""},
        {ribbon().tab(0), QAccessible::PageTab, "Home", ""},
        {ribbon().tab(1), QAccessible::PageTab, "Help", ""},
        {ribbon().tabRowButton(105), QAccessible::ButtonMenu, "Style", ""},
        {ribbon().control(57601), QAccessible::PushButton, "Open PDF", ""},
        {ribbon().control(32773), QAccessible::PushButton, "Start Convert", ""},
        {ribbon().control(32780), QAccessible::CheckBox, "Open Result", ""},
        {ribbon().control(32779), QAccessible::ComboBox, "Output Path", "Save to Source Folder"},
        {ribbon().control(32776), QAccessible::EditableText, "Output Path", ""},
        {ribbon().control(32784), QAccessible::ComboBox, "Output Mode", ""},
        {ribbon().control(32785), QAccessible::ComboBox, "Text Encoding", "Latin1"},
        {ribbon().control(32786), QAccessible::ComboBox, "Page Zoom", ""},
        {ribbon().control(32781), QAccessible::ComboBox, "Image Format", ""},
        {ribbon().control(32782), QAccessible::SpinBox, "JPG Quality(%)", ""},
        {ribbon().control(32783), QAccessible::CheckBox, "JPG Gray Scale", ""},
        {ribbon().control(32860), QAccessible::PushButton, "Online Help", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = accessible(c.object);
        // Stops the test here, as the next lines read through the pointer.
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        if (*c.value) {
            EXPECT_EQ(iface->text(QAccessible::Value), QString::fromUtf8(c.value));
        }
    }
    // The current category's tab is the selected one.
    EXPECT_TRUE(accessible(ribbon().tab(0))->state().selected);
    EXPECT_FALSE(accessible(ribbon().tab(1))->state().selected);

    // The file list and the box in its header.
    auto* list = window->findChild<QTableView*>();
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* table = accessible(list);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "PDF Files");
    QStringList headers;
    // Cells are children of the table too, so the role picks out the headers, in column order. The
    // first one is the box, named "Check All".
    for (int i = 0; i < table->childCount(); ++i)
        if (table->child(i)->role() == QAccessible::ColumnHeader)
            headers << table->child(i)->text(QAccessible::Name);
    EXPECT_EQ(headers, QStringList({"Check All", "File Name", "Size(kb)", "Pages", "Begin Page",
                                    "End Page", "Result"}));

    int controls = 0;
    expectEveryControlNamed(accessible(window.get()), controls);
    // Without this the walk would pass on an empty tree, having checked nothing.
    EXPECT_GT(controls, 20) << "the walk reached the controls";
}

}  // namespace
}  // namespace vexo::shelltest
