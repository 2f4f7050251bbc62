// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct text styles in order of first use; a style's position is its class number.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/HtmlFontStyle.h"

namespace vexo {

class HtmlStyleTable {
  public:
    // The class number of the first equal style, appending a copy when there is none.
    int addStyle(const HtmlFontStyle& style);

    // The style of class i; i must be below size().
    const HtmlFontStyle& style(int i) const { return styles_[static_cast<std::size_t>(i)]; }
    // The CSS rule text of class i.
    std::string classRule(int i) const { return style(i).classRule(i); }

    int size() const { return static_cast<int>(styles_.size()); }
    bool empty() const { return styles_.empty(); }
    void clear();

  private:
    // The compared fields of a style, as the key of the lookup index.
    struct Key {
        int size;
        double letterSpacing;
        int familyIndex;
        bool bold, italic, oblique;
        HtmlRgb colour;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key keyOf(const HtmlFontStyle& style);

    std::vector<HtmlFontStyle> styles_;
    // Each key's first class number, so lookups stay fast in long single documents.
    std::unordered_map<Key, int, KeyHash> firstClassOf_;
};

}  // namespace vexo
