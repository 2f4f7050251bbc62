// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/AboutDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "shell/app/ProgramImages.h"

namespace vexo {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About VexoRAR2Azuz"));
    // Clears only the title bar's help button; the other window flags stay as QDialog set them.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Spans two rows, so the icon stands beside both lines of text.
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("VexoRAR2Azuz, Version 1.0"), this), 0, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Converts PDF files into HTML pages with background images."),
                   this),
        1, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Makes Enter press OK, which closes the dialog through accept().
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setMinimumWidth(75);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 2, 1, Qt::AlignRight);
    // Must come last: the size hint is computed from the layout, and widgets added after it would
    // not be counted in the fixed size.
    setFixedSize(sizeHint());
}

}  // namespace vexo
