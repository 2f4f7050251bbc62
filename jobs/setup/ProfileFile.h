// SPDX-License-Identifier: GPL-3.0-or-later
// A profile (INI) file held as its lines: sections in [brackets], "key=value" lines.
// Section and key names match without regard to letter case; the first match counts.
// Editing replaces a value in place or adds the key at the end of its section (the
// section at the end of the file), leaving every other line as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Failure.h"

namespace vexo {

class ProfileFile {
  public:
    // Profile files are small; a bigger file is not one of ours.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // The file's lines, CR LF or LF ends. A missing file gives no lines. A file that cannot
    // be used (not a regular file: a folder, a FIFO, a device; larger than kMaxBytes, or
    // unreadable) is a failure whose reason is a phrase that follows the file's name ("is
    // not a regular file").
    static Expected<ProfileFile> Load(const std::string& path);
    static ProfileFile FromText(std::string_view text);

    // The value with blanks around it removed (and one pair of enclosing quotes).
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The value's leading decimal integer (blanks, a sign, then digits; 0 without digits),
    // wrapping to 32 bits as the platform's reader does; the default when the key is absent.
    int intValue(std::string_view section, std::string_view key, int defaultValue) const;

    // The value cut to at most maxBytes bytes, not inside a UTF-8 character.
    std::string stringValue(std::string_view section, std::string_view key,
                            const std::string& defaultValue, std::size_t maxBytes) const;

    // Sets the value; a line break in it ends it, so one key stays one line.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // The whole file with LF line ends.
    std::string text() const;

  private:
    struct Position {
        std::size_t sectionLine;  // the header line, or npos when the section is absent
        std::size_t keyLine;      // the key's line, or npos
        std::size_t sectionEnd;   // one past the section's last key or header line
    };
    Position find(std::string_view section, std::string_view key) const;

    std::vector<std::string> lines_;
};

}  // namespace vexo
