// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/CoreTables.h"

#include "jobs/setup/OptionValues.h"

namespace vexo {

// Turns stored option numbers into what the PDF core is given, checking the range before a lookup
// because Settings.ini may hold any integer.
const char* TextEncodingName(int textEncoding) {
    const auto encodings = TextEncodingChoices();
    if (textEncoding < 0 || textEncoding >= static_cast<int>(encodings.size())) return "Latin1";
    return encodings[static_cast<std::size_t>(textEncoding)].name;
}

int ZoomResolution(int pageZoom) {
    const auto zooms = PageZoomChoices();
    // Position 1 gives 150 and position 7 gives 50; -1 and 8 give 100.
    if (pageZoom < 0 || pageZoom >= static_cast<int>(zooms.size())) return 100;
    return zooms[static_cast<std::size_t>(pageZoom)].value;
}

int PixelDensity(int pixelDensity) { return pixelDensity == 2 ? 2 : 1; }

}  // namespace vexo
