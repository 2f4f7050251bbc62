// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/EditMenu.h"

#include <QAction>
#include <QMenu>

#include "shell/window/CommandIds.h"

namespace vexo {

namespace {

// Builds a popup from the kEditMenu table, asks handlers.isEnabled about each command while adding
// it, and passes the picked id to handlers.run once the menu has closed. The id travels in the
// action's data, which ties the chosen entry back to its table row.
struct EditMenuEntry {
    int id;  // 0: a separator
    const char* text;
};

constexpr EditMenuEntry kEditMenu[] = {
    {command::kFileRemove, "Remove &File"},
    {command::kFileRemoveAll, "Remove &All"},
    {0, nullptr},
    {command::kFileConvertStart, "&Start Convert"},
    {command::kFileConvertStop, "S&top Convert"},
};

}  // namespace

void ShowEditMenu(QWidget* owner, const QPoint& screenPoint, const EditMenuHandlers& handlers) {
    QMenu menu(owner);
    menu.setObjectName(QStringLiteral("Edit"));
    for (const EditMenuEntry& entry : kEditMenu) {
        if (entry.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
        action->setEnabled(handlers.isEnabled(entry.id));
    }
    // exec() blocks until the menu closes and returns null when nothing was picked.
    const QAction* picked = menu.exec(screenPoint);
    if (picked && picked->isEnabled()) handlers.run(picked->data().toInt());
}

}  // namespace vexo
