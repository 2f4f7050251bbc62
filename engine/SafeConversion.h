// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions from double to int that stay defined for every input: the value is truncated
// toward zero and clamped to the int range; NaN gives 0.
#pragma once

#include <climits>
#include <cmath>

namespace vexo {

inline int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// A position as written into the markup: trunc(value + 0.5).
inline int pixelPosition(double value) { return truncToInt(value + 0.5); }

}  // namespace vexo
