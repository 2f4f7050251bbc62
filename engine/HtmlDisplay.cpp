// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlDisplay.h"

#include <PDFDoc.h>

#include "engine/HtmlOutputDev.h"

namespace vexo {

void DisplayIntoHtmlDevice(PDFDoc& doc, HtmlOutputDev& device, int first, int last, double dpi) {
    if (!device.isReady() || first > last) return;
    doc.displayPages(&device, first, last, dpi, dpi, 0, /*useMediaBox=*/false, /*crop=*/true,
                     /*printing=*/true);
}

}  // namespace vexo
