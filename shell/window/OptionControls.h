// SPDX-License-Identifier: GPL-3.0-or-later
// The ribbon's option controls bound to the user's ConversionOptions: each command writes
// its field at once, the update rules keep the check boxes and enabled states in step, and
// the controls show the options when the window is made.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vexo {

struct ConversionOptions;
class RibbonBar;

class OptionControls {
  public:
    // Runs the folder picker from a starting folder; no value when cancelled.
    using FolderPicker = std::function<std::optional<QString>(const QString& start)>;

    OptionControls(RibbonBar& ribbon, ConversionOptions& options, FolderPicker pickFolder);

    // Shows the stored options in the controls.
    void showOptions();
    bool handlesCommand(int id) const;
    void onCommand(int id);
    void updateStates();

  private:
    void showSavePath();

    RibbonBar& ribbon_;
    ConversionOptions& options_;
    FolderPicker pickFolder_;
};

}  // namespace vexo
