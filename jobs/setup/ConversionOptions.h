// SPDX-License-Identifier: GPL-3.0-or-later
// The user's conversion choices, stored as the 0-based positions of the ribbon's entries.
// Values are kept as read; each user of a value decides what an out-of-range one does.
#pragma once

#include <string>

namespace vexo {

struct ConversionOptions {
    int outputPathChoice = 0;  // 0: beside the source file, 1: in savePath
    std::string savePath;      // the specific output folder, ending with '/'
    int openResult = 1;        // 1: open the job folder after conversion
    int jpgQuality = 70;
    int jpgGray = 0;         // 1: gray JPEG backgrounds
    int imageFormat = 2;     // 0 bmp, 1 jpg, 2 png, 3 gif
    int conversionMode = 1;  // 0 Frame, 1 No Frame - Html by Page, 2 No Frame - Single Document
    int pageZoom = 2;        // index into the zoom table (2: 100%)
    int textEncoding = 0;    // index into the text-encoding table (0: Latin1)
    // 1: the exact look, pages that look like the PDF (backgrounds with their text, the text
    // invisible over them); anything else: the layout look, text rebuilt over text-free
    // backgrounds.
    int exactLook = 0;
    int pixelDensity = 1;  // 2: backgrounds at twice the pixels, shown at the same size
};

}  // namespace vexo
