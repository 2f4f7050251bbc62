// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/FlatPageCache.h"

#include <cstring>

namespace vexo {

// Recognises a page of one flat colour and keeps its encoded bytes under width, height and packed
// colour. The mutex guards only the map: find hands out shared ownership, so the bytes can be read
// after the lock is released.
std::optional<std::uint32_t> FlatColourOf(const RgbRows& image) {
    if (image.width <= 0 || image.height <= 0) return std::nullopt;
    const std::size_t rowBytes = image.rowBytes();
    const unsigned char* first = image.row(0);
    // A row equal to itself shifted by one pixel has all its pixels alike.
    if (std::memcmp(first + 3, first, rowBytes - 3) != 0) return std::nullopt;
    for (int y = 1; y < image.height; ++y)
        if (std::memcmp(image.row(y), first, rowBytes) != 0) return std::nullopt;
    return std::uint32_t{first[0]} << 16 | std::uint32_t{first[1]} << 8 | first[2];
}

FlatPageCache::Bytes FlatPageCache::find(int width, int height, std::uint32_t colour) const {
    std::lock_guard lock(mutex_);
    auto found = entries_.find({width, height, colour});
    return found == entries_.end() ? nullptr : found->second;
}

void FlatPageCache::keep(int width, int height, std::uint32_t colour, std::string bytes) {
    if (bytes.size() > kMaxBytes) return;
    std::lock_guard lock(mutex_);
    // Nothing is evicted: once the cache is full, the sizes and colours already held stay.
    if (entries_.size() >= kMaxEntries) return;
    // When two threads encoded the same page, emplace leaves the first entry in place and drops
    // the second.
    entries_.emplace(std::make_tuple(width, height, colour),
                     std::make_shared<const std::string>(std::move(bytes)));
}

}  // namespace vexo
