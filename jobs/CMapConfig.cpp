/*
 * Builds the language-support configuration as tab-separated text from a fixed table and writes it
 * to the user's data folder. CMapConfigText turns each table entry into one line with the program
 * folder put before its path, and WriteCMapConfig hands the finished text to ReplaceFileContents,
 * so the old file is swapped for a complete new one.
 */
#include "jobs/CMapConfig.h"

#include "jobs/ProgramFolders.h"
#include "platform/ReplacingFile.h"

namespace vexo {

namespace {

// Keyword, tabs, name (may be empty), tabs, path under the program folder.
struct ConfigLine {
    // With tabs eight columns wide, the tab counts put each path at column 32: "unicodeMap" and
    // one tab reach 16, "GBK" and two tabs reach 32. A new entry needs its counts worked out the
    // same way.
    const char* keyword;
    int tabsAfterKeyword;
    const char* name;
    int tabsAfterName;
    const char* path;
};

// The header states the number of entries, so adding or removing one means changing it there too.
constexpr ConfigLine kLines[] = {
    {"cidToUnicode", 1, "Adobe-GB1", 1, "Unicode/Adobe-GB1.cidToUnicode"},
    {"unicodeMap", 1, "ISO-2022-CN", 1, "Unicode/ISO-2022-CN.unicodeMap"},
    {"unicodeMap", 1, "EUC-CN", 2, "Unicode/EUC-CN.unicodeMap"},
    {"unicodeMap", 1, "GBK", 2, "Unicode/GBK.unicodeMap"},
    {"cMapDir", 2, "Adobe-GB1", 1, "Unicode/CMap"},
    {"toUnicodeDir", 3, "", 0, "Unicode/CMap"},
    {"unicodeMap", 1, "ISO-8859-9", 1, "Unicode/ISO-8859-9.unicodeMap"},
    {"nameToUnicode", 3, "", 0, "Unicode/Thai.nameToUnicode"},
    {"unicodeMap", 1, "TIS-620", 2, "Unicode/TIS-620.unicodeMap"},
    {"unicodeMap", 1, "Latin2", 2, "Unicode/Latin2.unicodeMap"},
    {"cidToUnicode", 1, "Adobe-Korea1", 1, "Unicode/Adobe-Korea1.cidToUnicode"},
    {"unicodeMap", 1, "ISO-2022-KR", 1, "Unicode/ISO-2022-KR.unicodeMap"},
    {"cMapDir", 2, "Adobe-Korea1", 1, "Unicode/CMap"},
    {"cidToUnicode", 1, "Adobe-CNS1", 1, "Unicode/Adobe-CNS1.cidToUnicode"},
    {"unicodeMap", 1, "Big5", 2, "Unicode/Big5.unicodeMap"},
    {"unicodeMap", 1, "Big5ascii", 1, "Unicode/Big5ascii.unicodeMap"},
    {"cMapDir", 2, "Adobe-CNS1", 1, "Unicode/CMap"},
    {"cidToUnicode", 1, "Adobe-Japan1", 1, "Unicode/Adobe-Japan1.cidToUnicode"},
    {"unicodeMap", 1, "ISO-2022-JP", 1, "Unicode/ISO-2022-JP.unicodeMap"},
    {"unicodeMap", 1, "EUC-JP", 2, "Unicode/EUC-JP.unicodeMap"},
    {"unicodeMap", 1, "Shift-JIS", 1, "Unicode/Shift-JIS.unicodeMap"},
    {"cMapDir", 2, "Adobe-Japan1", 1, "Unicode/CMap"},
    {"unicodeMap", 1, "ISO-8859-8", 1, "Unicode/ISO-8859-8.unicodeMap"},
    {"unicodeMap", 1, "Windows-1255", 1, "Unicode/Windows-1255.unicodeMap"},
    {"nameToUnicode", 3, "", 0, "Unicode/Greek.nameToUnicode"},
    {"unicodeMap", 1, "ISO-8859-7", 1, "Unicode/ISO-8859-7.unicodeMap"},
    {"nameToUnicode", 3, "", 0, "Unicode/Bulgarian.nameToUnicode"},
    {"unicodeMap", 1, "KOI8-R", 2, "Unicode/KOI8-R.unicodeMap"},
};

}  // namespace

// The folder must end with '/', as nothing is inserted before the path. With "/opt/v/" the first
// entry becomes cidToUnicode, tab, Adobe-GB1, tab, /opt/v/Unicode/Adobe-GB1.cidToUnicode.
std::string CMapConfigText(const std::string& programFolder) {
    std::string text;
    for (const ConfigLine& line : kLines) {
        text += line.keyword;
        text.append(static_cast<std::size_t>(line.tabsAfterKeyword), '\t');
        // An entry without a name adds nothing here and has no tabs after it, so its path follows
        // the keyword's tabs directly.
        text += line.name;
        text.append(static_cast<std::size_t>(line.tabsAfterName), '\t');
        text += programFolder;
        text += line.path;
        text += '\n';
    }
    return text;
}

// Cached is enough because the file is written again at the next start. The reason for a failure
// is dropped; the caller gets just the result.
bool WriteCMapConfig(const ProgramFolders& folders) {
    return ReplaceFileContents(folders.cmapConfigPath, CMapConfigText(folders.programFolder),
                               ReplacingFile::Durability::Cached);
}

}  // namespace vexo
