// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessInfo.h"

#include <sys/resource.h>

#include <filesystem>
#include <system_error>

namespace vexo::testsupport {

// Asks the kernel about the running process: the /proc/self/exe link leads to the program's
// folder, and getrusage gives the peak memory.
std::string programFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string() + "/";
}

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace vexo::testsupport
