// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlStyleTable.h"

#include <cmath>
#include <functional>

namespace vexo {

// Numbers text styles so that equal ones share a class. addStyle reduces a style to a Key and
// searches firstClassOf_ through KeyHash and this comparison, appending to styles_ only when
// nothing matches. The map holds positions in the vector, so both must grow and be cleared
// together.
bool HtmlStyleTable::Key::operator==(const Key& other) const {
    return size == other.size && letterSpacing == other.letterSpacing &&
           familyIndex == other.familyIndex && bold == other.bold && italic == other.italic &&
           oblique == other.oblique && colour == other.colour;
}

std::size_t HtmlStyleTable::KeyHash::operator()(const Key& key) const {
    // Equal keys hash alike: 0.0 and -0.0 compare equal, so both hash as 0.
    double spacing = key.letterSpacing == 0 ? 0.0 : key.letterSpacing;
    std::size_t h = std::hash<double>{}(spacing);
    // Shifting h into each step makes the field order count, so equal values in two fields do not
    // just cancel out.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(static_cast<unsigned>(key.size)));
    mix(static_cast<std::size_t>(key.familyIndex));
    // One bit per flag: bold and oblique without italic give 5.
    mix(static_cast<std::size_t>(key.bold) | static_cast<std::size_t>(key.italic) << 1 |
        static_cast<std::size_t>(key.oblique) << 2);
    mix(static_cast<std::size_t>(key.colour.red) << 16 |
        static_cast<std::size_t>(key.colour.green) << 8 | key.colour.blue);
    return h;
}

HtmlStyleTable::Key HtmlStyleTable::keyOf(const HtmlFontStyle& style) {
    return {style.size(),   style.letterSpacing(), style.familyIndex(), style.bold(),
            style.italic(), style.oblique(),       style.colour()};
}

int HtmlStyleTable::addStyle(const HtmlFontStyle& style) {
    Key key = keyOf(style);
    // An undefined letter spacing equals nothing, not even itself: always a new class.
    bool comparable = !std::isnan(key.letterSpacing);
    if (comparable) {
        auto found = firstClassOf_.find(key);
        if (found != firstClassOf_.end()) return found->second;
    }
    // The size before the push is the new style's position: with three stored, the next is class
    // 3.
    int classNumber = size();
    styles_.push_back(style);
    if (comparable) firstClassOf_.emplace(key, classNumber);
    return classNumber;
}

void HtmlStyleTable::clear() {
    styles_.clear();
    firstClassOf_.clear();
}

}  // namespace vexo
