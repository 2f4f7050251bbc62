// The platform dialogs the main window runs: the multi-select open dialog for PDF files, the
// folder picker for the specific output folder, and the program's message boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vexo {

// The chosen paths in the dialog's order; empty when cancelled.
QStringList PickPdfFiles(QWidget* parent);

// The chosen folder; no value when cancelled.
std::optional<QString> PickFolder(QWidget* parent, const QString& start);

inline constexpr const char* kFolderPickerTitle = "Please Pick a Folder";

// A modal message box with an OK button under the program's name; returns when dismissed.
enum class MessageIcon { None, Warning };
void ShowMessage(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None);

}  // namespace vexo
