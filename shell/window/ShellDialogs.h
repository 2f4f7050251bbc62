// SPDX-License-Identifier: GPL-3.0-or-later
// The platform dialogs the main window runs: the multi-select open dialog for PDF files, the
// folder picker for the specific output folder, and the program's message boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace vexo {

inline constexpr const char* kFolderPickerTitle = "Please Pick a Folder";

// The two file dialogs, set up and not yet shown.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent);
std::unique_ptr<QFileDialog> MakeFolderPicker(QWidget* parent, const QString& start);

// How the main window asks the user for files and folders. The window's own shows the
// dialogs above; another can stand in for the user (the tests' does).
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    // The chosen paths in the dialog's order; empty when cancelled.
    virtual QStringList pickPdfFiles(QWidget* parent) = 0;
    // The chosen folder; no value when cancelled.
    virtual std::optional<QString> pickFolder(QWidget* parent, const QString& start) = 0;
};

// The picker that shows the dialogs; one for the whole program.
FilePicker& DialogFilePicker();

// A modal message box with an OK button under the program's name; returns when dismissed.
// With keepClear, the box opens below that widget's window (above it when the screen has
// no room below), so that what the window shows stays readable.
enum class MessageIcon { None, Warning };
void ShowMessage(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
                 const QWidget* keepClear = nullptr);

}  // namespace vexo
