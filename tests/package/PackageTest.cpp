// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package CPack makes from this build tree, looked at with dpkg-deb: its files,
// its desktop entry and the dependencies dpkg-shlibdeps computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Command.h"
#include "TempDir.h"

namespace vexo::packagetest {
namespace {

using testsupport::listFolder;
using testsupport::readFile;
using testsupport::TempDir;

// Has CPack build the Debian package once for the suite, then looks into it with Debian's tools.
// The package's path is shared by the tests and doubles as the sign of success: it is empty when
// CPack failed or left no .deb file, and SetUp then fails with CPack's output. Most checks read
// the control fields or the list of files; the desktop entry and the file modes need the package
// unpacked into a temporary folder.
constexpr const char* kAppId = "example.vexopdf.VexoPdfToHtml";

class PackageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        output_ = std::make_unique<TempDir>();
        const CommandResult result =
            RunCommand({VEXO_CPACK, "-G", "DEB", "--config", BuildFolder() + "CPackConfig.cmake",
                        "-B", output_->path()});
        cpackLog_ = result.out + result.err;
        // The file name holds the version and the architecture, so the package is found by its
        // ending rather than by a fixed name.
        for (const std::string& name : listFolder(output_->path()))
            if (name.ends_with(".deb")) package_ = output_->file(name);
        // A package left by a run that failed is not used, even if the file exists.
        if (result.status != 0) package_.clear();
    }
    static void TearDownTestSuite() { output_.reset(); }

    void SetUp() override { ASSERT_FALSE(package_.empty()) << cpackLog_; }

    // One field of the package's control file.
    static std::string field(const std::string& name) {
        // On an error the text of dpkg-deb comes back in brackets, so that a failed comparison
        // shows the reason in place of an empty value.
        const CommandResult result = RunCommand({"dpkg-deb", "--field", package_, name});
        return result.status == 0 ? Trimmed(result.out) : "(" + result.err + ")";
    }

    static std::unique_ptr<TempDir> output_;
    static std::string package_;
    static std::string cpackLog_;
};

std::unique_ptr<TempDir> PackageTest::output_;
std::string PackageTest::package_;
std::string PackageTest::cpackLog_;

// The paths of the package's regular files, as "usr/bin/...".
std::vector<std::string> packageFiles(const std::string& package) {
    std::vector<std::string> files;
    for (const std::string& line : Lines(RunCommand({"dpkg-deb", "--contents", package}).out)) {
        // The list looks like that of ls -l: the first character of the mode is '-' for a regular
        // file, 'd' for a folder and 'l' for a link.
        if (line.empty() || line[0] != '-') continue;  // folders and links
        const std::size_t path = line.find(" ./");
        // Skipping the three characters " ./" turns " ./usr/bin/x" into "usr/bin/x", the form that
        // the tests compare with.
        if (path != std::string::npos) files.push_back(line.substr(path + 3));
    }
    return files;
}

TEST_F(PackageTest, NamesItselfAndComputesItsDependencies) {
    EXPECT_EQ(field("Package"), "vexo-pdf-to-html");
    EXPECT_FALSE(field("Version").empty());
    // The package is built for the machine that runs the test, so the expected value is asked of
    // dpkg instead of being written down.
    EXPECT_EQ(field("Architecture"), Trimmed(RunCommand({"dpkg", "--print-architecture"}).out));
    // Each name is searched together with " (", so a dependency without a version does not count,
    // nor does a longer name that begins the same way.
    const std::string depends = field("Depends");
    // What the programs link, found by dpkg-shlibdeps, each with a version from its symbols.
    for (const char* library :
         {"libc6 (", "libstdc++6 (", "libpoppler126 (", "libjpeg62-turbo (", "libpng16-16 (",
          "libgif7 (", "libdeflate0 (", "libqt6widgets6 (", "libqt6core6 ("})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    // Qt's SVG plugins, loaded at run time; not poppler-data, whose maps the package ships.
    EXPECT_NE(depends.find("libqt6svg6"), std::string::npos) << depends;
    // This search has no bracket, so the name is refused with or without a version.
    EXPECT_EQ(depends.find("poppler-data"), std::string::npos) << depends;
    EXPECT_EQ(field("Recommends"), "xdg-utils");
}

