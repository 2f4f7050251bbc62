// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlTextRun.h"

namespace vexo {

// Sets left from the first character only, while right follows the latest one.
void HtmlTextRun::addCode(Unicode code, double x, double width) {
    if (codes.empty()) left = x;
    codes.push_back(code);
    right = x + width;
}

}  // namespace vexo
