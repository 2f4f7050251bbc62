// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/OptionControls.h"

#include "jobs/setup/ConversionOptions.h"
#include "jobs/worker/PageRange.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/window/CommandIds.h"

namespace vexo {

namespace {

// Keeps the option elements of the ribbon and the caller's ConversionOptions in step.
// showOptions() writes the stored values to the ribbon; onCommand() reads a changed element back
// or flips a flag; both then call updateStates(), which derives checks and enabling from the
// options. The two constants here are combo box positions, since a position is stored directly as
// the value.
constexpr int kSpecificPath = 1;
constexpr int kJpgFormat = 1;

// The combo boxes whose selected position is the option.
struct ComboBinding {
    int id;
    int ConversionOptions::*field;
};
// showOptions(), handlesCommand() and onCommand() all loop over this table, so a new row is enough
// to bind another combo box. The output path is kept out because choosing it may open the folder
// picker.
constexpr ComboBinding kCombos[] = {
    {command::kOutputMode, &ConversionOptions::conversionMode},
    {command::kImageFormat, &ConversionOptions::imageFormat},
    {command::kTextEncoding, &ConversionOptions::textEncoding},
    {command::kPageZoom, &ConversionOptions::pageZoom},
};

}  // namespace

OptionControls::OptionControls(RibbonBar& ribbon, ConversionOptions& options,
                               FolderPicker pickFolder)
    : ribbon_(ribbon), options_(options), pickFolder_(std::move(pickFolder)) {}

void OptionControls::showOptions() {
    for (const ComboBinding& combo : kCombos)
        ribbon_.setComboIndex(combo.id, options_.*combo.field);
    ribbon_.setEditText(command::kJpgQuality, QString::number(options_.jpgQuality));
    ribbon_.setComboIndex(command::kOutputPath, options_.outputPathChoice);
    showSavePath();
    updateStates();
}

void OptionControls::showSavePath() {
    // The folder edit shows savePath (text, tooltip, description) only for "Specific Path".
    const QString shown = options_.outputPathChoice == kSpecificPath
                              ? QString::fromStdString(options_.savePath)
                              : QString();
    // Only the display is emptied for other choices. savePath keeps its value and is the picker's
    // starting folder next time.
    ribbon_.setEditText(command::kOutputFolderEdit, shown);
    ribbon_.setElementPrompt(command::kOutputFolderEdit, shown, shown);
}

bool OptionControls::handlesCommand(int id) const {
    for (const ComboBinding& combo : kCombos)
        if (combo.id == id) return true;
    return id == command::kOutputPath || id == command::kOpenResult || id == command::kJpgQuality ||
           id == command::kJpgGray || id == command::kExactLook;
}

void OptionControls::onCommand(int id) {
    for (const ComboBinding& combo : kCombos) {
        if (combo.id == id) {
            options_.*combo.field = ribbon_.comboIndex(id);
            updateStates();
            return;
        }
    }
    switch (id) {
        case command::kOutputPath:
            options_.outputPathChoice = ribbon_.comboIndex(id);
            if (options_.outputPathChoice == kSpecificPath && pickFolder_) {
                // Without a chosen folder savePath stays as it was, while the new path choice is
                // already stored.
                if (std::optional<QString> chosen =
                        pickFolder_(QString::fromStdString(options_.savePath))) {
                    QString folder = *chosen;
                    // savePath gets a closing slash once: "/data/out" becomes "/data/out/", and
                    // "/" stays as it is.
                    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
                    options_.savePath = folder.toStdString();
                }
            }
            showSavePath();
            break;
        case command::kOpenResult:
            // Any nonzero value counts as on and turns to 0.
            options_.openResult = options_.openResult == 0 ? 1 : 0;
            break;
        case command::kJpgGray:
            options_.jpgGray = options_.jpgGray == 0 ? 1 : 0;
            break;
        case command::kExactLook:
            // Here only 1 counts as on, matching the test in updateStates(): a stored 2 shows
            // unchecked and turns to 1.
            options_.exactLook = options_.exactLook == 1 ? 0 : 1;
            break;
        case command::kJpgQuality:
            options_.jpgQuality = LeadingNumber(ribbon_.editText(id).toStdString());
            break;
        default:
            return;
    }
    updateStates();
}

void OptionControls::updateStates() {
    ribbon_.setCommandChecked(command::kOpenResult, options_.openResult != 0);
    // Quality and gray scale are disabled for other formats, but their values are kept for when
    // JPG is chosen again.
    const bool jpg = options_.imageFormat == kJpgFormat;
    ribbon_.setCommandEnabled(command::kJpgQuality, jpg);
    ribbon_.setCommandEnabled(command::kJpgGray, jpg);
    ribbon_.setCommandChecked(command::kJpgGray, options_.jpgGray != 0);
    ribbon_.setCommandChecked(command::kExactLook, options_.exactLook == 1);
}

}  // namespace vexo
