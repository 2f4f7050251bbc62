// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the HTML device's seed corpus: small PDFs with the text features the device
// handles (standard and Type 3 fonts, sizes, colours, rotation, render modes, inline
// image masks, an information dictionary). Usage: vexo_fuzz_seeds <folder>
#include <cstdio>
#include <string>

#include "PdfWriter.h"

using namespace vexo;

using namespace vexo;

using vexo::testsupport::pdfHex;
using vexo::testsupport::pdfLiteral;
using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;

namespace {

// Builds four small PDFs in memory and writes each under a fixed name into the given folder. Each
// builder registers its fonts first, because the page content has to name the resource string that
// addStandardFont or addType3Font returned, and addPage then takes the finished content. main
// creates all four documents before it writes the first, and stops at the first one that cannot be
// written. This helper makes a complete text object, so its results can be concatenated and each
// Td starts from the origin again.
std::string textAt(const std::string& font, double size, double x, double y,
                   const std::string& shown) {
    return "BT /" + font + " " + std::to_string(size) + " Tf " + std::to_string(x) + " " +
           std::to_string(y) + " Td " + pdfShow(shown) + " ET\n";
}

PdfWriter textPages() {
    PdfWriter pdf;
    const std::string helvetica = pdf.addStandardFont("Helvetica");
    const std::string times = pdf.addStandardFont("Times-BoldItalic");
    pdf.addPage(textAt(helvetica, 12, 72, 700, "Hello & <world>") +
                textAt(helvetica, 12, 130, 700, "same line") + textAt(times, 20, 72, 650, "big"));
    pdf.addPage("1 0 0 rg " + textAt(times, 9, 72, 500, "red caf\xE9"), 300, 400);
    return pdf;
}

PdfWriter documentInfo() {
    PdfWriter pdf;
    pdf.setInfoEntry("Title", pdfHex("\xFE\xFF\x00T\x00i\x00t\x00l\x00\xE9"));
    pdf.setInfoEntry("Author", pdfLiteral("A. <Author>"));
    pdf.setInfoEntry("Subject", pdfLiteral("Subject"));
    pdf.setInfoEntry("Keywords", pdfLiteral("one, two"));
    pdf.setInfoEntry("ModDate", pdfLiteral("D:20240229235960+01'00'"));
    // The font is registered while the argument is evaluated, so its resource name exists before
    // addPage runs.
    pdf.addPage(textAt(pdf.addStandardFont("Courier"), 10, 10, 10, "info"), 200, 200);
    return pdf;
}

PdfWriter type3AndModes() {
    PdfWriter pdf;
    // 97 and 98 are the ASCII codes of a and b, so the string (abba) below selects both glyphs.
    const std::string boxes = pdf.addType3Font({{97, "a", 500}, {98, "b", 900}});
    const std::string helvetica = pdf.addStandardFont("Helvetica");
    // The matrix 0 1 -1 0 300 300 turns its text a quarter turn counterclockwise about (300, 300).
    // In the TJ array, -500 widens the gap: 500 / 1000 of size 12 is 6 units, and 150 Tz stretches
    // that to 9.
    pdf.addPage("BT /" + boxes + " 14 Tf 72 700 Td (abba) Tj ET\n" + "BT 3 Tr /" + helvetica +
                " 12 Tf 72 650 Td (hidden) Tj ET\n" + "BT /" + helvetica +
                " 12 Tf 0 1 -1 0 300 300 Tm (rotated) Tj ET\n" + "BT /" + helvetica +
                " 12 Tf 2 Tc 5 Tw 150 Tz 72 600 Td [(kern) -500 (ed)] TJ ET\n");
    return pdf;
}

PdfWriter inlineImageMask() {
    PdfWriter pdf;
    const std::string helvetica = pdf.addStandardFont("Helvetica");
    // A row of 16 one-bit samples takes 2 bytes, so the two rows need exactly the four bytes
    // given. q and Q confine the 16-fold scaling to the image; without them the text after it
    // would be scaled too.
    pdf.addPage("q 16 0 0 16 72 72 cm BI /W 16 /H 2 /IM true /BPC 1 ID\n" +
                std::string("\xF0\x0F\xAA\x55") + "\nEI Q\n" +
                textAt(helvetica, 8, 72, 60, "after"));
    return pdf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexo_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::pair<const char*, PdfWriter> seeds[] = {
        {"text-pages.pdf", textPages()},
        {"document-info.pdf", documentInfo()},
        {"type3-and-modes.pdf", type3AndModes()},
        {"inline-image-mask.pdf", inlineImageMask()},
    };
    for (const auto& [name, pdf] : seeds) {
        if (!pdf.writeTo(folder + name)) {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
