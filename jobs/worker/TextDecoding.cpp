// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/TextDecoding.h"

#include <PDFDocEncoding.h>

namespace vexo {

namespace {

// Expects the bytes after the FE FF mark. The index moves by whole two-byte units, so an odd last
// byte is never read.
std::vector<Unicode> decodeUtf16BigEndian(std::string_view bytes) {
    std::vector<Unicode> out;
    auto unit = [&](std::size_t i) {
        return static_cast<Unicode>(static_cast<unsigned char>(bytes[i]) << 8 |
                                    static_cast<unsigned char>(bytes[i + 1]));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        Unicode u = unit(i);
        if (u == 0) break;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 >= bytes.size()) break;
            Unicode low = unit(i + 2);
            // Only the high half is skipped, so the unit after it is decoded in its own right:
            // D800 0041 still gives U+0041.
            if (low < 0xDC00 || low > 0xDFFF) continue;  // unpaired: drop the high half
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            continue;
        }
        out.push_back(u);
    }
    return out;
}

std::vector<Unicode> decodePdfDocEncoding(std::string_view bytes) {
    std::vector<Unicode> out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (c == 0) break;
        // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
        out.push_back(pdfDocEncoding[static_cast<unsigned char>(c)]);
    }
    return out;
}

}  // namespace

std::vector<Unicode> DecodeUtf8(std::string_view bytes) {
    std::vector<Unicode> out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        unsigned char lead = byte(i);
        if (lead == 0) break;
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // A continuation byte in lead position has length 0; a sequence cut off by the end of the
        // text is dropped one byte at a time.
        if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) {
            ++i;  // a stray byte
            continue;
        }
        // The mask keeps the lead's payload bits: for length 3 it is 0x0F, so E2 82 AC starts at 2
        // and ends as 0x20AC.
        Unicode u = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = byte(i + static_cast<std::size_t>(k));
            if ((next & 0xC0) != 0x80) valid = false;
            u = (u << 6) | (next & 0x3F);
        }
        // Indexed by length, this refuses overlong forms: C0 80 yields 0, below 0x80, so no zero
        // character gets into the output.
        static constexpr Unicode kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || u < kSmallest[length] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            // Stepping one byte, not the claimed length, keeps valid text after a bad lead: C3 41
            // still gives U+0041.
            ++i;
            continue;
        }
        out.push_back(u);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::vector<Unicode> DecodePdfTextString(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return decodeUtf16BigEndian(bytes.substr(2));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return DecodeUtf8(bytes.substr(3));
    return decodePdfDocEncoding(bytes);
}

}  // namespace vexo
