// SPDX-License-Identifier: GPL-3.0-or-later
// The exact look's text layer: a page's words as invisible SVG text over the background,
// which shows the page with its text. One <text> element holds a run of lines of the same
// direction (normally the whole page), so the browser's search finds phrases across words
// and lines; each word is a <tspan> stretched to its box on the page (textLength with
// lengthAdjust="spacingAndGlyphs"), so selecting or finding a word highlights its ink.
// SVG text is sized in the layer's own units, so a browser's minimum font size leaves it
// alone. A space follows every word that has one and every line, so copied text keeps its
// word breaks. No script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PageWords.h"

namespace vexo {

namespace exactlayer {

// The rules the page's STYLE element holds in the exact look, one a line, each with its
// line end: the layer over the image, its text transparent, a selection that shows the
// ink through its highlight.
std::string_view styleRules();

}  // namespace exactlayer

// The <svg> element of a width x height page with its words, with its line end.
std::string ExactTextLayer(const std::vector<PageWord>& words, int width, int height);

}  // namespace vexo
