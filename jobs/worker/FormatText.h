// SPDX-License-Identifier: GPL-3.0-or-later
// printf-style formatting into a std::string, for the system's fixed message texts.
#pragma once

#include <string>

namespace vexo {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vexo
