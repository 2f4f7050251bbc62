// SPDX-License-Identifier: GPL-3.0-or-later
// An output file written like a text-mode file on Windows: every "\n" becomes CR LF.
// It is written under a temporary name and renamed into place when closed, so a failed
// write keeps the earlier file and a symbolic link at its place is replaced, not followed.
// Remembers the first failure to create, write or close it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Failure.h"
#include "platform/ReplacingFile.h"

namespace vexo {

class HtmlFile {
  public:
    // Creates the temporary file; see isOpen() and failure().
    explicit HtmlFile(std::string path);
    ~HtmlFile() = default;  // a file not closed is dropped with its temporary
    HtmlFile(const HtmlFile&) = delete;
    HtmlFile& operator=(const HtmlFile&) = delete;

    bool isOpen() const { return file_.stream() != nullptr; }
    const std::string& path() const { return file_.path(); }

    // Writes the text, each "\n" as "\r\n". Does nothing when the file is not open.
    void write(std::string_view text);
    // Flushes, closes and renames into place; the file's first failure when it is not
    // complete there (a file that failed is removed instead). Later writes do nothing.
    Expected<void> close();

    // The first failure of this file, if any (why it could not be opened, for one).
    const std::optional<Failure>& failure() const { return failure_; }

  private:
    void writeRaw(const char* bytes, std::size_t count);

    ReplacingFile file_;
    std::optional<Failure> failure_;
};

}  // namespace vexo
