// SPDX-License-Identifier: GPL-3.0-or-later
// A file that could not be created or written, with the system's reason.
#pragma once

#include <string>

namespace vexo {

struct OutputFailure {
    std::string path;
    std::string reason;
};

}  // namespace vexo
