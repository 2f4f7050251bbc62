#include "WorkerFixtures.h"

#include <gtest/gtest.h>

#include "PdfWriter.h"
#include "ProcessInfo.h"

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

RunReport Scenario::run() {
    const WorkerContext context{options, folders, jobs, host, stop};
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
