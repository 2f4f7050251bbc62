// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FileListInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace vexo {

namespace {

// The longest path the system takes, without its ending NUL.
constexpr std::size_t kLongestEntry = PATH_MAX - 1;
// Empty entries one after the other beyond this are no list: /dev/zero read with -0.
constexpr long kMostEmptyEntriesInARow = PATH_MAX;

// Splits the bytes as they arrive into entries, numbered from 1 (empty ones too).
class ListSplitter {
  public:
    // The paths are held by reference and filled as entries end, so the caller's vector must
    // outlive the splitter.
    ListSplitter(bool nulSeparated, std::vector<std::string>& paths)
        : separator_(nulSeparated ? '\0' : '\n'), paths_(paths) {}

    // The failure (its reason only) when the bytes show that this is no list.
    Expected<void> add(const char* bytes, std::size_t size) {
        // An entry may be spread over several calls. Given "a\nb", this stores "a" and keeps "b"
        // in entry_, where the next call's bytes are appended to it.
        for (std::size_t at = 0; at < size;) {
            const void* found = std::memchr(bytes + at, separator_, size - at);
            const std::size_t end =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
            if (Expected<void> taken = take(bytes + at, end - at); !taken) return taken;
            if (!found) break;
            if (Expected<void> ended = endEntry(); !ended) return ended;
            at = end + 1;
        }
        return {};
    }

    // Called once after the last bytes, for a final path that has no separator behind it. A list
    // that ends with its separator has left entry_ empty, so nothing is added.
    Expected<void> finish() {
        if (entry_.empty()) return {};
        return endEntry();
    }

  private:
    Expected<void> take(const char* bytes, std::size_t size) {
        if (!nulSeparated() && std::memchr(bytes, '\0', size))
            return Failure{.reason = name() + " holds a NUL byte; a NUL-separated list needs -0"};
        // Checked before appending and against what earlier reads left, so entry_ never grows past
        // the limit however the bytes are cut up.
        if (entry_.size() + size > kLongestEntry)
            return Failure{.reason = name() + " is longer than a path may be (" +
                                     std::to_string(kLongestEntry) + " bytes)"};
        entry_.append(bytes, size);
        return {};
    }

    Expected<void> endEntry() {
        if (entry_.empty()) {
            // number_ still names the current entry here, so the run began at number_ -
            // emptyInARow_ + 1. With a limit of 4096 and a list empty from its start, the 4097th
            // entry fails and the reason names 1 to 4097.
            if (++emptyInARow_ > kMostEmptyEntriesInARow)
                return Failure{.reason = std::string(nulSeparated() ? "entries " : "lines ") +
                                         std::to_string(number_ - emptyInARow_ + 1) + " to " +
                                         std::to_string(number_) +
                                         " are all empty; this is no list of paths"};
        } else {
            emptyInARow_ = 0;
            paths_.push_back(std::move(entry_));
            // A moved-from string has no specified content, and the next entry must start from an
            // empty one.
            entry_.clear();
        }
        ++number_;
        return {};
    }

    bool nulSeparated() const { return separator_ == '\0'; }
    std::string name() const {
        return (nulSeparated() ? "entry " : "line ") + std::to_string(number_);
    }

    const char separator_;
    std::vector<std::string>& paths_;
    std::string entry_;
    long number_ = 1;
    long emptyInARow_ = 0;
};

}  // namespace

Expected<std::vector<std::string>> ReadFileList(const std::string& source, bool nulSeparated) {
    auto failed = [&source](std::string reason) {
        return Failure{.what = "file list", .path = source, .reason = std::move(reason)};
    };
    const bool standardInput = source == "-";
    const int fd = standardInput ? STDIN_FILENO : open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(std::strerror(errno));
    std::vector<std::string> paths;
    ListSplitter splitter(nulSeparated, paths);
    Expected<void> isList;
    char buffer[65536];
    ssize_t n = 0;
    // isList is tested before reading, so a rejected list is not read any further; a read of 0
    // bytes is the end of the input.
    while (isList && (n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        isList = splitter.add(buffer, static_cast<std::size_t>(n));
    }
    // Taken before close, which may change errno. n is negative only when the loop was left by a
    // read error.
    const int readError = n < 0 ? errno : 0;
    if (!standardInput) close(fd);
    if (!isList) return failed(isList.failure().reason);
    // Comes before finish, so a list that broke off midway gives a failure and not the paths read
    // so far.
    if (readError) return failed(std::strerror(readError));
    if (Expected<void> finished = splitter.finish(); !finished)
        return failed(finished.failure().reason);
    return paths;
}

}  // namespace vexo
