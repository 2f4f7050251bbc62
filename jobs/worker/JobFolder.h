// SPDX-License-Identifier: GPL-3.0-or-later
// The job folder of one source: made at the start of its conversion, and taken away again
// when the conversion made it and left nothing in it.
#pragma once

#include <string>

#include "platform/Failure.h"

namespace vexo {

struct MadeJobFolder {
    bool created = false;  // this call made it: it did not exist before
};

// Makes the last level of jobFolder (which ends with '/'); an existing folder is fine.
// The failure when the folder cannot be had; a file of that name in the way is one that
// says so.
Expected<MadeJobFolder> MakeJobFolder(const std::string& jobFolder);

// Removes jobFolder only when it is empty; true when it was removed. Call it only for a
// folder that this run created.
bool RemoveEmptyJobFolder(const std::string& jobFolder);

}  // namespace vexo
