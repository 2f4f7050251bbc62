// SPDX-License-Identifier: GPL-3.0-or-later
// LoadConversionOptions and SaveConversionOptions: the options in "Settings.ini".
#include "jobs/setup/SettingsFile.h"

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProfileFile.h"
#include "jobs/setup/ProgramFolders.h"
#include "platform/ReplacingFile.h"

namespace vexo {

namespace {

constexpr const char* kSection = "General";
constexpr std::size_t kMaxSavePathBytes = 1023;

// The numeric keys, in the order they are written into a new file ("SavePath" last).
struct NumericKey {
    const char* name;
    int ConversionOptions::*field;
};
constexpr NumericKey kNumericKeys[] = {
    {"ConversionMode", &ConversionOptions::conversionMode},
    {"OutputPath", &ConversionOptions::outputPathChoice},
    {"OpenResult", &ConversionOptions::openResult},
    {"JpgQuality", &ConversionOptions::jpgQuality},
    {"JpgGray", &ConversionOptions::jpgGray},
    {"ImageFormat", &ConversionOptions::imageFormat},
    {"PageZoom", &ConversionOptions::pageZoom},
    {"TextEncoding", &ConversionOptions::textEncoding},
};

// Keys added after the original nine: written only once they hold something other than
// their default or are in the file already, so a file of the original design stays as it
// was. Absent, they mean the default.
constexpr NumericKey kAddedKeys[] = {
    {"ExactLook", &ConversionOptions::exactLook},
    {"PixelDensity", &ConversionOptions::pixelDensity},
};

}  // namespace

ConversionOptions LoadConversionOptions(const ProgramFolders& folders, std::string* note) {
    Expected<ProfileFile> loaded = ProfileFile::Load(folders.settingsPath);
    if (note)
        *note = loaded ? std::string()
                       : "The settings file '" + folders.settingsPath + "' " +
                             loaded.failure().reason + "; the default settings are used.";
    const ProfileFile file = loaded ? std::move(loaded).value() : ProfileFile();
    ConversionOptions options;
    for (const NumericKey& key : kNumericKeys)
        options.*key.field = file.intValue(kSection, key.name, options.*key.field);
    for (const NumericKey& key : kAddedKeys)
        options.*key.field = file.intValue(kSection, key.name, options.*key.field);
    options.savePath = file.stringValue(kSection, "SavePath",
                                        DocumentsFolder(folders.programFolder), kMaxSavePathBytes);
    return options;
}

Expected<void> SaveConversionOptions(const ConversionOptions& options,
                                     const ProgramFolders& folders) {
    // A file that could not be read is left as it is rather than replaced.
    Expected<ProfileFile> loaded = ProfileFile::Load(folders.settingsPath);
    std::string problem = loaded ? std::string() : loaded.failure().reason;
    if (loaded) {
        ProfileFile& file = *loaded;
        for (const NumericKey& key : kNumericKeys)
            file.setValue(kSection, key.name, std::to_string(options.*key.field));
        file.setValue(kSection, "SavePath", options.savePath);
        const ConversionOptions defaults;
        for (const NumericKey& key : kAddedKeys)
            if (options.*key.field != defaults.*key.field || file.value(kSection, key.name))
                file.setValue(kSection, key.name, std::to_string(options.*key.field));
        // A linked settings file (as dotfile managers make) is replaced where the link
        // points; the link stays.
        const Expected<void> replaced =
            ReplaceFileContents(FollowSymbolicLinks(folders.settingsPath), file.text(),
                                ReplacingFile::Durability::Synced);
        if (replaced) return {};
        problem = "cannot be written (" + replaced.failure().reason + ")";
    }
    return Failure{.what = "settings file", .path = folders.settingsPath, .reason = problem};
}

std::string OptionsNotSavedText(const Failure& failure) {
    return "The options could not be saved: the settings file '" + failure.path + "' " +
           failure.reason + ".";
}

}  // namespace vexo
