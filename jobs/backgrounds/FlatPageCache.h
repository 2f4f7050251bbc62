// SPDX-License-Identifier: GPL-3.0-or-later
// Encoded images of pages that are one flat colour (most pages of text documents once their
// text is left out), kept per size and colour so each is encoded once and then copied.
// Shared by the threads that write one file's backgrounds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "imaging/RgbImage.h"

namespace vexo {

// The colour of an image whose pixels are all alike, packed as 0xRRGGBB.
std::optional<std::uint32_t> FlatColourOf(const RgbRows& image);

class FlatPageCache {
  public:
    using Bytes = std::shared_ptr<const std::string>;

    Bytes find(int width, int height, std::uint32_t colour) const;
    // Keeps the bytes unless they are large or the cache is full.
    void keep(int width, int height, std::uint32_t colour, std::string bytes);

  private:
    static constexpr std::size_t kMaxEntries = 16;
    static constexpr std::size_t kMaxBytes = 4u << 20;

    mutable std::mutex mutex_;
    std::map<std::tuple<int, int, std::uint32_t>, Bytes> entries_;
};

}  // namespace vexo
