// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace vexo {

namespace {

// A name beside the target that no other writer in this or another process picks. A final
// name too long to take the suffix is cut first (never inside a UTF-8 character), so that
// the temporary fits wherever the final name does.
std::string temporaryNameFor(const std::string& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%u.tmp", static_cast<long>(getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed), attempt);
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = NAME_MAX - std::strlen(suffix);
    std::size_t nameEnd = path.size();
    if (nameEnd - nameStart > room) {
        nameEnd = nameStart + room;
        while (nameEnd > nameStart + 1 &&
               (static_cast<unsigned char>(path[nameEnd]) & 0xC0) == 0x80)
            --nameEnd;
    }
    return path.substr(0, nameEnd) + suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability) {
    failure_.path = path_;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryNameFor(path_, attempt);
        // Registered before it exists, so a signal never leaves it behind.
        registered_.set(candidate);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            const int error = errno;
            registered_.clear();
            fail(error);
            return;
        }
        // A replaced regular file keeps its permissions; a link's target is none of ours.
        struct stat existing;
        if (::lstat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
            ::fchmod(fd, existing.st_mode & 07777);
        stream_ = ::fdopen(fd, "wb");
        if (!stream_) {
            int error = errno;
            ::close(fd);
            ::unlink(candidate.c_str());
            registered_.clear();
            fail(error);
            return;
        }
        // Left uncleared: a small file touches only the first of its pages.
        constexpr std::size_t kBufferBytes = 256 * 1024;
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
        std::setvbuf(stream_, buffer_.get(), _IOFBF, kBufferBytes);
        tempPath_ = std::move(candidate);
        return;
    }
    registered_.clear();
    fail(EEXIST);
}

ReplacingFile::~ReplacingFile() { discard(); }

Expected<void> ReplacingFile::commit() {
    if (!stream_) return failure_;
    bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    int error = errno;
    if (written && durability_ == Durability::Synced && ::fsync(::fileno(stream_)) != 0) {
        written = false;
        error = errno;
    }
    if (std::fclose(stream_) != 0 && written) {
        written = false;
        error = errno;
    }
    stream_ = nullptr;
    // rename() replaces a symbolic link at path_ itself, never the file it points to.
    if (written && std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(tempPath_.c_str());
        fail(error);
    }
    tempPath_.clear();
    registered_.clear();
    if (!written) return failure_;
    return {};
}

void ReplacingFile::abandon(const std::string& reason) {
    discard();
    failure_.reason = reason;
}

void ReplacingFile::fail(int error) {
    failure_.reason = error ? std::strerror(error) : "write error";
}

void ReplacingFile::discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    registered_.clear();
}

Expected<void> ReplaceFileContents(const std::string& path, const std::string& bytes,
                                   ReplacingFile::Durability durability) {
    ReplacingFile file(path, durability);
    if (!file.stream()) return file.failure();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        file.abandon(std::strerror(errno));
        return file.failure();
    }
    return file.commit();
}

std::string FollowSymbolicLinks(const std::string& path) {
    std::string current = path;
    // The system's own limit on links in one lookup; a loop ends there.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1,
                           '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return current;
        target.resize(static_cast<std::size_t>(n));
        // A relative target is relative to the folder holding the link.
        if (target[0] != '/') {
            const std::size_t slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = std::move(target);
    }
    return current;
}

}  // namespace vexo