TEST_F(PackageTest, HoldsTheProgramsTheirDataAndTheDesktopFiles) {
    const std::vector<std::string> files = packageFiles(package_);
    auto has = [&](const std::string& path) {
        return std::find(files.begin(), files.end(), path) != files.end();
    };
    // The plain names are wrapped in std::string because the list of a range-based for needs one
    // type for its entries, and the joined names below are strings.
    for (const std::string& path :
         {std::string("usr/bin/vexo-pdf2html"), std::string("usr/bin/VexoRAR2Azuz"),
          std::string("usr/share/vexo-pdf-to-html/Unicode/unicodeMap/Latin2"),
          std::string("usr/share/vexo-pdf-to-html/Unicode/cMap/Adobe-Japan1/UniJIS-UTF16-H"),
          std::string("usr/share/vexo-pdf-to-html/help/index.html"),
          std::string("usr/share/man/man1/vexo-pdf2html.1.gz"),
          std::string("usr/share/man/man1/VexoRAR2Azuz.1.gz"),
          std::string("usr/share/doc/vexo-pdf-to-html/copyright"),
          std::string("usr/share/doc/vexo-pdf-to-html/changelog.gz"),
          "usr/share/applications/" + std::string(kAppId) + ".desktop",
          "usr/share/metainfo/" + std::string(kAppId) + ".metainfo.xml",
          "usr/share/icons/hicolor/48x48/apps/" + std::string(kAppId) + ".png",
          "usr/share/icons/hicolor/scalable/apps/" + std::string(kAppId) + ".svg"})
        EXPECT_TRUE(has(path)) << path;
    // The list above says what must be there; this loop says what must not: files outside usr/,
    // names with "testhooks", and further programs in usr/bin/.
    for (const std::string& path : files) {
        EXPECT_EQ(path.rfind("usr/", 0), 0u) << path;
        EXPECT_EQ(path.find("testhooks"), std::string::npos) << path;
        if (path.rfind("usr/bin/", 0) == 0) {
            EXPECT_TRUE(path == "usr/bin/vexo-pdf2html" || path == "usr/bin/VexoRAR2Azuz") << path;
        }
    }
}

TEST_F(PackageTest, TheDesktopEntryStartsTheDesktopProgram) {
    const TempDir unpacked;
    ASSERT_EQ(RunCommand({"dpkg-deb", "--extract", package_, unpacked.path()}).status, 0);
    const std::string entry = unpacked.file("usr/share/applications/") + kAppId + ".desktop";
    const std::string text = readFile(entry);
    // The line breaks on both sides make it a match of a whole line, so neither "TryExec=" nor an
    // Exec line with arguments would pass.
    EXPECT_NE(text.find("\nExec=VexoRAR2Azuz\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + std::string(kAppId) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTerminal=false\n"), std::string::npos) << text;
    // The programs in the package are executable, their data readable by everyone.
    const CommandResult modes =
        RunCommand({"find", unpacked.path(), "-type", "f", "-printf", "%m %P\n"});
    // A line reads like "755 usr/bin/vexo-pdf2html": the mode in octal, then the path below the
    // unpacked folder.
    for (const std::string& line : Lines(modes.out)) {
        // The space in front ties the match to the start of the path, so a usr/bin/ deeper in the
        // tree does not count as a program.
        const bool program = line.find(" usr/bin/") != std::string::npos;
        // A mode of four digits fails too: 4755 is cut to "475".
        EXPECT_EQ(line.substr(0, 3), program ? "755" : "644") << line;
    }
}

// Debian's own checker finds nothing to say: no error, no warning.
TEST_F(PackageTest, LintianFindsNothing) {
    // `command` is built into the shell and is no program to start directly, so sh is asked.
    // Without lintian the test counts as skipped, not failed.
    if (RunCommand({"sh", "-c", "command -v lintian"}).status != 0)
        GTEST_SKIP() << "lintian is not installed";
    const CommandResult result = RunCommand({"lintian", "--fail-on", "error,warning", package_});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // The status alone tells that something was found; this loop reports each error or warning as
    // a failure of its own.
    for (const std::string& line : Lines(result.out))
        EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
}

}  // namespace
}  // namespace vexo::packagetest
