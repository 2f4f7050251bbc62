// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/CMapConfig.h"

#include "jobs/setup/ProgramFolders.h"
#include "platform/ReplacingFile.h"

namespace vexo {

namespace {

// Keyword, tabs, name (may be empty), tabs, path under the program folder: where the map
// lies in the "Unicode" folder, which keeps the layout of Debian's poppler-data. ToUnicode
// CMaps lie in each collection's CMap folder; the one toUnicodeDir line, in the simplified
// Chinese group, names that group's folder.
struct ConfigLine {
    const char* keyword;
    // With tab stops every eight columns, the tab counts line the file up: names start at column
    // 16 and paths at column 32. "cMapDir" has 7 characters, so it takes two tabs to reach 16,
    // while "unicodeMap" has 10 and takes one.
    int tabsAfterKeyword;
    // Empty rather than null where a keyword takes no name, since the text is built with +=, which
    // needs a real string.
    const char* name;
    // 0 where the name is empty: the three tabs after the keyword already reach column 32.
    int tabsAfterName;
    const char* path;
};

// Rows are written in this order, one line each. A new row needs its tabs counted by the length of
// its keyword and name, and changes the line count given in the header.
constexpr ConfigLine kLines[] = {
    {"cidToUnicode", 1, "Adobe-GB1", 1, "Unicode/cidToUnicode/Adobe-GB1"},
    {"unicodeMap", 1, "ISO-2022-CN", 1, "Unicode/unicodeMap/ISO-2022-CN"},
    {"unicodeMap", 1, "EUC-CN", 2, "Unicode/unicodeMap/EUC-CN"},
    {"unicodeMap", 1, "GBK", 2, "Unicode/unicodeMap/GBK"},
    {"cMapDir", 2, "Adobe-GB1", 1, "Unicode/cMap/Adobe-GB1"},
    {"toUnicodeDir", 3, "", 0, "Unicode/cMap/Adobe-GB1"},
    {"unicodeMap", 1, "ISO-8859-9", 1, "Unicode/unicodeMap/ISO-8859-9"},
    {"nameToUnicode", 3, "", 0, "Unicode/nameToUnicode/Thai"},
    {"unicodeMap", 1, "TIS-620", 2, "Unicode/unicodeMap/TIS-620"},
    {"unicodeMap", 1, "Latin2", 2, "Unicode/unicodeMap/Latin2"},
    {"cidToUnicode", 1, "Adobe-Korea1", 1, "Unicode/cidToUnicode/Adobe-Korea1"},
    {"unicodeMap", 1, "ISO-2022-KR", 1, "Unicode/unicodeMap/ISO-2022-KR"},
    {"cMapDir", 2, "Adobe-Korea1", 1, "Unicode/cMap/Adobe-Korea1"},
    {"cidToUnicode", 1, "Adobe-CNS1", 1, "Unicode/cidToUnicode/Adobe-CNS1"},
    {"unicodeMap", 1, "Big5", 2, "Unicode/unicodeMap/Big5"},
    {"unicodeMap", 1, "Big5ascii", 1, "Unicode/unicodeMap/Big5ascii"},
    {"cMapDir", 2, "Adobe-CNS1", 1, "Unicode/cMap/Adobe-CNS1"},
    {"cidToUnicode", 1, "Adobe-Japan1", 1, "Unicode/cidToUnicode/Adobe-Japan1"},
    {"unicodeMap", 1, "ISO-2022-JP", 1, "Unicode/unicodeMap/ISO-2022-JP"},
    {"unicodeMap", 1, "EUC-JP", 2, "Unicode/unicodeMap/EUC-JP"},
    {"unicodeMap", 1, "Shift-JIS", 1, "Unicode/unicodeMap/Shift-JIS"},
    {"cMapDir", 2, "Adobe-Japan1", 1, "Unicode/cMap/Adobe-Japan1"},
    {"unicodeMap", 1, "ISO-8859-8", 1, "Unicode/unicodeMap/ISO-8859-8"},
    {"unicodeMap", 1, "Windows-1255", 1, "Unicode/unicodeMap/Windows-1255"},
    {"nameToUnicode", 3, "", 0, "Unicode/nameToUnicode/Greek"},
    {"unicodeMap", 1, "ISO-8859-7", 1, "Unicode/unicodeMap/ISO-8859-7"},
    {"nameToUnicode", 3, "", 0, "Unicode/nameToUnicode/Bulgarian"},
    {"unicodeMap", 1, "KOI8-R", 2, "Unicode/unicodeMap/KOI8-R"},
};

}  // namespace

// For the folder "/opt/app/", the GBK row becomes "unicodeMap", a tab, "GBK", two tabs,
// "/opt/app/Unicode/unicodeMap/GBK" and LF.
std::string CMapConfigText(const std::string& programFolder) {
    std::string text;
    for (const ConfigLine& line : kLines) {
        text += line.keyword;
        text.append(static_cast<std::size_t>(line.tabsAfterKeyword), '\t');
        text += line.name;
        text.append(static_cast<std::size_t>(line.tabsAfterName), '\t');
        // The folder is joined to the path as it stands, so it must already end with its
        // separator; without one, "/opt/app" would give "/opt/appUnicode/...".
        text += programFolder;
        text += line.path;
        text += '\n';
    }
    return text;
}

Expected<void> WriteCMapConfig(const ProgramFolders& folders) {
    // The whole text is built before the file is touched, and the outcome of the replacement goes
    // back to the caller unchanged.
    return ReplaceFileContents(folders.cmapConfigPath, CMapConfigText(folders.programFolder),
                               ReplacingFile::Durability::Cached);
}

}  // namespace vexo
