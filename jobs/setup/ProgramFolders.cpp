// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/ProgramFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace vexo {

namespace {

// Works out where the program's data, the user's settings and the user's documents lie, from the
// running executable, the environment and the password database. SetUpProgramFolders needs its
// order: the program folder is derived from the executable's folder and then stands in when there
// is no configuration folder. The helpers report a folder they cannot determine as an empty string
// or "./", and the callers choose the next candidate.
std::string withSlash(std::string folder) {
    // An empty name would become "/", the root, so callers test for an empty folder before they
    // add the slash.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folder (and missing parents); true when it exists afterwards.
bool makeFolder(const std::string& path) {
    if (isFolder(path)) return true;
    std::string parent = path;
    while (!parent.empty() && parent.back() == '/') parent.pop_back();
    std::size_t slash = parent.rfind('/');
    // Parents are made first, since mkdir creates one level only. The recursion ends at an
    // existing folder, at a name without a slash or just below the root. A parent's failure needs
    // no check here, because the mkdir below then fails too.
    if (slash != std::string::npos && slash > 0) makeFolder(parent.substr(0, slash));
    // 0700 gives access to the owner alone. EEXIST covers a folder that another process made after
    // the check above.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Where an installed program's data lies, from its install prefix.
constexpr std::string_view kInstalledDataFolder = "share/vexo-pdf-to-html/";

std::string executableFolder() {
    std::string path(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without an error, so a completely filled buffer counts as a
    // failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "./";
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::string configFolder() {
    // A relative XDG_CONFIG_HOME is ignored, as the XDG specification requires.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    std::string home = homeFolder();
    return home.empty() ? std::string() : withSlash(home) + ".config";
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/..." or an absolute path, in quotes.
std::string xdgDocumentsFolder(const std::string& home) {
    std::string config = configFolder();
    if (config.empty()) return {};
    std::ifstream in(withSlash(config) + "user-dirs.dirs");
    std::string line;
    constexpr std::string_view kDocumentsKey = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(kDocumentsKey, 0) != 0) continue;
        std::size_t close = line.find('"', kDocumentsKey.size());
        if (close == std::string::npos) return {};
        std::string value = line.substr(kDocumentsKey.size(), close - kDocumentsKey.size());
        // With home "/home/u", "$HOME/Texts" becomes "/home/u/Texts"; 5 is the length of "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

}  // namespace

std::string ProgramFolderFor(const std::string& executableFolder) {
    std::string folder = executableFolder;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    // "/usr/bin/" leads to "/usr/share/vexo-pdf-to-html/", but only if that folder exists; a build
    // tree whose folder happens to be named "bin" therefore keeps its own folder.
    if (slash == std::string::npos || folder.substr(slash + 1) != "bin") return executableFolder;
    const std::string installed = folder.substr(0, slash + 1) + std::string(kInstalledDataFolder);
    return isFolder(installed) ? installed : executableFolder;
}

ProgramFolders SetUpProgramFolders() {
    ProgramFolders folders;
    folders.executableFolder = executableFolder();
    folders.programFolder = ProgramFolderFor(folders.executableFolder);
    std::string base = configFolder();
    if (base.empty()) base = folders.programFolder;
    std::string vendor = withSlash(base) + "VexoPDF/";
    folders.dataFolder = vendor + "Vexo PDF to Html/";
    // A failure is not reported here; the paths below are filled in regardless, and it shows when
    // a file there is written.
    if (makeFolder(vendor)) makeFolder(folders.dataFolder);
    folders.settingsPath = folders.dataFolder + "Settings.ini";
    folders.cmapConfigPath = folders.dataFolder + "CMapConfig.ini";
    return folders;
}

std::string DocumentsFolder(const std::string& programFolder) {
    std::string home = homeFolder();
    if (home.empty()) return programFolder;
    std::string xdg = xdgDocumentsFolder(home);
    // A configured folder that does not exist is passed over in favour of the next candidate.
    if (!xdg.empty() && isFolder(xdg)) return withSlash(xdg);
    std::string documents = withSlash(home) + "Documents";
    if (isFolder(documents)) return withSlash(documents);
    return withSlash(home);
}

}  // namespace vexo
