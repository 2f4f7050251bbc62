// SPDX-License-Identifier: GPL-3.0-or-later
// "Settings.ini": the user's options, kept in section "General" of the per-user data folder's
// settings file from one run of the program to the next.
#pragma once

#include <string>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"
#include "platform/Failure.h"

namespace vexo {

// Reads every option from section "General" of settingsPath; defaults for missing keys.
// A settings file that cannot be used (not a regular file, over 1 MB, unreadable) gives the
// defaults and a note for the user, once, in note (empty when all is well).
ConversionOptions LoadConversionOptions(const ProgramFolders& folders, std::string* note = nullptr);

// Writes every option into section "General" of settingsPath, keeping the file's other
// lines; the file is replaced in one step, where a symbolic link points when it is one.
// A file that cannot be used is left alone. The failure names the settings file and says
// what is wrong with it ("cannot be written (...)", for one); OptionsNotSavedText makes the
// sentence for the user.
Expected<void> SaveConversionOptions(const ConversionOptions& options,
                                     const ProgramFolders& folders);
std::string OptionsNotSavedText(const Failure& failure);

}  // namespace vexo
