// SPDX-License-Identifier: GPL-3.0-or-later
// "About VexoRAR2Azuz": the program's icon, its name and version, a notice line and OK.
#pragma once

#include <QDialog>

namespace vexo {

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace vexo
