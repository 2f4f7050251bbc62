// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes to Unicode: PDF text strings and UTF-8 texts. Decoding stops at a zero character,
// as the 8-bit texts handed on are zero-terminated; malformed sequences are dropped.
#pragma once

#include <CharTypes.h>

#include <string_view>
#include <vector>

namespace vexo {

// A PDF text string: UTF-16BE after the bytes FE FF, UTF-8 after EF BB BF, else
// PDFDocEncoding.
std::vector<Unicode> DecodePdfTextString(std::string_view bytes);

std::vector<Unicode> DecodeUtf8(std::string_view bytes);

}  // namespace vexo
