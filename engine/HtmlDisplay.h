// SPDX-License-Identifier: GPL-3.0-or-later
// Displays a document's pages into the HTML device the way a conversion does.
#pragma once

class PDFDoc;

namespace vexo {

class HtmlOutputDev;

// Pages first..last at dpi (both directions), crop box as the page area, rotation 0,
// printing on; nothing when the device is not ready.
void DisplayIntoHtmlDevice(PDFDoc& doc, HtmlOutputDev& device, int first, int last, double dpi);

}  // namespace vexo
