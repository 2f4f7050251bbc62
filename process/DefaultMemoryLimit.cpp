// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <algorithm>

#include "process/ChildMemoryLimit.h"

namespace vexo {

// A child's default limit is the machine's memory shared equally among the children, held between
// 1 and the cap.
int DefaultMemoryLimitMb(int childrenAtOnce) {
    constexpr long long kMegabyte = 1024 * 1024;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for what it cannot tell; the cap then stands in.
    if (pages <= 0 || pageSize <= 0) return kDefaultMemoryLimitCapMb;
    const long long machineMb = static_cast<long long>(pages) * pageSize / kMegabyte;
    const long long share = machineMb / std::max(1, childrenAtOnce);
    return static_cast<int>(std::clamp<long long>(share, 1, kDefaultMemoryLimitCapMb));
}

}  // namespace vexo
