// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PageWords.h"

#include <TextOutputDev.h>

#include <cmath>

#include "engine/TextEncoding.h"

namespace vexo {

// Gathers a page's text in a core text device and turns its word list into PageWord records. The
// text callbacks must reach collector() first, because words() only reads what the device has
// gathered. Each word is then escaped, encoded and either kept or dropped.
PageWords::PageWords()
    // Reading order (not physical layout, not content order), no output stream.
    : text_(std::make_unique<TextOutputDev>(static_cast<TextOutputFunc>(nullptr), nullptr,
                                            /*physLayout=*/false, /*fixedPitch=*/0,
                                            /*rawOrder=*/false)) {}

// Defined here because the header only forward-declares TextOutputDev, and unique_ptr needs the
// complete type to delete it.
PageWords::~PageWords() = default;

OutputDev& PageWords::collector() { return *text_; }

std::vector<PageWord> PageWords::words(const UnicodeMap* map) const {
    std::vector<PageWord> words;
    if (!map) return words;
    std::unique_ptr<TextWordList> list = text_->makeWordList();
    if (!list) return words;
    const int count = list->getLength();
    words.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TextWord* source = list->get(i);
        // Within a line the core links each word to the next; the last has none.
        const bool lineEnd = source->getNext() == nullptr;
        PageWord word;
        source->getBBox(&word.xMin, &word.yMin, &word.xMax, &word.yMax);
        for (int c = 0; c < source->getLength(); ++c)
            appendEscapedEncoded(word.text, *source->getChar(c), map);
        const bool finite = std::isfinite(word.xMin) && std::isfinite(word.yMin) &&
                            std::isfinite(word.xMax) && std::isfinite(word.yMax);
        if (word.text.empty() || !finite) {
            // A dropped word hands its line end to the last kept word. If that word already ends a
            // line, the whole current line was dropped and nothing changes.
            if (lineEnd && !words.empty() && !words.back().lineEnd) {
                words.back().lineEnd = true;
                words.back().spaceAfter = false;
            }
            continue;
        }
        // The mask keeps the value within 0 to 3.
        word.rotation = source->getRotation() & 3;
        word.spaceAfter = !lineEnd && source->getSpaceAfter();
        word.lineEnd = lineEnd;
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace vexo
