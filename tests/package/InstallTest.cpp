// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` into a temporary prefix: what lands where, and the installed programs
// finding their data from that prefix.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <set>

#include "Command.h"
#include "PdfWriter.h"
#include "TempDir.h"

namespace vexo::packagetest {
namespace {

using testsupport::fileExists;
using testsupport::listFolder;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Installs the build tree once for the whole suite and checks the files and programs under that
// prefix. The prefix and the outcome of the installation are static and shared by the tests, while
// each test has its own folder for settings, input and output. A failed installation is kept and
// reported by SetUp, so the test bodies do not run on a half-filled prefix. A test that changes an
// installed file has to put it back for the others.
constexpr const char* kAppId = "example.vexopdf.VexoPdfToHtml";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The whole of a gzip file, unpacked; empty when it cannot be read.
std::string readGzipFile(const std::string& path) {
    // gzclose is the deleter, so the file is closed on each way out; unique_ptr does not call it
    // for the null of a failed gzopen.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    std::string text;
    if (!file) return text;
    char buffer[4096];
    // gzread gives 0 at the end and a negative number on an error. Both end the loop, and what was
    // read until then is returned.
    for (int n; (n = gzread(file.get(), buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
}

// Width and height from a PNG file's header; {0, 0} when it is no PNG.
std::pair<int, int> pngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    // The size stands behind the 8-byte signature and the first chunk's length and type, 4 bytes
    // each: width at 16, height at 20. Hence at least 24 bytes are needed.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto number = [&](std::size_t at) {
        int value = 0;
        // PNG numbers have their highest byte first. The cast matters for the 128-pixel icon: its
        // last byte is 0x80, which a signed char would turn into -128.
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

// GoogleTest makes a new fixture object for each test, which gives each a fresh dir; the static
// members live on from test to test.
class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        install_ = std::make_unique<TempDir>();
        prefix_ = install_->file("prefix/");
        const CommandResult result =
            RunCommand({VEXO_CMAKE, "--install", BuildFolder(), "--prefix", prefix_});
        // Kept rather than checked here, so that SetUp can show cmake's errors with each test.
        installStatus_ = result.status;
        installErrors_ = result.err;
    }
    static void TearDownTestSuite() { install_.reset(); }

    // A fatal failure in SetUp makes GoogleTest skip the test's body.
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installErrors_; }

    // Runs an installed program with its settings in this test's own folder.
    CommandResult runInstalled(const std::string& program, std::vector<std::string> arguments) {
        // The full path comes first as the command, so a copy of the program elsewhere on PATH is
        // not picked up.
        arguments.insert(arguments.begin(), prefix_ + "bin/" + program);
        return RunCommand(arguments,
                          {"XDG_CONFIG_HOME=" + dir.file("config"), "HOME=" + dir.path(),
                           "QT_QPA_PLATFORM=offscreen"},
                          dir.path());
    }

    static std::unique_ptr<TempDir> install_;
    static std::string prefix_;
    static int installStatus_;
    static std::string installErrors_;
    TempDir dir;
};

std::unique_ptr<TempDir> InstallTest::install_;
std::string InstallTest::prefix_;
// Stays -1 until cmake has run, which SetUp takes for a failure.
int InstallTest::installStatus_ = -1;
std::string InstallTest::installErrors_;

TEST_F(InstallTest, ProgramsAndTheirDataLandInThePrefix) {
    // Only the two programs: the test build of the converter is never installed, and the data
    // a build tree keeps beside them goes to the data folder.
    EXPECT_EQ(listFolder(prefix_ + "bin"),
              (std::vector<std::string>{"VexoRAR2Azuz", "vexo-pdf2html"}));
    const std::string data = prefix_ + "share/vexo-pdf-to-html/";
    EXPECT_EQ(listFolder(data), (std::vector<std::string>{"Unicode", "help"}));
    // An empty folder fails as well: the maps must be there, not just the folders for them.
    for (const char* map : {"cMap", "cidToUnicode", "nameToUnicode", "unicodeMap"})
        EXPECT_FALSE(listFolder(data + "Unicode/" + map).empty()) << map;
    EXPECT_TRUE(fileExists(data + "help/index.html"));
    EXPECT_TRUE(fileExists(prefix_ + "share/man/man1/vexo-pdf2html.1.gz"));
    EXPECT_TRUE(fileExists(prefix_ + "share/doc/vexo-pdf-to-html/copyright.poppler-data"));
}

TEST_F(InstallTest, TheInstalledConverterConvertsTheExampleWithItsOwnData) {
    const CommandResult result =
        runInstalled("vexo-pdf2html", {"--no-settings", "-q", "-o", dir.file("out"),
                                       SourceFolder() + "examples/garden-almanac.pdf"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fileExists(dir.file("out/garden-almanac/garden-almanac-1.html"))) << result.out;
    // The maps it names for the core are the prefix's.
    const std::string config = readFile(dir.file("config/VexoPDF/Vexo PDF to Html/CMapConfig.ini"));
    // The two checks belong together: the configuration must name the data folder and must not
    // name a path beside the programs.
    EXPECT_NE(config.find(prefix_ + "share/vexo-pdf-to-html/Unicode/"), std::string::npos)
        << config;
    EXPECT_EQ(config.find(prefix_ + "bin/"), std::string::npos) << config;
}

TEST_F(InstallTest, TextEncodingsUseTheMapsInThePrefix) {
    // A Latin2 map of our own in the installed data folder that writes "A" as "Z".
    const std::string map = prefix_ + "share/vexo-pdf-to-html/Unicode/unicodeMap/Latin2";
    // The prefix is shared, so the shipped map is kept to be written back. Were it empty, the test
    // would have nothing to restore.
    const std::string shipped = readFile(map);
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(writeFile(map, "0041 5a\n"));
    testsupport::PdfWriter pdf;
    const std::string font = pdf.addStandardFont("Helvetica");
    pdf.addPage("BT /" + font + " 10 Tf 5 20 Td " + testsupport::pdfShow("AAA") + " ET", 72, 72);
    ASSERT_TRUE(pdf.writeTo(dir.file("letters.pdf")));
    const CommandResult result =
        runInstalled("vexo-pdf2html", {"--no-settings", "-q", "--mode", "single", "--encoding",
                                       "Latin2", dir.file("letters.pdf")});
    // Put back before the checks: a failed ASSERT leaves the test at once, and later tests would
    // then run with the altered map.
    writeFile(map, shipped);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string html = readFile(dir.file("letters/letters.html"));
    EXPECT_NE(html.find("ZZZ"), std::string::npos) << html;
}

TEST_F(InstallTest, TheInstalledDesktopProgramStarts) {
    const CommandResult result = runInstalled("VexoRAR2Azuz", {"--version"});
    EXPECT_EQ(result.status, 0) << result.err;
    // rfind with position 0 looks at the start of the text alone, so this asks whether the output
    // begins with the name and a space.
    EXPECT_EQ(result.out.rfind("VexoRAR2Azuz ", 0), 0u) << result.out;
}

TEST_F(InstallTest, DesktopEntryIconsAndMetadataValidate) {
    const std::string share = prefix_ + "share/";
    const std::string entry = share + "applications/" + kAppId + ".desktop";
    const CommandResult desktop = RunCommand({"desktop-file-validate", entry});
    EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
    EXPECT_TRUE(desktop.out.empty()) << desktop.out;  // not even a hint

    // With --no-net the result does not depend on a network connection.
    const CommandResult metainfo = RunCommand(
        {"appstreamcli", "validate", "--no-net", share + "metainfo/" + kAppId + ".metainfo.xml"});
    EXPECT_EQ(metainfo.status, 0) << metainfo.out << metainfo.err;

    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // The picture itself must have the size its folder promises; a 48 x 48 icon in the 64x64
        // folder would fail.
        EXPECT_EQ(pngSize(share + "icons/hicolor/" + folder + "/apps/" + kAppId + ".png"),
                  std::make_pair(size, size))
            << folder;
    }
    EXPECT_TRUE(fileExists(share + "icons/hicolor/scalable/apps/" + kAppId + ".svg"));
}

TEST_F(InstallTest, TheManualPageShowsEveryOptionOfHelp) {
    const CommandResult help = runInstalled("vexo-pdf2html", {"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const CommandResult version = runInstalled("vexo-pdf2html", {"--version"});
    std::string page = readGzipFile(prefix_ + "share/man/man1/vexo-pdf2html.1.gz");
    ASSERT_FALSE(page.empty());
    // The page writes --help as \-\-help, so without this step the plain option names from the
    // help would not be found.
    page = Replaced(page, "\\-", "-");  // roff's minus sign
    EXPECT_NE(page.find(".TH VEXO-PDF2HTML \"1\""), std::string::npos) << page;
    // sizeof counts the 13 letters and the closing null, 14 in all, which skips the name and the
    // space behind it. With no output at all, at(0) throws and the test fails.
    const std::string versionNumber = Lines(version.out).at(0).substr(sizeof "vexo-pdf2html");
    EXPECT_NE(page.find(versionNumber), std::string::npos) << version.out;
    std::set<std::string> options;  // every "--name" the help names
    // Takes "--mode" from "--mode=single", as the name ends at the first character outside the
    // set. If a name ends the text, end is npos: substr takes the rest and the next find ends the
    // loop.
    for (std::size_t at = 0; (at = help.out.find("--", at)) != std::string::npos;) {
        const std::size_t end =
            help.out.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-", at + 2);
        options.insert(help.out.substr(at, end - at));
        at = end;
    }
    // Without a lower bound, a help text with no options would pass the loop below unchecked.
    EXPECT_GT(options.size(), 10u);
    for (const std::string& name : options)
        EXPECT_NE(page.find(name), std::string::npos) << name << " is missing from the page";
}

}  // namespace
}  // namespace vexo::packagetest
