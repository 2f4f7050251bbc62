// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF core's settings for converting one file. While an object lives, the core's
// global settings are a fresh GlobalParams reading the language-support maps from the
// "Unicode" folder beside the program (the system's poppler-data when that is missing),
// with the chosen text encoding, quiet errors, and glyph drawing off in the background
// rasteriser. Its destructor puts the settings that were in place back (a default-configured
// object when there were none). The core is used by one thread at a time. A process that
// converts many files keeps the objects instead (KeepCoreSettingsForProcess).
#pragma once

#include <memory>
#include <string>

class GlobalParams;

namespace vexo {

class CoreSettings {
  public:
    // encodingName null keeps the default encoding, "Latin1".
    CoreSettings(const std::string& programFolder, const char* encodingName);
    ~CoreSettings();
    CoreSettings(const CoreSettings&) = delete;
    CoreSettings& operator=(const CoreSettings&) = delete;

    // The folder the maps are read from (empty: the core's built-in data folder).
    const std::string& dataFolder() const { return dataFolder_; }

    // True while a CoreSettings object is in place: glyphs drawn from font data are left
    // out of background images; Type 3 glyphs are still drawn.
    static bool skipTextDrawing();

  private:
    std::string dataFolder_;
    std::string encoding_;
    std::unique_ptr<GlobalParams> previous_;
    bool skippedTextBefore_ = false;
    bool kept_ = false;    // the object in place is one the process keeps
    bool reused_ = false;  // the settings that were in place serve as they are
};

// For a process that converts many files: from now on the settings for the maps of this
// program folder are made once for each text encoding and kept from file to file, since
// nothing in them depends on a file (their caches hold the language maps and font lookups).
void KeepCoreSettingsForProcess(const std::string& programFolder);

// The language-support folder for a program folder: programFolder + "Unicode" when it holds
// the maps, else empty (the core's built-in data folder).
std::string LanguageDataFolder(const std::string& programFolder);

// The core makes some state all its drawing shares (its colour profiles) when it first sets
// up a page, without a lock: threads that start on their first pages at once could make and
// free it twice. This makes it once, on the calling thread, before threads draw.
void PrepareCoreForThreads();

// Puts a default-configured GlobalParams (maps of the program folder, "Latin1") in place
// for the core, e.g. at start-up.
void InstallDefaultCoreSettings(const std::string& programFolder);

// Installs the default settings only when the core has none: documents are opened and
// checked before their own settings exist.
void EnsureDefaultCoreSettings(const std::string& programFolder);

}  // namespace vexo
