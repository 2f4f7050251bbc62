// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlDisplay.h"

#include <PDFDoc.h>
#include <Page.h>

#include "engine/HeldFontPrograms.h"
#include "engine/HtmlOutputDev.h"

namespace vexo {

// Prepares each page's fonts just before displaying that page. One holder spans the whole range,
// so streams held for one page serve later ones; a page that cannot be fetched skips only the
// holding.
void DisplayIntoHtmlDevice(PDFDoc& doc, HtmlOutputDev& device, int first, int last, double dpi) {
    if (!device.isReady() || first > last) return;
    HeldFontPrograms fontPrograms(doc.getXRef());
    for (int page = first; page <= last; ++page) {
        if (Page* const thePage = doc.getPage(page)) fontPrograms.holdForPage(*thePage);
        doc.displayPage(&device, page, dpi, dpi, 0, /*useMediaBox=*/false, /*crop=*/true,
                        /*printing=*/true);
    }
}

}  // namespace vexo
