// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerFixtures.h"

#include <gtest/gtest.h>

#include "PdfWriter.h"
#include "ProcessInfo.h"

namespace vexo {

using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;

// Writes PDF files from hand-made page content and runs the conversion worker over them. A test
// sets up a Scenario, adds files with addPdf, changes options or rows as it needs, then calls run
// and looks at the host's records or the files in the temporary folder. The worker's context is
// built inside run, so changes made before that call take effect.
bool WriteNumberedPdf(const std::string& path, int pages, double sizePoints) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    for (int p = 1; p <= pages; ++p)
        pdf.addPage(
            "BT /" + font + " 10 Tf 5 20 Td " + pdfShow("Page " + std::to_string(p)) + " ET",
            sizePoints, sizePoints);
    return pdf.writeTo(path);
}

bool WriteMixedPdf(const std::string& path) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    // Codes 65 and 66 are the letters A and B, the two that "ABBA" below uses.
    const auto boxes = pdf.addType3Font({{65, "A", 800}, {66, "B", 500}});
    const std::string text = "BT /" + font + " 12 Tf 20 160 Td " + pdfShow("Plain text") + " ET";
    std::string noise;
    // 16 x 16 pixels of three one-byte colours make 768 bytes. The formula gives the same bytes on
    // each run: i = 7 gives 511 + 1 = 512, cut to 0.
    for (int i = 0; i < 16 * 16 * 3; ++i) {
        const char byte = static_cast<char>((i * 73 + i / 7) & 0xFF);
        noise += byte == 'E' ? 'F' : byte;  // no "EI" inside the inline image's data
    }
    pdf.addPage(text, 200, 200);
    // The matrix spreads the image over x 10 to 190 and y 100 to 190, so the text at 20, 160 lies
    // on top of it. Q ends the scaling before the shapes are drawn.
    pdf.addPage("q 180 0 0 90 10 100 cm BI /W 16 /H 16 /BPC 8 /CS /RGB ID " + noise +
                    " EI Q 0.9 0.2 0.1 rg 20 20 100 60 re f 0 0.4 0.8 RG 5 w 1 J 10 10 m 190 "
                    "150 l 30 190 l S " +
                    text,
                200, 200);
    pdf.addPage("0.95 0.95 0.8 rg 0 0 200 200 re f BT /" + boxes + " 30 Tf 10 50 Td " +
                    pdfShow("ABBA") + " ET",
                200, 200);
    pdf.addPage("", 300, 120);
    pdf.addPage(text, 200, 200);
    // Each row of two 1-bit pixels fills a whole byte: 0x40 starts with bits 01 and 0x80 with 10,
    // a checkerboard of the two palette colours.
    pdf.addPage("q 960 0 0 540 0 0 cm BI /W 2 /H 2 /BPC 1 /CS [/I /RGB 1 <1040a0f0c020>] ID " +
                    std::string("\x40\x80", 2) + " EI Q",
                960, 540);
    return pdf.writeTo(path);
}

// Settings and map configuration go to the temporary folder, while the program folder is the test
// program's own.
Scenario::Scenario() {
    folders.programFolder = testsupport::programFolder();
    folders.dataFolder = dir.path();
    folders.settingsPath = dir.file("Settings.ini");
    folders.cmapConfigPath = dir.file("CMapConfig.ini");
    options.openResult = 0;
    options.imageFormat = 0;
    options.pageZoom = 7;
    options.conversionMode = 1;
}

std::string Scenario::addPdf(const std::string& name, int pages, bool checked) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(WriteNumberedPdf(path, pages));
    jobs.add({path, checked, "1", "", "Convert"});
    return path;
}

// The checked jobs have to be collected before a batch run; a single run takes its row directly.
RunReport Scenario::run() {
    const WorkerContext context{options, folders, jobs, host, stop, threads, resultIsWhole};
    if (single) return ConvertSingleJob(context, row);
    jobs.CollectCheckedJobs();
    return ConvertCheckedJobs(context);
}

std::string Scenario::read(const std::string& name) const {
    return testsupport::readFile(dir.file(name));
}

bool Scenario::exists(const std::string& name) const {
    return testsupport::fileExists(dir.file(name));
}

}  // namespace vexo
