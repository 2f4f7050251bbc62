// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/CoreSettings.h"

#include <GfxState.h>
#include <GlobalParams.h>
#include <Page.h>
#include <sys/stat.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace vexo {

namespace {

std::atomic<bool> skipTextDrawingOn{false};

// The settings a process keeps from file to file, by encoding, for the data folder below.
struct KeptSettings {
    bool on = false;
    std::string dataFolder;
    std::map<std::string, std::unique_ptr<GlobalParams>> byEncoding;
};

KeptSettings& keptSettings() {
    static KeptSettings kept;
    return kept;
}

// GlobalParams keeps the data folder's text by pointer: keep each one for the process.
const char* lastingText(const std::string& text) {
    if (text.empty()) return nullptr;
    static std::set<std::string> texts;
    return texts.insert(text).first->c_str();
}

// The program's default text encoding is "Latin1"; Poppler's own default is "UTF-8".
constexpr const char* kDefaultEncoding = "Latin1";

// The core never prints its error messages: bad input is told to the user by the program.
std::unique_ptr<GlobalParams> makeGlobalParams(const std::string& dataFolder) {
    auto params = std::make_unique<GlobalParams>(lastingText(dataFolder));
    params->setTextEncoding(kDefaultEncoding);
    params->setErrQuiet(true);
    return params;
}

}  // namespace

std::string LanguageDataFolder(const std::string& programFolder) {
    std::string folder = programFolder + "Unicode";
    struct stat st;
    if (::stat((folder + "/unicodeMap").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return folder;
    return {};
}

void PrepareCoreForThreads() {
    static std::once_flag made;
    std::call_once(made, [] {
        const PDFRectangle box(0, 0, 1, 1);
        const GfxState firstState(72, 72, &box, 0, true);
    });
}

void InstallDefaultCoreSettings(const std::string& programFolder) {
    globalParams = makeGlobalParams(LanguageDataFolder(programFolder));
}

void EnsureDefaultCoreSettings(const std::string& programFolder) {
    if (!globalParams) InstallDefaultCoreSettings(programFolder);
}

CoreSettings::CoreSettings(const std::string& programFolder, const char* encodingName)
    : dataFolder_(LanguageDataFolder(programFolder)),
      encoding_(encodingName ? encodingName : kDefaultEncoding) {
    KeptSettings& kept = keptSettings();
    kept_ = kept.on && kept.dataFolder == dataFolder_;
    if (kept_ && globalParams && globalParams->getTextEncodingName() == encoding_) {
        // The default settings in place are these very settings.
        reused_ = true;
    } else {
        previous_ = std::move(globalParams);
        std::unique_ptr<GlobalParams>* keptOne = kept_ ? &kept.byEncoding[encoding_] : nullptr;
        if (keptOne && *keptOne) {
            globalParams = std::move(*keptOne);
        } else {
            globalParams = makeGlobalParams(dataFolder_);
            if (encodingName) globalParams->setTextEncoding(encodingName);
        }
    }
    skippedTextBefore_ = skipTextDrawingOn.exchange(true);
}

CoreSettings::~CoreSettings() {
    skipTextDrawingOn = skippedTextBefore_;
    if (reused_) return;
    if (kept_) keptSettings().byEncoding[encoding_] = std::move(globalParams);
    globalParams = previous_ ? std::move(previous_) : makeGlobalParams(dataFolder_);
}

void KeepCoreSettingsForProcess(const std::string& programFolder) {
    KeptSettings& kept = keptSettings();
    kept.on = true;
    kept.dataFolder = LanguageDataFolder(programFolder);
}

bool CoreSettings::skipTextDrawing() { return skipTextDrawingOn; }

}  // namespace vexo
