#include "engine/TextEncoding.h"

#include <GlobalParams.h>
#include <UnicodeMap.h>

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
    switch (u) {
        case 0x22: out += "&quot;"; break;
        case 0x26: out += "&amp;"; break;
        case 0x3C: out += "&lt;"; break;
        case 0x3E: out += "&gt;"; break;
        default: appendEncoded(out, u, map); break;
    }
}

std::string escapeAndEncode(const Unicode* codes, std::size_t count, const UnicodeMap* map) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) appendEscapedEncoded(out, codes[i], map);
    return out;
}
