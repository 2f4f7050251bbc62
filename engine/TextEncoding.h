// SPDX-License-Identifier: GPL-3.0-or-later
// Unicode values to bytes of the output text encoding, through the core's Unicode map of
// the configured text encoding. Characters the encoding cannot represent are dropped.
// Also the one escaping of markup characters used for page text and head texts alike.
#pragma once

#include <CharTypes.h>

#include <string>
#include <string_view>

class UnicodeMap;

namespace vexo {

// The core's map for its current text-encoding setting; null when the core has none.
const UnicodeMap* currentTextEncodingMap();

// Appends the bytes of one Unicode value; nothing when the map gives none or is null.
void appendEncoded(std::string& out, Unicode u, const UnicodeMap* map);

// Appends a Unicode value with the four markup characters " & < > written as entities,
// and any of their bytes in the encoded value too.
void appendEscapedEncoded(std::string& out, Unicode u, const UnicodeMap* map);

// A whole Unicode sequence escaped and encoded.
std::string escapeAndEncode(const Unicode* codes, std::size_t count, const UnicodeMap* map);

// Bytes that are already in the output encoding (titles, META values, file names), with
// the same four markup characters written as entities and every other byte kept.
std::string escapeMarkup(std::string_view bytes);

// The charset name that HTML files declare for the core's text encoding: "ISO-8859-1"
// for "Latin1", otherwise the encoding name itself.
std::string currentCharsetName();

}  // namespace vexo
