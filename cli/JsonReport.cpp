// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonReport.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace vexo {

const char* OutcomeName(FileEndKind kind) {
    switch (kind) {
        case FileEndKind::Converted:
            return "converted";
        case FileEndKind::Skipped:
        case FileEndKind::PageRangeMisfit:
        case FileEndKind::CouldNotStart:
            return "skipped";
        case FileEndKind::Failed:
        case FileEndKind::Crashed:
        case FileEndKind::OutOfMemory:
        case FileEndKind::TimedOut:
        case FileEndKind::EndedAtOnce:
            return "failed";
        case FileEndKind::NotStarted:
            return "not-started";
    }
    return "failed";
}

namespace {

// A terminal: the consoles and serial lines (4), the controlling terminal and the console
// (5), and the pseudo-terminals (136 to 143).
bool IsTerminalDevice(dev_t device) {
    const unsigned kind = major(device);
    return kind == 4 || kind == 5 || (kind >= 136 && kind <= 143);
}

// Why the report cannot be what is at the path; empty when it can.
std::string RefusalOf(const struct stat& info) {
    if (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) return {};
    if (S_ISCHR(info.st_mode) && IsTerminalDevice(info.st_rdev)) return {};
    return S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
}

}  // namespace

JsonReport::Opening JsonReport::Open(const std::string& path,
                                     const std::vector<std::string>& protectedFiles) {
    Opening opening;
    struct stat info {};
    const bool existed = stat(path.c_str(), &info) == 0;
    if (existed) opening.error = RefusalOf(info);
    if (!opening.error.empty()) {
        opening.refused = true;
        return opening;
    }
    // Not truncated yet: the file may turn out to be one that must be kept.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        opening.error = std::strerror(errno);
        return opening;
    }
    if (fstat(fd, &info) != 0) {
        opening.error = std::strerror(errno);
        ::close(fd);
        return opening;
    }
    opening.error = RefusalOf(info);
    if (opening.error.empty() && S_ISREG(info.st_mode)) {
        for (const std::string& file : protectedFiles) {
            struct stat other {};
            if (stat(file.c_str(), &other) == 0 && other.st_dev == info.st_dev &&
                other.st_ino == info.st_ino) {
                opening.error = "is the same file as '" + file + "', which it would overwrite";
                break;
            }
        }
    }
    if (!opening.error.empty()) {
        opening.refused = true;
        if (!existed) unlink(path.c_str());
        ::close(fd);
        return opening;
    }
    if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        opening.error = std::strerror(errno);
        ::close(fd);
        return opening;
    }
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        opening.error = std::strerror(errno);
        ::close(fd);
        return opening;
    }
    opening.report = std::make_unique<JsonReport>(file);
    return opening;
}

// The run closes its report and tells its failure; a report dropped unclosed closes unheard.
JsonReport::~JsonReport() { (void)close(); }

Expected<void> JsonReport::close() {
    if (file_) {
        errno = 0;
        if (std::fflush(file_) != 0 || std::ferror(file_)) fail(errno);
        if (std::fclose(file_) != 0) fail(errno);
        file_ = nullptr;
    }
    if (!failure_.empty()) return firstFailure();
    return {};
}

void JsonReport::fail(int error) {
    if (failure_.empty()) failure_ = std::strerror(error != 0 ? error : EIO);
}

std::string JsonReport::Line(const FileEnd& end, const std::vector<std::string>& messages) {
    using Json = nlohmann::ordered_json;
    std::string message;
    for (const auto& line : messages) message += (message.empty() ? "" : "\n") + line;
    const bool started =
        end.kind != FileEndKind::NotStarted && end.kind != FileEndKind::CouldNotStart;
    Json object;
    object["path"] = end.sourcePath;
    object["outcome"] = OutcomeName(end.kind);
    object["message"] = messages.empty() ? Json() : Json(message);
    object["job_folder"] = end.jobFolder.empty() ? Json() : Json(end.jobFolder);
    object["files"] = end.written;
    object["pages"] = end.pages.last > 0 ? Json(end.pages.last - end.pages.first + 1) : Json();
    object["seconds"] =
        started ? Json(static_cast<double>(static_cast<long long>(end.seconds * 1000 + 0.5)) / 1000)
                : Json();
    // Paths are bytes; ones that are not UTF-8 get U+FFFD for the bytes JSON cannot hold.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Expected<void> JsonReport::add(const FileEnd& end, const std::vector<std::string>& messages) {
    if (!file_) return firstFailure();
    const std::string line = Line(end, messages) + "\n";
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        fail(errno);
        // Dropped, so that closing does not write half a line after a later whole one.
        __fpurge(file_);
        std::clearerr(file_);
        return firstFailure();
    }
    return {};
}

}  // namespace vexo
