// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/JobFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexo {

namespace {

// Makes and removes the job folder of a conversion, in both cases by its path without the closing
// slash. MakeJobFolder tells a folder it made from one that was already there, and its caller
// needs that answer to decide whether RemoveEmptyJobFolder may be called.
std::string withoutSlash(const std::string& folder) {
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

}  // namespace

Expected<MadeJobFolder> MakeJobFolder(const std::string& jobFolder) {
    const std::string path = withoutSlash(jobFolder);
    if (::mkdir(path.c_str(), 0777) == 0) return MadeJobFolder{.created = true};
    // Saved at once, because the stat call below can overwrite errno.
    const int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return MadeJobFolder{.created = false};
    if (error == EEXIST)
        return Failure{.path = path, .reason = "a file of that name is in the way"};
    return Failure{.path = path, .reason = std::strerror(error)};
}

bool RemoveEmptyJobFolder(const std::string& jobFolder) {
    // rmdir removes only an empty folder, so nothing written into it meanwhile is lost.
    return ::rmdir(withoutSlash(jobFolder).c_str()) == 0;
}

}  // namespace vexo
