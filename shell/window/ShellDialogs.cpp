// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/ShellDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace vexo {

namespace {

// Runs the modal Qt dialogs behind the file picker and the message function. Each pick builds a
// fresh dialog with the Make functions below, runs it, and turns a rejected dialog into an empty
// result. One shared picker serves all callers, which works because it keeps no state between
// calls. A message box places itself when it is shown, since its size is known only then.
class ShowingDialogs : public FilePicker {
  public:
    QStringList pickPdfFiles(QWidget* parent) override {
        const std::unique_ptr<QFileDialog> dialog = MakeOpenDialog(parent);
        if (dialog->exec() != QDialog::Accepted) return {};
        return dialog->selectedFiles();
    }

    std::optional<QString> pickFolder(QWidget* parent, const QString& start) override {
        const std::unique_ptr<QFileDialog> dialog = MakeFolderPicker(parent, start);
        // An accepted dialog with nothing selected counts as cancelled too, so front() is not
        // called on an empty list.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return std::nullopt;
        return dialog->selectedFiles().front();
    }
};

// A message box that, once it knows its size, moves clear of another window.
class PlacedMessageBox : public QMessageBox {
  public:
    PlacedMessageBox(Icon icon, const QString& text, QWidget* parent, const QWidget* keepClear)
        : QMessageBox(icon, QStringLiteral("VexoRAR2Azuz"), text, QMessageBox::Ok, parent),
          keepClear_(keepClear) {}

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box to its text
        // Spontaneous show events come from the window system, such as a restore after minimizing;
        // moving then would override where the user put the box.
        if (!keepClear_ || event->spontaneous()) return;
        const QRect clear = keepClear_->window()->frameGeometry();
        const QScreen* screen = keepClear_->screen();
        const QRect room = screen ? screen->availableGeometry() : clear;
        const QSize size = frameGeometry().size().expandedTo(this->size());
        constexpr int kGap = 8;
        // bottom() is the last row inside a QRect, hence the + 1. With the window on rows 100 to
        // 499 and a box 150 high, y is 508 and the box would end at 658. If the room ends at row
        // 599, above is tried: 100 - 8 - 150 = -58. That is off the screen, so y becomes 600 - 150
        // = 450, over the window.
        int y = clear.bottom() + 1 + kGap;
        if (y + size.height() > room.bottom() + 1) y = clear.top() - kGap - size.height();
        if (y < room.top()) y = room.bottom() + 1 - size.height();  // no room: on the screen
        int x = clear.center().x() - size.width() / 2;
        // The left bound is applied last, so a box wider than the room keeps its left edge on the
        // screen.
        x = std::max(room.left(), std::min(x, room.right() + 1 - size.width()));
        move(x, std::max(room.top(), y));
    }

  private:
    const QWidget* keepClear_;
};

}  // namespace

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({QStringLiteral("PDF File (*.pdf)"), QStringLiteral("All Files (*)")});
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // Links are returned as they are, not resolved.
    dialog->setOption(QFileDialog::DontResolveSymlinks);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeFolderPicker(QWidget* parent, const QString& start) {
    auto dialog =
        std::make_unique<QFileDialog>(parent, QString::fromLatin1(kFolderPickerTitle), start);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

FilePicker& DialogFilePicker() {
    static ShowingDialogs picker;
    return picker;
}

void ShowMessage(QWidget* parent, const QString& text, MessageIcon icon,
                 const QWidget* keepClear) {
    PlacedMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                         text, parent, keepClear);
    // Texts are shown as they are: a file name never becomes markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace vexo
