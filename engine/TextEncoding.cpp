#include "engine/TextEncoding.h"

#include <GlobalParams.h>
#include <UnicodeMap.h>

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

}  // namespace

const UnicodeMap* currentTextEncodingMap() {
    return globalParams ? globalParams->getTextEncoding() : nullptr;
}

void appendEncoded(std::string& out, Unicode u, const UnicodeMap* map) {
    if (!map) return;
    char buf[8];
    int n = map->mapUnicode(u, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
}

void appendEscapedEncoded(std::string& out, Unicode u, const UnicodeMap* map) {
    if (const char* entity = markupEntity(u))
        out += entity;
    else
        appendEncoded(out, u, map);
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
    for (char c : bytes) {
        if (const char* entity = markupEntity(static_cast<unsigned char>(c)))
            out += entity;
        else
            out += c;
    }
    return out;
}

std::string currentCharsetName() {
    // The core's own default encoding when it has no settings object.
    std::string name = globalParams ? globalParams->getTextEncodingName() : "UTF-8";
    return name == "Latin1" ? "ISO-8859-1" : name;
}
