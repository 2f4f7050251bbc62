// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TextEncoding.h"

#include <GlobalParams.h>
#include <UnicodeMap.h>

namespace vexo {

namespace {

// The entity standing for a markup character, or null for any other value.
const char* markupEntity(Unicode u) {
    switch (u) {
        case 0x22:
            return "&quot;";
        case 0x26:
            return "&amp;";
        case 0x3C:
            return "&lt;";
        case 0x3E:
            return "&gt;";
        default:
            return nullptr;
    }
}

void appendEscapedBytes(std::string& out, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (const char* entity = markupEntity(static_cast<unsigned char>(bytes[i])))
            out += entity;
        else
            out += bytes[i];
    }
}

// The bytes of one Unicode value in buf; 0 when the map gives none or is null.
std::size_t encodeInto(char (&buf)[8], Unicode u, const UnicodeMap* map) {
    if (!map) return 0;
    int n = map->mapUnicode(u, buf, sizeof buf);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

const UnicodeMap* currentTextEncodingMap() {
    return globalParams ? globalParams->getTextEncoding() : nullptr;
}

void appendEncoded(std::string& out, Unicode u, const UnicodeMap* map) {
    char buf[8];
    out.append(buf, encodeInto(buf, u, map));
}

void appendEscapedEncoded(std::string& out, Unicode u, const UnicodeMap* map) {
    if (const char* entity = markupEntity(u)) {
        out += entity;
        return;
    }
    // The ISO-2022 maps give 7-bit byte pairs that can hold a markup byte; escaping the
    // bytes too keeps page text from ever writing markup.
    char buf[8];
    appendEscapedBytes(out, buf, encodeInto(buf, u, map));
}

std::string escapeAndEncode(const Unicode* codes, std::size_t count, const UnicodeMap* map) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) appendEscapedEncoded(out, codes[i], map);
    return out;
}

std::string escapeMarkup(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    appendEscapedBytes(out, bytes.data(), bytes.size());
    return out;
}

std::string currentCharsetName() {
    // The core's own default encoding when it has no settings object.
    std::string name = globalParams ? globalParams->getTextEncodingName() : "UTF-8";
    return name == "Latin1" ? "ISO-8859-1" : name;
}

}  // namespace vexo
