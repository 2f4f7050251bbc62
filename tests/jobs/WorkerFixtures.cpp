#include "WorkerFixtures.h"

#include "PdfWriter.h"

namespace vexo {

using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;

bool WriteNumberedPdf(const std::string& path, int pages, double sizePoints) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    for (int p = 1; p <= pages; ++p)
        pdf.addPage(
            "BT /" + font + " 10 Tf 5 20 Td " + pdfShow("Page " + std::to_string(p)) + " ET",
            sizePoints, sizePoints);
    return pdf.writeTo(path);
}

}  // namespace vexo
