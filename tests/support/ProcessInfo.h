// SPDX-License-Identifier: GPL-3.0-or-later
// Facts about the running test or benchmark program.
#pragma once

#include <string>

namespace vexo::testsupport {

// The folder of the running executable, ending with '/'. The build gives it a "Unicode"
// folder with the language-support maps.
std::string programFolder();

// The peak resident memory of this process so far, in kilobytes.
long peakMemoryKb();

}  // namespace vexo::testsupport
