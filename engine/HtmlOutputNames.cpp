// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlOutputNames.h"

#include <cstdio>

#include "engine/TextEncoding.h"

namespace vexo {

namespace {

// Builds output file names in two forms: raw names for creating files and encoded ones for links
// between them. referenceBaseName() cuts the folder off with outputBaseName() and encodes the
// rest; pageFileName() and backgroundImageName() add their suffix to whichever form they receive.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string_view outputBaseName(std::string_view outputPrefix) {
    std::size_t slash = outputPrefix.rfind('/');
    return slash == std::string_view::npos ? outputPrefix : outputPrefix.substr(slash + 1);
}

std::string referenceBaseName(std::string_view outputPrefix) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : outputBaseName(outputPrefix)) {
        // The unsigned value keeps bytes from 0x80 up from giving a negative table index below.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // High half first: '#' is 0x23 and becomes "%23".
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        }
    }
    return escapeMarkup(encoded);
}

std::string pageFileName(std::string_view stem, int pageNumber) {
    std::string name(stem);
    name += '-';
    name += std::to_string(pageNumber);
    name += ".html";
    return name;
}

std::string backgroundImageName(std::string_view stem, int place, std::string_view extension) {
    char number[16];
    // Three digits are a minimum: 7 gives "007", 1234 stays "1234". The buffer fits any 32-bit int
    // with its sign.
    std::snprintf(number, sizeof number, "%03d", place);
    std::string name(stem);
    name += number;
    name += '.';
    name += extension;
    return name;
}

}  // namespace vexo
