#include "engine/HtmlFile.h"

#include <cerrno>
#include <cstring>

namespace vexo {

HtmlFile::HtmlFile(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) fail();
}

HtmlFile::~HtmlFile() { close(); }

void HtmlFile::write(std::string_view text) {
    while (file_ && !text.empty()) {
        std::size_t lineEnd = text.find('\n');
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
    if (!file_ || count == 0) return;
    if (std::fwrite(bytes, 1, count, file_) != count) fail();
}

void HtmlFile::close() {
    if (!file_) return;
    bool failed = std::ferror(file_) != 0;
    if (std::fclose(file_) != 0) failed = true;
    file_ = nullptr;
    if (failed) fail();
}

void HtmlFile::fail() {
    if (failure_) return;
    int error = errno;
    failure_ = OutputFailure{path_, error ? std::strerror(error) : "write error"};
}

}  // namespace vexo
