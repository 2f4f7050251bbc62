// SPDX-License-Identifier: GPL-3.0-or-later
// One fragment of page text: its characters, its box in device pixels and its style class.
#pragma once

#include <CharTypes.h>

#include <string>
#include <vector>

namespace vexo {

struct HtmlTextRun {
    std::vector<Unicode> codes;  // in drawing order
    double left = 0;             // x of the first character's origin
    double right = 0;            // x where the last character ends; grows with merges
    double top = 0;              // top of the box, fixed at creation
    double bottom = 0;           // bottom of the box; grows with merges
    int styleClass = 0;          // class number in the page's style table
    std::string markup;          // escaped, encoded text with class switches
    std::string plainText;       // escaped, encoded text, for counting bytes only

    // Adds one character whose origin is at x and which is `width` wide.
    void addCode(Unicode code, double x, double width);
};

}  // namespace vexo
