// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vexo {

namespace {

// Reads an INI file into a list of lines and answers lookups by scanning that list again each
// time; no parsed copy is kept. Load checks and reads the file, then FromText splits it. Both
// value and setValue rely on find for the line to read, replace or insert after, and text joins
// the lines again for saving. The helpers return views into the line they are given, so a result
// must not outlive that line.
constexpr std::size_t kNotFound = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Folds only the ASCII letters A to Z, independent of the locale; other bytes, such as those of
// UTF-8 letters, must match exactly.
bool equalNames(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The name of a "[name]" line, or nothing when the line is not a section header.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // Text after the bracket is ignored, so "[General] x" still opens General. Without a closing
    // bracket the line is no header, and find then tries it as a key line.
    std::size_t close = line.find(']');
    if (close == kNotFound) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

// Splits "key=value"; nothing for a line without '=' or a comment line.
std::optional<std::pair<std::string_view, std::string_view>> keyAndValue(std::string_view line) {
    std::string_view trimmed = trim(line);
    if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
    // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
    std::size_t eq = trimmed.find('=');
    if (eq == kNotFound) return std::nullopt;
    return std::make_pair(trim(trimmed.substr(0, eq)), trim(trimmed.substr(eq + 1)));
}

std::string_view withoutQuotes(std::string_view value) {
    // The size test keeps a lone quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

Expected<ProfileFile> ProfileFile::Load(const std::string& path) {
    std::string why;
    std::string text;
    // Non-blocking, so a FIFO in its place cannot hang the program; fstat decides on the
    // file actually opened (a link is followed to it).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        // A missing file leaves both why and text empty, so it ends as a ProfileFile without lines
        // rather than a failure.
        if (errno != ENOENT && errno != ENOTDIR)
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "is not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxBytes) {
        why = "is larger than 1 MB";
    } else {
        // One byte more than the limit is requested: if that byte gets filled, the file outgrew
        // the size fstat reported.
        text.resize(kMaxBytes + 1);
        std::size_t size = 0;
        while (size < text.size()) {
            const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::string("cannot be read (") + std::strerror(errno) + ")";
            if (n <= 0) break;
            size += static_cast<std::size_t>(n);
        }
        if (size > kMaxBytes) why = "is larger than 1 MB";  // it grew while being read
        text.resize(size);
    }
    if (fd >= 0) ::close(fd);
    if (!why.empty()) return Failure{.what = "profile file", .path = path, .reason = why};
    return FromText(text);
}

ProfileFile ProfileFile::FromText(std::string_view text) {
    ProfileFile file;
    // A final line end adds no empty line: "a\nb" and "a\nb\n" both give two lines. Empty text
    // gives none.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        file.lines_.emplace_back(line);
        if (end == kNotFound) break;
        text.remove_prefix(end + 1);
    }
    return file;
}

ProfileFile::Position ProfileFile::find(std::string_view section, std::string_view key) const {
    Position pos{kNotFound, kNotFound, lines_.size()};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = sectionName(lines_[i])) {
            // The scan stops at the next header, so a second section of the same name is not
            // searched.
            if (pos.sectionLine != kNotFound) return pos;  // the section ended here
            if (equalNames(*name, section)) pos.sectionLine = i, pos.sectionEnd = i + 1;
            continue;
        }
        if (pos.sectionLine == kNotFound) continue;
        if (auto entry = keyAndValue(lines_[i])) {
            // Only headers and key lines move the end, so a new key goes before trailing blank or
            // comment lines. For "[General]", "A=1", "", "[Other]" the end is 2, just after "A=1".
            // This is also why the scan goes on after the key is found.
            pos.sectionEnd = i + 1;
            if (pos.keyLine == kNotFound && equalNames(entry->first, key)) pos.keyLine = i;
        }
    }
    return pos;
}

std::optional<std::string> ProfileFile::value(std::string_view section,
                                              std::string_view key) const {
    Position pos = find(section, key);
    if (pos.keyLine == kNotFound) return std::nullopt;
    // The dereference relies on find, which sets keyLine only for a line that keyAndValue can
    // split.
    return std::string(withoutQuotes(keyAndValue(lines_[pos.keyLine])->second));
}

int ProfileFile::intValue(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> text = value(section, key);
    if (!text) return defaultValue;
    // Trimmed once more because quotes may have enclosed blanks, as in " 7 ".
    std::string_view digits = trim(*text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Unsigned arithmetic makes overflow wrap in a defined way: "4294967297" gives 1. Reading
    // stops at the first character that is no digit, so "-12px" gives -12.
    std::uint32_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        number = number * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

std::string ProfileFile::stringValue(std::string_view section, std::string_view key,
                                     const std::string& defaultValue, std::size_t maxBytes) const {
    std::string text = value(section, key).value_or(defaultValue);
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte dropped; if it continues a character, that whole character must
    // go. With maxBytes 4, "abc" plus a two-byte letter is cut at 3, leaving "abc".
    std::size_t cut = maxBytes;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

void ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    // Without a line break find_first_of gives npos, and substr then keeps the whole value.
    value = value.substr(0, value.find_first_of("\r\n"));
    std::string line = std::string(key) + "=" + std::string(value);
    Position pos = find(section, key);
    if (pos.keyLine != kNotFound) {
        // The key keeps its own spelling and place.
        std::string_view existing = keyAndValue(lines_[pos.keyLine])->first;
        // The existing name is a view into the line being replaced; the new string is complete
        // before the assignment, so the view is still valid when it is copied.
        lines_[pos.keyLine] = std::string(existing) + "=" + std::string(value);
    } else if (pos.sectionLine != kNotFound) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos.sectionEnd), line);
    } else {
        std::string header = "[";
        header.append(section).append("]");
        lines_.push_back(std::move(header));
        lines_.push_back(line);
    }
}

std::string ProfileFile::text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace vexo
