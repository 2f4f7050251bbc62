// An output file written like a text-mode file on Windows: every "\n" becomes CR LF.
// Buffered; remembers the first failure to create, write or close it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/OutputFailure.h"

namespace vexo {

class HtmlFile {
  public:
    // Creates (or replaces) the file; see isOpen() and failure().
    explicit HtmlFile(std::string path);
    ~HtmlFile();
    HtmlFile(const HtmlFile&) = delete;
    HtmlFile& operator=(const HtmlFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Writes the text, each "\n" as "\r\n". Does nothing when the file is not open.
    void write(std::string_view text);
    // Flushes and closes; later writes do nothing.
    void close();

    // The first failure of this file, if any.
    const std::optional<OutputFailure>& failure() const { return failure_; }

  private:
    void writeRaw(const char* bytes, std::size_t count);
    void fail();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::optional<OutputFailure> failure_;
};

}  // namespace vexo
