// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ExactTextLayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vexo {

namespace {

// The browser draws the invisible text in its sans-serif family; a character's box there
// (what a selection or a found word highlights) spans about 1.16 em, four fifths of it
// above the baseline. Each word is sized and placed so that box covers the word's box on
// the page.
constexpr double kBoxEm = 1.16;
constexpr double kAscentShare = 0.8;

// A coordinate as the layer writes it: one decimal, without a trailing ".0", never "-0";
// independent of the locale. Values beyond any page are clamped.
std::string number(double value) {
    value = std::clamp(value, -1e7, 1e7);
    char buffer[32];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    if (text == "-0") text = "0";
    return text;
}

// A word's box in the frame of its line's direction: u along the reading direction, v
// across it, growing from the glyphs' tops towards their feet. The <text> element of a
// turned line rotates this frame back onto the page.
struct LocalBox {
    double u0, u1, v0, v1;
};

LocalBox localBox(const PageWord& word, int rotation) {
    switch (rotation) {
        case 1:  // (u, v) shows at (-v, u)
            return {word.yMin, word.yMax, -word.xMax, -word.xMin};
        case 2:  // at (-u, -v)
            return {-word.xMax, -word.xMin, -word.yMax, -word.yMin};
        case 3:  // at (v, -u)
            return {-word.yMax, -word.yMin, word.xMin, word.xMax};
        default:
            return {word.xMin, word.xMax, word.yMin, word.yMax};
    }
}

struct WordPlace {
    std::string x, baseline, size, length;
};

WordPlace placeOf(const PageWord& word, int rotation) {
    const LocalBox box = localBox(word, rotation);
    const double height = std::max(box.v1 - box.v0, 0.1);
    return {number(box.u0), number(box.v0 + kAscentShare * height), number(height / kBoxEm),
            number(std::max(box.u1 - box.u0, 0.0))};
}

// Appends one line of words, each a tspan at its place with its size. The text position
// keeps the last baseline given, so a word gives its baseline only when it differs from the
// one in force. The spaces between the tspans take the text element's tiny size: their
// highlights stay in the gaps and do not cover the words'.
void appendLine(std::string& out, const std::vector<PageWord>& words, std::size_t first,
                std::size_t end, int rotation, std::string& baselineInForce) {
    for (std::size_t i = first; i < end; ++i) {
        const PageWord& word = words[i];
        const WordPlace place = placeOf(word, rotation);
        out += "<tspan x=\"" + place.x + "\"";
        if (place.baseline != baselineInForce) {
            out += " y=\"" + place.baseline + "\"";
            baselineInForce = place.baseline;
        }
        out += " font-size=\"" + place.size + "\"";
        if (place.length != "0")
            out += " textLength=\"" + place.length + "\" lengthAdjust=\"spacingAndGlyphs\"";
        out += ">";
        out += word.text;
        out += "</tspan>";
        // Every line ends with a space too, so lines copied together stay apart.
        if (word.spaceAfter || i + 1 == end) out += ' ';
    }
    out += "\n";
}

}  // namespace

namespace exactlayer {

std::string_view styleRules() {
    return "\t.text-layer{position:absolute;left:0;top:0}\n"
           "\t.text-layer text{fill:transparent;font-family:sans-serif;font-size:1px}\n"
           "\t.text-layer ::selection{fill:transparent;color:transparent;"
           "background:rgba(0,100,255,0.3)}\n";
}

}  // namespace exactlayer

std::string ExactTextLayer(const std::vector<PageWord>& words, int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    std::string out = "<svg class=\"text-layer\" width=\"" + w + "\" height=\"" + h +
                      "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out.reserve(out.size() + words.size() * 96);
    int openRotation = -1;  // the rotation of the open <text> element; -1: none open
    std::string baselineInForce;
    for (std::size_t first = 0; first < words.size();) {
        std::size_t end = first;
        while (end < words.size() && !words[end++].lineEnd) {
        }
        const int rotation = words[first].rotation;
        if (rotation != openRotation) {
            if (openRotation != -1) out += "</text>\n";
            out += rotation == 0 ? std::string("<text>\n")
                                 : "<text transform=\"rotate(" + std::to_string(rotation * 90) +
                                       ")\">\n";
            openRotation = rotation;
            baselineInForce.clear();
        }
        appendLine(out, words, first, end, rotation, baselineInForce);
        first = end;
    }
    if (openRotation != -1) out += "</text>\n";
    out += "</svg>\n";
    return out;
}

}  // namespace vexo
