// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/ResultFiles.h"

#include <dirent.h>

#include <cctype>
#include <string_view>

namespace vexo {

namespace {

// A decimal number as the writers print it: digits only, no leading zero, or, with
// minDigits, zero-padded to exactly that width ("%03d"). Nothing when text is not one.
std::optional<int> ParseNumber(std::string_view text, std::size_t minDigits) {
    // At most nine digits, so the largest value, 999999999, fits an int.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    if (text.size() < minDigits) return std::nullopt;
    // With minDigits 3, "007" gives 7 and "1000" gives 1000, but "0007" is refused; with 0, "7"
    // passes and "07" does not.
    if (text[0] == '0' && text.size() > minDigits) return std::nullopt;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    // Pages and backgrounds count from 1, so "000" is no number here.
    if (value < 1) return std::nullopt;
    return value;
}

// The four output formats match in lower case only: "PNG" is refused, "PPM" is accepted.
bool IsBackgroundExtension(std::string_view extension) {
    if (extension == "bmp" || extension == "jpg" || extension == "png" || extension == "gif")
        return true;
    // The intermediate format, in any letter case, as the folder sweep takes it.
    std::string lower(extension);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "ppm" || lower == "pbm" || lower == "pgm";
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<ResultFile> ParseResultFile(const std::string& name, const std::string& title) {
    // The name must be longer than the title, which also makes sure that rest[0] below exists.
    if (name.size() <= title.size() || name.compare(0, title.size(), title) != 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(title.size());
    if (rest == ".html") return ResultFile{ResultFileKind::Document, 0};
    if (rest == "_ind.html") return ResultFile{ResultFileKind::Index, 0};
    if (rest[0] == '-' && EndsWith(rest, ".html")) {
        // The 6 stands for the dash and ".html": "-12.html" has 8 characters, which leaves the 2
        // digits.
        if (auto page = ParseNumber(rest.substr(1, rest.size() - 6), 0))
            return ResultFile{ResultFileKind::Page, *page};
        return std::nullopt;
    }
    // The first dot splits the rest, so "001.old.png" has the extension "old.png" and is refused.
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !IsBackgroundExtension(rest.substr(dot + 1)))
        return std::nullopt;
    if (auto place = ParseNumber(rest.substr(0, dot), 3))
        return ResultFile{ResultFileKind::Background, *place};
    return std::nullopt;
}

bool HoldsResultOf(const std::string& folder, const std::string& title) {
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as holding no result.
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        // An entry whose type the file system does not tell is judged by its name alone, like a
        // file.
        if (entry->d_type != DT_DIR && ParseResultFile(entry->d_name, title)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace vexo
