// SPDX-License-Identifier: GPL-3.0-or-later
// vexo-pdf2html run as a user would, then the folders looked at afterwards: the output is
// complete and in place, nothing of the user's is touched, no temporaries or empty folders
// are left, and the program's start-up files are written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"

namespace vexo {

namespace {

using namespace vexo::testsupport;
using namespace vexo::clitest;

// A PDF of one-inch pages, each with `lines` lines of text.
bool WriteLinesPdf(const std::string& path, int pages, int lines = 1) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    for (int p = 1; p <= pages; ++p) {
        std::string content;
        for (int line = 0; line < lines; ++line)
            content += "BT /" + font + " 2 Tf 2 " + std::to_string(70 - line) + " Td " +
                       pdfShow("Page " + std::to_string(p) + " line " + std::to_string(line)) +
                       " ET\n";
        pdf.addPage(content, 72, 72);
    }
    return pdf.writeTo(path);
}

// Every file below folder (paths relative to it) with its bytes, links as "-> target".
std::vector<std::string> Snapshot(const std::string& folder) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        std::string line = path.substr(folder.size());
        if (entry.is_symlink())
            line += " -> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            line += " " + std::to_string(std::hash<std::string>{}(readFile(path)));
        else
            line += "/";
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Temporaries of replacing writes and intermediate page images anywhere below folder.
std::vector<std::string> Leftovers(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".tmp" || extension == ".ppm") found.push_back(entry.path().string());
    }
    return found;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An unpacked archive can ship links beside the PDF where its outputs go: they are
// replaced, the files they point to and the user's other files stay as they were.
TEST(CliOutputFolder, PlantedLinksAreReplacedAndTheUsersFilesKept) {
    TempDir dir;
    const std::string src = dir.file("src/");
    std::filesystem::create_directories(src + "report");
    ASSERT_TRUE(WriteLinesPdf(src + "report.pdf", 2));
    ASSERT_TRUE(writeFile(dir.file("bashrc"), "the user's own file\n"));
    ASSERT_TRUE(writeFile(src + "report/notes.txt", "mine\n"));
    ASSERT_EQ(::symlink("../../bashrc", (src + "report/report-1.html").c_str()), 0);
    ASSERT_EQ(::symlink("../../bashrc", (src + "report/report002.png").c_str()), 0);

    const CliResult r =
        RunCli(dir, {.args = {"-q", "--format", "png", "--zoom", "50", src + "report.pdf"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir.file("bashrc")), "the user's own file\n");
    EXPECT_EQ(readFile(src + "report/notes.txt"), "mine\n");
    for (const char* name : {"report-1.html", "report-2.html", "report001.png", "report002.png"})
        EXPECT_TRUE(IsRegularFile(src + "report/" + name)) << name;
    EXPECT_TRUE(Contains(readFile(src + "report/report-1.html"), "src=\"report001.png\""));
    EXPECT_EQ(std::filesystem::file_size(src + "report/report002.png") > 100, true);
    EXPECT_EQ(listFolder(src + "report"),
              (std::vector<std::string>{"notes.txt", "report-1.html", "report-2.html",
                                        "report001.png", "report002.png"}));
    EXPECT_TRUE(Leftovers(dir.path()).empty());
}

// On a full disk (a file size limit here) the file fails with status 1 and says why; the
// complete result of the earlier run is left exactly as it was, with no partial file.
TEST(CliOutputFolder, AFailedWriteKeepsTheEarlierResult) {
    TempDir dir;
    const std::string src = dir.file("src/");
    std::filesystem::create_directories(src);
    ASSERT_TRUE(WriteLinesPdf(src + "text10.pdf", 2, 40));
    const std::vector<std::string> args = {"--mode", "frame", "--format",        "png",
                                           "--zoom", "50",    src + "text10.pdf"};
    ASSERT_EQ(RunCli(dir, {.args = args}).status, 0);
    const std::vector<std::string> complete = Snapshot(src);
    ASSERT_EQ(complete.size(), 8u);  // the PDF, the folder, 4 HTML files, 2 images

    const CliResult r = RunCli(dir, {.args = args, .fileSizeLimit = 2000});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "Cannot write the file '" + src + "text10/")) << r.err;
    EXPECT_TRUE(Contains(r.err, "File too large (and ")) << r.err;
    EXPECT_EQ(Snapshot(src), complete);
    EXPECT_TRUE(Leftovers(dir.path()).empty());
}

// A source named ".pdf" gets a folder of its own ("_pdf"); the user's files beside it,
// page images included, are not taken for the conversion's own.
TEST(CliOutputFolder, ASourceWithAnEmptyTitleGetsAFolderOfItsOwn) {
    TempDir dir;
    const std::string src = dir.file("src/");
    std::filesystem::create_directories(src);
    ASSERT_TRUE(WriteLinesPdf(src + ".pdf", 1));
    ASSERT_TRUE(writeFile(src + "holiday.ppm", "P6\n1 1\n255\nabc"));
    const CliResult r = RunCli(dir, {.args = {"-q", "--format", "gif", src + ".pdf"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listFolder(src), (std::vector<std::string>{".pdf", "_pdf", "holiday.ppm"}));
    EXPECT_EQ(listFolder(src + "_pdf"), (std::vector<std::string>{"_pdf-1.html", "_pdf001.gif"}));
    EXPECT_EQ(readFile(src + "holiday.ppm"), "P6\n1 1\n255\nabc");
}

// Each start writes "CMapConfig.ini" naming the shipped maps, and says once (even with
// --quiet) that a settings file it cannot use is left out; the file stays as it is.
TEST(CliOutputFolder, StartUpWritesTheCoreConfigurationAndTellsOfABadSettingsFile) {
    TempDir dir;
    const std::string data = dir.file("config/VexoPDF/Vexo PDF to Html/");
    std::filesystem::create_directories(data + "Settings.ini");
    ASSERT_TRUE(writeFile(data + "CMapConfig.ini", "stale"));
    ASSERT_TRUE(WriteLinesPdf(dir.file("doc.pdf"), 1));
    const CliResult r = RunCli(dir, {.args = {"-q", dir.file("doc.pdf")}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "vexo-pdf2html: The settings file '" + data +
                         "Settings.ini' is not a regular file; the default settings are used.\n");
    EXPECT_TRUE(std::filesystem::is_directory(data + "Settings.ini"));

    const std::string config = readFile(data + "CMapConfig.ini");
    EXPECT_EQ(std::count(config.begin(), config.end(), '\n'), 28);
    const std::string folder = programFolder();
    EXPECT_EQ(
        config.rfind("cidToUnicode\tAdobe-GB1\t" + folder + "Unicode/cidToUnicode/Adobe-GB1\n", 0),
        0u);
    EXPECT_TRUE(Leftovers(dir.path()).empty());
}

}  // namespace

}  // namespace vexo
