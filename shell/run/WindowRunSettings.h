// SPDX-License-Identifier: GPL-3.0-or-later
// What a conversion run of the window needs besides the options: the converter program it
// starts for each file (in its child mode), the documents folder for job folders when the
// specific output folder is empty, how long a child may stay silent before it counts as
// hung (the program's settings give it; 0 waits forever), and how much memory a child may
// take.
#pragma once

#include <string>

#include "process/ConversionBatch.h"

namespace vexo {

struct WindowRunSettings {
    std::string converterPath;
    std::string documentsFolder;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    int memoryLimitMb = 0;  // 0: no limit
};

}  // namespace vexo
