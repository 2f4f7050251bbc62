#include "platform/DesktopShell.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexo {

void OpenWithDesktopShell(const std::string& target) {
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
