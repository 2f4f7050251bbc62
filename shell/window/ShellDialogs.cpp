#include "shell/window/ShellDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace vexo {

QStringList PickPdfFiles(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("PDF File (*.pdf)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Links are returned as they are, not resolved.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

std::optional<QString> PickFolder(QWidget* parent, const QString& start) {
    QFileDialog dialog(parent, QString::fromLatin1(kFolderPickerTitle), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void ShowMessage(QWidget* parent, const QString& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QStringLiteral("VexoRAR2Azuz"), text, QMessageBox::Ok, parent);
    // Texts are shown as they are: a file name never becomes markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace vexo
