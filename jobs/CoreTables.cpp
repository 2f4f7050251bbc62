/*
 * Maps two option values, the text encoding and the page zoom, to what the PDF core works with,
 * falling back to a default when the value is outside its table.
 */
#include "jobs/CoreTables.h"

#include <array>

namespace vexo {

namespace {

// The option value is the index, so the order must not change.
constexpr std::array<const char*, 18> kEncodingNames = {
    "Latin1", "Latin2",    "UTF-8",   "ASCII",      "ISO-2022-CN", "EUC-CN",
    "GBK",    "Big5",      "KOI8-R",  "ISO-8859-7", "ISO-8859-9",  "ISO-2022-JP",
    "EUC-JP", "Shift-JIS", "KSX1001", "TIS-620",    "ISO-8859-8",  "Windows-1255",
};

constexpr std::array<int, 8> kZoomResolutions = {200, 150, 100, 90, 80, 70, 60, 50};

}  // namespace

// Index 1 gives "Latin2"; -1 or 18 gives "Latin1".
const char* TextEncodingName(int textEncoding) {
    if (textEncoding < 0 || textEncoding >= static_cast<int>(kEncodingNames.size()))
        return "Latin1";
    return kEncodingNames[static_cast<std::size_t>(textEncoding)];
}

// Index 0 gives 200; 8 is past the end and gives 100, the same as index 2.
int ZoomResolution(int pageZoom) {
    if (pageZoom < 0 || pageZoom >= static_cast<int>(kZoomResolutions.size())) return 100;
    return kZoomResolutions[static_cast<std::size_t>(pageZoom)];
}

}  // namespace vexo
