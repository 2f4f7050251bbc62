/*
 * Writes to a temporary file in the target's own folder and renames it over the target on commit.
 * The constructor opens the file, the caller writes to stream(), and commit() or abandon() settles
 * it; the destructor discards what is left. ReplaceFileContents does the whole sequence for bytes
 * already in memory.
 */
#include "jobs/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace vexo {

namespace {

// A name beside the target that no other writer in this or another process picks.
std::string temporaryNameFor(const std::string& path, unsigned attempt) {
    // The process id separates processes and the counter separates writers in this one: "a.png"
    // may become "a.png.4242-0-0.tmp".
    static std::atomic<unsigned> counter{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%u.tmp", static_cast<long>(getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed), attempt);
    return path + suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability) {
    failure_.path = path_;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryNameFor(path_, attempt);
        // O_EXCL refuses a name that already exists, so a leftover file is not overwritten; the
        // loop then tries another name.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            fail(errno);
            return;
        }
        // A replaced file keeps its permissions.
        struct stat existing;
        if (::stat(path_.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
        stream_ = ::fdopen(fd, "wb");
        if (!stream_) {
            // Saved first, because close and unlink may change errno.
            int error = errno;
            ::close(fd);
            ::unlink(candidate.c_str());
            fail(error);
            return;
        }
        constexpr std::size_t kBufferBytes = 256 * 1024;
        buffer_ = std::make_unique<char[]>(kBufferBytes);
        // The buffer must be set before the first write and stay alive until fclose.
        std::setvbuf(stream_, buffer_.get(), _IOFBF, kBufferBytes);
        // Set last, so discard() removes only a file this object has opened.
        tempPath_ = std::move(candidate);
        return;
    }
    fail(EEXIST);
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::commit() {
    if (!stream_) return false;
    bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    int error = errno;
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (written && durability_ == Durability::Synced && ::fsync(::fileno(stream_)) != 0) {
        written = false;
        error = errno;
    }
    // Closes even after an error, but keeps the first reason.
    if (std::fclose(stream_) != 0 && written) {
        written = false;
        error = errno;
    }
    stream_ = nullptr;
    if (written && std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        fail(error);
        return false;
    }
    tempPath_.clear();
    return true;
}

// The caller's reason stays, and a later commit() returns false because the stream is gone.
void ReplacingFile::abandon(const std::string& reason) {
    discard();
    failure_.reason = reason;
}

void ReplacingFile::fail(int error) {
    failure_.reason = error ? std::strerror(error) : "write error";
}

// Harmless to repeat, as both members are cleared once handled.
void ReplacingFile::discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes,
                         ReplacingFile::Durability durability, OutputFailure* failure) {
    ReplacingFile file(path, durability);
    // Empty input counts as written, giving an empty file.
    bool ok =
        file.stream() && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) == bytes.size();
    if (ok)
        ok = file.commit();
    else if (file.stream())
        file.abandon(std::strerror(errno));
    if (!ok && failure) *failure = file.failure();
    return ok;
}

}  // namespace vexo
