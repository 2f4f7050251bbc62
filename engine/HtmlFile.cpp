// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vexo {

// Writes text with CR LF line ends and keeps the failure that stopped it, from opening through to
// the commit in close.
HtmlFile::HtmlFile(std::string path) : file_(std::move(path)) {
    if (!file_.stream()) failure_ = file_.failure();
}

void HtmlFile::write(std::string_view text) {
    while (isOpen() && !text.empty()) {
        std::size_t lineEnd = text.find('\n');
        // The tail without a line end goes out as it is: "a\nb" becomes a, CR LF, b.
        if (lineEnd == std::string_view::npos) {
            writeRaw(text.data(), text.size());
            return;
        }
        writeRaw(text.data(), lineEnd);
        writeRaw("\r\n", 2);
        text.remove_prefix(lineEnd + 1);
    }
}

void HtmlFile::writeRaw(const char* bytes, std::size_t count) {
    if (!isOpen() || count == 0) return;
    // Cleared so that an older error is not reported as this write's reason.
    errno = 0;
    if (std::fwrite(bytes, 1, count, file_.stream()) == count) return;
    file_.abandon(errno ? std::strerror(errno) : "write error");
    failure_ = file_.failure();
}

Expected<void> HtmlFile::close() {
    if (isOpen()) {
        if (Expected<void> committed = file_.commit(); !committed) failure_ = committed.failure();
    }
    // Also reached when opening or a write failed, so callers may check close alone.
    if (failure_) return *failure_;
    return {};
}

}  // namespace vexo
