// SPDX-License-Identifier: GPL-3.0-or-later
// The seam between the main window and the view that holds the jobs. The window hands the
// view the paths of the open dialog, drops and the recent-file list, routes the file
// commands (Remove, Remove All, Start Convert, Stop Convert) to it and asks it whether each
// is enabled; the view owns the rules of both.
#pragma once

#include <QStringList>
#include <QWidget>

namespace vexo {

// Where a batch of paths comes from; each source has its own acceptance filter.
enum class AddSource { OpenDialog, RecentFile, Drop };

class JobView : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    ~JobView() override = default;

    // The add sequence: every path in order through the source's filter, the duplicate
    // check and the adding of its row.
    virtual void addFiles(const QStringList& paths, AddSource source) = 0;
    // The file commands the view handles and their enabling rules.
    virtual bool handlesCommand(int id) const = 0;
    virtual bool isCommandEnabled(int id) = 0;
    virtual void runCommand(int id) = 0;

  signals:
    // A file has become a row: it goes to the top of the recent-file list.
    void fileAdded(const QString& path);
    // The enabling of the file commands may have changed.
    void commandStatesChanged();
    // A text for the first pane of the status bar (a clicked row's full path).
    void statusText(const QString& text);
};

}  // namespace vexo
