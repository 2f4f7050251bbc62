// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a page as the PDF core's own text analysis finds them (the words a text
// extraction of the page gives), in reading order, each with its box in device pixels. The
// exact look lays them invisibly over a background that shows the page with its text. The
// HTML device forwards the core's text callbacks to collector() while a page is displayed.
#pragma once

#include <memory>
#include <string>
#include <vector>

class OutputDev;
class TextOutputDev;
class UnicodeMap;

namespace vexo {

struct PageWord {
    std::string text;  // escaped and encoded like the page text of the default look
    // The word's box: x grows rightwards, y downwards, in device pixels.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Quarter turns clockwise of the reading direction: 0 left to right, 1 top to bottom,
    // 2 right to left upside down, 3 bottom to top.
    int rotation = 0;
    bool spaceAfter = false;  // a space separates it from the next word of its line
    bool lineEnd = false;     // the last word of its line
};

class PageWords {
  public:
    PageWords();
    ~PageWords();
    PageWords(const PageWords&) = delete;
    PageWords& operator=(const PageWords&) = delete;

    // The device that takes the page's text callbacks (startPage to endPage).
    OutputDev& collector();

    // After the collector's endPage: the page's words with text in the given encoding map
    // (no text without a map). Words whose text encodes to nothing and words with a box
    // that is not finite are left out; a line's last remaining word ends it.
    std::vector<PageWord> words(const UnicodeMap* map) const;

  private:
    std::unique_ptr<TextOutputDev> text_;
};

}  // namespace vexo
