// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopShell.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

namespace vexo {

namespace {

// The path made absolute against the current folder; empty when that folder is unknown.
std::string AbsolutePathForOpener(const std::string& path) {
    if (path.empty()) return {};
    if (path[0] == '/') return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder) || folder[0] != '/') return {};
    std::string absolute = folder;
    if (absolute.back() != '/') absolute += '/';
    return absolute + path;
}

}  // namespace

void OpenWithDesktopShell(const std::string& path) {
    // The opener reads an argument that starts with "-" as an option: it gets absolute
    // paths only.
    const std::string target = AbsolutePathForOpener(path);
    if (target.empty()) return;
    // Double fork: the opener is adopted by init, so nobody has to wait for it.
    const pid_t first = fork();
    if (first < 0) return;
    if (first == 0) {
        if (fork() == 0) {
            setsid();
            const int devNull = open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
            }
            execlp("xdg-open", "xdg-open", target.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    int status = 0;
    waitpid(first, &status, 0);
}

}  // namespace vexo
