#include "cli/FileListInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexo {

std::optional<std::vector<std::string>> ReadFileList(const std::string& source, bool nulSeparated,
                                                     std::string* error) {
    const bool standardInput = source == "-";
    const int fd = standardInput ? STDIN_FILENO : open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    const int readError = n < 0 ? errno : 0;
    if (!standardInput) close(fd);
    if (readError) {
        *error = std::strerror(readError);
        return std::nullopt;
    }
    return SplitFileList(bytes, nulSeparated);
}

std::vector<std::string> SplitFileList(const std::string& bytes, bool nulSeparated) {
    const char separator = nulSeparated ? '\0' : '\n';
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(separator, start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) paths.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

}  // namespace vexo
