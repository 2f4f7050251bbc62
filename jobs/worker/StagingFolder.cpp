// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/StagingFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <tuple>

#include "jobs/worker/ResultFiles.h"

namespace vexo {

namespace {

constexpr const char* kNamePrefix = ".vexo-staging-";
// The list of moves; complete once it has this name.
constexpr const char* kMovesName = ".vexo-moves";
constexpr const char* kMovesPartName = ".vexo-moves.part";
// A list longer than this is no list of ours.
constexpr off_t kMaxMovesBytes = 256 << 20;
// A staging folder this young may be one whose writer has not locked it yet.
constexpr std::time_t kYoungSeconds = 60;

std::atomic<bool> gMoving{false};

// 'M': move the staged file of that name into the job folder; 'D': remove that name from
// the job folder.
struct Operation {
    char kind;
    std::string name;
};

// The entries of an open folder, folders or the others.
std::vector<std::string> ListEntries(int folderFd, bool folders) {
    std::vector<std::string> names;
    // A descriptor of its own: the listing leaves folderFd's position alone.
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        if (isFolder == folders) names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool ParseStagingName(const std::string& name, pid_t* pid) {
    const std::size_t prefix = std::strlen(kNamePrefix);
    if (name.size() <= prefix || name.size() > prefix + 10 || name.compare(0, prefix, kNamePrefix))
        return false;
    long long value = 0;
    for (std::size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        value = value * 10 + (name[i] - '0');
    }
    if (value < 1 || value > 0x7fffffff) return false;
    *pid = static_cast<pid_t>(value);
    return true;
}

// Holds the signals that end a process while files are moved, so a job asked to end
// in the middle of its moves ends after them, with a whole result in place.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, signalNumber);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
        gMoving.store(true);
    }
    ~SignalsHeld() {
        gMoving.store(false);
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// A replaced file keeps its permissions, as a file replaced in place does.
void KeepMode(int stagingFd, int jobFd, const std::string& name) {
    struct stat existing {};
    if (fstatat(jobFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode))
        fchmodat(stagingFd, name.c_str(), existing.st_mode & 07777, 0);
}

// Carries out the moves and removals in order. A move whose staged file is gone was made
// before (by a writer that was ended while moving) and is passed over.
void Run(const std::vector<Operation>& operations, int stagingFd, int jobFd,
         const std::string& jobFolder, StagingFolder::Moves* moves,
         const std::function<void(const std::string& path)>& onMoved = {}) {
    for (const Operation& operation : operations) {
        const char* name = operation.name.c_str();
        if (operation.kind == 'D') {
            unlinkat(jobFd, name, 0);
            continue;
        }
        KeepMode(stagingFd, jobFd, operation.name);
        if (renameat(stagingFd, name, jobFd, name) == 0) {
            moves->moved.push_back(jobFolder + operation.name);
            if (onMoved) onMoved(moves->moved.back());
        } else if (errno != ENOENT)
            moves->failures.push_back(
                {.path = jobFolder + operation.name, .reason = std::strerror(errno)});
    }
}

bool WriteOperations(int stagingFd, const std::vector<Operation>& operations, int* error) {
    std::string bytes;
    for (const Operation& operation : operations) {
        bytes += operation.kind;
        bytes += operation.name;
        bytes += '\0';
    }
    const int fd = openat(stagingFd, kMovesPartName,
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : EIO;
            close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0 || renameat(stagingFd, kMovesPartName, stagingFd, kMovesName) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// The list of moves of a staging folder; none when its moves had not begun.
std::optional<std::vector<Operation>> ReadOperations(int stagingFd) {
    const int fd = openat(stagingFd, kMovesName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxMovesBytes) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    close(fd);
    std::vector<Operation> operations;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
         start = end + 1) {
        if (end - start < 2 || (bytes[start] != 'M' && bytes[start] != 'D')) continue;
        Operation operation{bytes[start], bytes.substr(start + 1, end - start - 1)};
        if (IsPlainName(operation.name)) operations.push_back(std::move(operation));
    }
    return operations;
}

void RemoveStaging(int jobFd, int stagingFd, const std::string& name) {
    for (const std::string& entry : ListEntries(stagingFd, false))
        unlinkat(stagingFd, entry.c_str(), 0);
    unlinkat(jobFd, name.c_str(), AT_REMOVEDIR);
}

StagingRecovery RecoverAt(int jobFd, const std::string& jobFolder, const std::string& name) {
    const int fd = openat(jobFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return StagingRecovery::None;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return StagingRecovery::InUse;
    }
    StagingRecovery result = StagingRecovery::Discarded;
    SignalsHeld held;
    if (const auto operations = ReadOperations(fd)) {
        StagingFolder::Moves ignored;
        Run(*operations, fd, jobFd, jobFolder, &ignored);
        result = StagingRecovery::Completed;
    }
    RemoveStaging(jobFd, fd, name);
    close(fd);
    return result;
}

// A process that ended but was not reaped yet (its parent was killed too) counts as gone.
bool ProcessAlive(pid_t pid) {
    if (kill(pid, 0) != 0 && errno != EPERM) return false;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char stat[512];
    const ssize_t n = read(fd, stat, sizeof stat - 1);
    close(fd);
    if (n <= 0) return true;
    stat[n] = '\0';
    // "pid (name) state ...": the name may hold anything, so the state follows the last ')'.
    const char* close = std::strrchr(stat, ')');
    return !(close && close[1] == ' ' && close[2] == 'Z');
}

bool MadeRecently(int jobFd, const std::string& name) {
    struct stat info {};
    if (fstatat(jobFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const std::time_t now = std::time(nullptr);
    return info.st_mtime > now - kYoungSeconds && info.st_ctime > now - kYoungSeconds;
}

}  // namespace

std::string StagingFolderName(pid_t pid) { return kNamePrefix + std::to_string(pid); }

StagingFolder::StagingFolder(std::string jobFolder)
    : jobFolder_(std::move(jobFolder)),
      name_(StagingFolderName(getpid())),
      path_(jobFolder_ + name_ + "/") {
    auto fail = [this](int error) {
        failure_ = Failure{.path = jobFolder_, .reason = std::strerror(error)};
    };
    jobFd_ = open(jobFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (jobFd_ < 0) {
        fail(errno);
        return;
    }
    int made = mkdirat(jobFd_, name_.c_str(), 0700);
    if (made != 0 && errno == EEXIST) {
        // This process's own, left by an earlier job whose cleanup could not finish.
        RecoverAt(jobFd_, jobFolder_, name_);
        made = mkdirat(jobFd_, name_.c_str(), 0700);
    }
    if (made != 0) {
        fail(errno);
        return;
    }
    fd_ = openat(jobFd_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) {
        const int error = errno;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        unlinkat(jobFd_, name_.c_str(), AT_REMOVEDIR);
        fail(error);
    }
}

StagingFolder::~StagingFolder() {
    discard();
    if (jobFd_ >= 0) close(jobFd_);
}

std::string StagingFolder::finalPathOf(const std::string& path) const {
    if (path.compare(0, path_.size(), path_) != 0) return path;
    return jobFolder_ + path.substr(path_.size());
}

StagingFolder::Moves StagingFolder::commit(
    const std::string& title, int firstPage, bool replaceResult,
    const std::vector<std::string>& removeAfter,
    const std::function<void(const std::string& path)>& onMoved) {
    Moves result;
    if (fd_ < 0) {
        result.failures.push_back(
            failure_.value_or(Failure{.path = jobFolder_, .reason = "not staged"}));
        return result;
    }
    // Other files first, then each background before the page that shows it, then the
    // index, then the frameset or single document that leads to them.
    using Key = std::tuple<int, int, int, std::string>;
    std::vector<Key> order;
    for (std::string& name : ListEntries(fd_, false)) {
        int group = 0, place = 0, pageAfter = 0;
        if (const auto file = ParseResultFile(name, title)) {
            switch (file->kind) {
                case ResultFileKind::Background:
                    group = 1;
                    place = file->number;
                    break;
                case ResultFileKind::Page:
                    group = 1;
                    place = file->number - firstPage + 1;
                    pageAfter = 1;
                    break;
                case ResultFileKind::Index:
                    group = 2;
                    break;
                case ResultFileKind::Document:
                    group = 3;
                    break;
            }
        }
        order.emplace_back(group, place, pageAfter, std::move(name));
    }
    std::sort(order.begin(), order.end());

    std::set<std::string> staged;
    for (const Key& key : order) {
        const std::string& name = std::get<3>(key);
        struct stat existing {};
        if (fstatat(jobFd_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(existing.st_mode))
            result.failures.push_back({.path = jobFolder_ + name, .reason = std::strerror(EISDIR)});
        staged.insert(name);
    }
    if (!result.failures.empty()) return result;

    std::vector<Operation> operations;
    for (const Key& key : order) operations.push_back({'M', std::get<3>(key)});
    if (replaceResult)
        for (const std::string& name : ListEntries(jobFd_, false))
            if (!staged.count(name) && ParseResultFile(name, title))
                operations.push_back({'D', name});
    for (const std::string& name : removeAfter)
        if (IsPlainName(name) && !staged.count(name)) operations.push_back({'D', name});

    SignalsHeld held;
    int error = 0;
    if (!operations.empty() && !WriteOperations(fd_, operations, &error)) {
        result.failures.push_back({.path = jobFolder_, .reason = std::strerror(error)});
        return result;
    }
    Run(operations, fd_, jobFd_, jobFolder_, &result, onMoved);
    // Until here the list of moves tells whoever finds the folder that they were made.
    discard();
    return result;
}

void StagingFolder::discard() {
    if (fd_ < 0) return;
    RemoveStaging(jobFd_, fd_, name_);
    close(fd_);
    fd_ = -1;
}

StagingRecovery RecoverStagingFolder(const std::string& jobFolder, pid_t pid) {
    const int jobFd = open(jobFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (jobFd < 0) return StagingRecovery::None;
    const StagingRecovery result = RecoverAt(jobFd, jobFolder, StagingFolderName(pid));
    close(jobFd);
    return result;
}

void SweepAbandonedStagingFolders(const std::string& jobFolder) {
    const int jobFd = open(jobFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (jobFd < 0) return;
    for (const std::string& name : ListEntries(jobFd, true)) {
        pid_t pid = 0;
        if (!ParseStagingName(name, &pid) || pid == getpid()) continue;
        // A live process of that number that made it just now may not hold its lock yet.
        if (ProcessAlive(pid) && MadeRecently(jobFd, name)) continue;
        RecoverAt(jobFd, jobFolder, name);
    }
    close(jobFd);
}

bool StagedMovesInProgress() { return gMoving.load(); }

}  // namespace vexo
