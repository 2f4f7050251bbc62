// SPDX-License-Identifier: GPL-3.0-or-later
// vexo-pdf2html run as a program: usage, options against the saved settings, bad inputs,
// page ranges, the files each child lists, long names, and opening the result.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TempDir.h"

namespace vexo {

using namespace vexo::testsupport;
using namespace vexo::clitest;

namespace {

// The number of colour components of a baseline or progressive JPEG; 0 when there is none.
int JpegComponents(const std::string& bytes) {
    // A frame header starts with FF C0 (baseline) or FF C2 (progressive), followed by a length of
    // 2 bytes, the precision in 1, and the height and width in 2 each, which puts the component
    // count at offset 9. Grey gives 1, the usual colour JPEG 3. Writing the bound as i + 9 keeps
    // the read inside the string and, unlike size() - 9, cannot wrap round for a short one.
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == '\xFF' && (bytes[i + 1] == '\xC0' || bytes[i + 1] == '\xC2'))
            return static_cast<unsigned char>(bytes[i + 9]);
    return 0;
}

// Help and version end with status 0, a mistake in the arguments with 2. No a.pdf is made here; a
// missing input would give status 1, so the 2 shows that the command line itself was refused.
TEST(CliUsage, StatusesAndTexts) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inOut;
        const char* inErr;
    };
    // Some rows pin down the wording: a bad -j is reported under its long name --jobs, the bundle
    // -qz names only the unknown z, and a range of sound numbers in the wrong order gets a reason
    // of its own.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: vexo-pdf2html [options] FILE...", ""},
        {{"--version"}, 0, "vexo-pdf2html ", ""},
        {{}, 2, "", "no PDF file given"},
        {{"--mode", "frames", "a.pdf"}, 2, "", "invalid value 'frames' for --mode"},
        {{"--zoom=42", "a.pdf"}, 2, "", "invalid value '42' for --zoom"},
        {{"--encoding", "latin1", "a.pdf"}, 2, "", "invalid value 'latin1' for --encoding"},
        {{"--jpg-quality", "0", "a.pdf"}, 2, "", "invalid value '0' for --jpg-quality"},
        {{"--pages", "x-3", "a.pdf"}, 2, "", "invalid value 'x-3' for --pages"},
        {{"--pages", "5-3", "a.pdf"},
         2,
         "",
         "invalid value '5-3' for --pages: the first page is after the last"},
        {{"--save-to", "elsewhere", "a.pdf"}, 2, "", "invalid value 'elsewhere' for --save-to"},
        {{"-j", "0", "a.pdf"}, 2, "", "invalid value '0' for --jobs"},
        {{"--frobnicate", "a.pdf"}, 2, "", "unknown option '--frobnicate'"},
        {{"-qz", "a.pdf"}, 2, "", "unknown option '-z'"},
        {{"a.pdf", "-o"}, 2, "", "option '-o' needs a value DIR"},
        {{"--gray=yes", "a.pdf"}, 2, "", "option '--gray=yes' takes no value"},
        {{"--files-from", "missing.list"}, 2, "", "cannot read the file list 'missing.list'"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const CliResult r = RunCli(dir, {.args = c.args});
        // Adds the program's error text to whichever expectation fails, which tells the cases
        // apart.
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(Contains(r.out, c.inOut));
        EXPECT_TRUE(Contains(r.err, c.inErr));
    }
}

TEST(CliConvert, OptionsReachTheOutput) {
    TempDir dir;
    // The byte E9 is é in the single-byte encoding; the page written as UTF-8 must hold it as the
    // two bytes C3 A9.
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 4, "caf\xE9"));
    const CliResult r = RunCli(
        dir,
        {.args = {"-q", "-o", dir.file("out"), "--mode", "page", "--format", "jpg", "--gray",
                  "--zoom", "50", "--encoding", "UTF-8", "--pages", "2-3", dir.file("doc.pdf")}});
    ASSERT_EQ(r.status, 0) << r.err;
    // HTML files carry the page's number in the source, while images are counted from 1 within the
    // run: page 2 is doc-2.html with doc001.jpg, page 3 is doc-3.html with doc002.jpg.
    EXPECT_EQ(listFolder(dir.file("out/doc")),
              (std::vector<std::string>{"doc-2.html", "doc-3.html", "doc001.jpg", "doc002.jpg"}));
    const std::string page = readFile(dir.file("out/doc/doc-2.html"));
    EXPECT_TRUE(Contains(page, "charset=UTF-8"));
    EXPECT_TRUE(Contains(page, "caf\xC3\xA9"));
    EXPECT_TRUE(Contains(page, "width=\"50\" height=\"50\" src=\"doc001.jpg\""));
    // One component means the JPEG really is grey, not a colour image with grey pixels.
    EXPECT_EQ(JpegComponents(readFile(dir.file("out/doc/doc001.jpg"))), 1);
    EXPECT_EQ(r.err, "");  // quiet: nothing to say when all went well
}

// The same settings file is saved for each case, and the arguments then override nothing, a part
// of it, or all of it. The place and kind of the first image show which choice won.
TEST(CliConvert, SavedSettingsApplyAndEachHasAWayBack) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* expectedFile;  // relative to the temporary folder
        int jpegComponents;        // 0: not a JPEG
    };
    const Case cases[] = {
        {"as saved", {}, "saved/doc/doc001.jpg", 1},
        {"back to colour beside the source",
         {"--color", "--save-to", "source"},
         "doc/doc001.jpg",
         3},
        {"another folder", {"-o", "out"}, "out/doc/doc001.jpg", 1},
        {"no settings at all", {"--no-settings"}, "doc/doc001.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that an image left by an earlier one cannot satisfy the
        // check.
        TempDir dir;
        const std::string settingsFolder = dir.file("config/VexoPDF/Vexo PDF to Html/");
        std::filesystem::create_directories(settingsFolder);
        // Together these ask for grey JPEGs in the folder "saved", as the first case confirms.
        const std::string settings =
            "[General]\nImageFormat=1\nJpgGray=1\nOutputPath=1\n"
            "SavePath=" +
            dir.file("saved") + "\n";
        ASSERT_TRUE(writeFile(settingsFolder + "Settings.ini", settings));
        std::filesystem::create_directory(dir.file("saved"));
        ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1));
        std::vector<std::string> args;
        // The table is built before the temporary folder exists, so its "out" stands for a path
        // that is filled in here.
        for (const auto& arg : c.args) args.push_back(arg == "out" ? dir.file("out") : arg);
        args.push_back(dir.file("doc.pdf"));
        const CliResult r = RunCli(dir, {.args = args});
        ASSERT_EQ(r.status, 0) << r.err;
        // Stops here if the image is missing; otherwise the component count below would be taken
        // from a file that is not there.
        ASSERT_TRUE(fileExists(dir.file(c.expectedFile)));
        EXPECT_EQ(JpegComponents(readFile(dir.file(c.expectedFile))), c.jpegComponents);
        EXPECT_EQ(readFile(settingsFolder + "Settings.ini"), settings);  // never written
    }
}

// The look and the density, from the command line or from the saved settings, give the same
// output; the command line can turn a saved exact look back.
TEST(CliConvert, LookAndDensityFromTheCommandLineOrTheSettings) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1, "Look"));
    const std::string settingsFolder = dir.file("config/VexoPDF/Vexo PDF to Html/");
    std::filesystem::create_directories(settingsFolder);
    // Converts the one document into a folder of its own under the temporary folder, so that the
    // three results can be compared side by side.
    auto convert = [&](const std::string& out, std::vector<std::string> args) {
        args.insert(args.begin(), {"-q", "-o", dir.file(out)});
        args.push_back(dir.file("doc.pdf"));
        const CliResult r = RunCli(dir, {.args = args});
        EXPECT_EQ(r.status, 0) << r.err;
    };
    // Runs before the settings file is written and ignores settings besides, so the look and
    // density can come from the arguments alone.
    convert("given", {"--no-settings", "--look", "exact", "--density", "2"});
    ASSERT_TRUE(writeFile(settingsFolder + "Settings.ini",
                          "[General]\nExactLook=1\nPixelDensity=2\n"));
    convert("saved", {});
    // The settings file still asks for the exact look at density 2, so this run shows that the
    // command line wins over it.
    convert("turned-back", {"--look", "layout", "--density", "1"});

    const std::string page = readFile(dir.file("given/doc/doc-1.html"));
    EXPECT_TRUE(Contains(page, "<svg class=\"text-layer\""));
    EXPECT_TRUE(Contains(page, ">Look</tspan>"));
    // Compares whole files, so any difference between the two ways of choosing the options fails
    // the test.
    EXPECT_EQ(readFile(dir.file("saved/doc/doc-1.html")), page);
    EXPECT_EQ(readFile(dir.file("saved/doc/doc001.png")),
              readFile(dir.file("given/doc/doc001.png")));
    EXPECT_FALSE(Contains(readFile(dir.file("turned-back/doc/doc-1.html")), "text-layer"));
    // Twice the pixels of the page each way at density 2.
    const std::string png = readFile(dir.file("given/doc/doc001.png"));
    const std::string turnedBack = readFile(dir.file("turned-back/doc/doc001.png"));
    // A PNG's width and height end at byte 24, so this guards the reads at 18 and 19.
    ASSERT_GT(png.size(), 24u);
    ASSERT_GT(turnedBack.size(), 24u);
    // A PNG stores its width big-endian in bytes 16 to 19; the low two are enough for widths below
    // 65536. A width of 300 is 01 2C there: 1 * 256 + 44. The casts matter where char is signed,
    // as a byte of 128 or more would turn negative.
    auto width = [](const std::string& bytes) {
        return (static_cast<unsigned char>(bytes[18]) << 8) | static_cast<unsigned char>(bytes[19]);
    };
    EXPECT_EQ(width(png), 2 * width(turnedBack));
}

TEST(CliConvert, BadInputsAreReportedAndTheBatchGoesOn) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("good.pdf"), 1));
    ASSERT_TRUE(writeFile(dir.file("text.pdf"), "plain text, not a PDF\n"));
    const std::string good = readFile(dir.file("good.pdf"));
    // Keeps the start of a sound PDF and drops the rest, so the file looks right at first and
    // fails only when it is read further.
    ASSERT_TRUE(writeFile(dir.file("cut.pdf"), good.substr(0, 30)));
    std::filesystem::create_directory(dir.file("folder.pdf"));
    ASSERT_TRUE(WritePdf(dir.file("blocked.pdf"), 1));
    // The job folder is named after the source without its extension, so this file takes the name
    // that blocked.pdf needs.
    ASSERT_TRUE(writeFile(dir.file("blocked"), "a file where the job folder should go"));

    // The good file comes last: its output shows that none of the five failures before it ended
    // the batch.
    const CliResult r =
        RunCli(dir, {.args = {dir.file("missing.pdf"), dir.file("folder.pdf"), dir.file("text.pdf"),
                              dir.file("cut.pdf"), dir.file("blocked.pdf"), dir.file("good.pdf")}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("missing.pdf") + ": No such file or directory")) << r.err;
    EXPECT_TRUE(Contains(r.err, dir.file("folder.pdf") + ": Is a directory"));
    EXPECT_TRUE(Contains(r.err, dir.file("text.pdf") + ": Not a valid pdf file!"));
    EXPECT_TRUE(Contains(r.err, dir.file("cut.pdf") + ": Not a valid pdf file!"));
    EXPECT_TRUE(Contains(r.err, dir.file("blocked.pdf") + ": Cannot create the folder '" +
                                    dir.file("blocked") + "': a file of that name is in the way"));
    EXPECT_TRUE(Contains(r.err, "1 of 6 file(s) converted."));
    // Converted pages are listed on standard output, while the errors and the closing count go to
    // standard error.
    EXPECT_TRUE(Contains(r.out, dir.file("good/good-1.html")));
    // The files that failed left no empty job folders behind.
    EXPECT_EQ(listFolder(dir.path()),
              (std::vector<std::string>{"blocked", "blocked.pdf", "config", "cut.pdf", "folder.pdf",
                                        "good", "good.pdf", "text.pdf"}));
}

// The range is checked against each file by itself. "5-" is open at the end and needs at least
// five pages: three.pdf is skipped, while six.pdf gives pages 5 and 6.
TEST(CliPages, ARangeThatDoesNotFitSkipsThatFileOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* misfit;  // the file the range does not fit
        const char* note;
        const char* converted;  // a page file of the other file
    };
    const Case cases[] = {
        {"an empty file in a batch",
         {},
         "empty.pdf",
         ": the file has no pages; it was skipped.",
         "six/six-6.html"},
        {"--pages past the end",
         {"--pages", "5-"},
         "three.pdf",
         ": the file has 3 pages, so --pages 5- does not fit it; it was skipped.",
         "six/six-5.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // All three files are made for each case, but only the misfit and six.pdf are passed on.
        ASSERT_TRUE(WritePdf(dir.file("empty.pdf"), 0));
        ASSERT_TRUE(WritePdf(dir.file("three.pdf"), 3));
        ASSERT_TRUE(WritePdf(dir.file("six.pdf"), 6));
        std::vector<std::string> args = c.options;
        args.push_back("-q");  // a skipped file is told even when quiet
        // The misfit goes first, so the page of six.pdf shows that the run carried on after the
        // skip.
        args.push_back(dir.file(c.misfit));
        args.push_back(dir.file("six.pdf"));
        const CliResult r = RunCli(dir, {.args = args});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Contains(r.err, dir.file(c.misfit) + c.note)) << r.err;
        EXPECT_FALSE(Contains(r.err, "setting dialog"));
        EXPECT_TRUE(Contains(r.err, "1 of 2 file(s) converted."));
        EXPECT_TRUE(fileExists(dir.file(c.converted)));
    }
}

TEST(CliConvert, UnwritableOutputFolder) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1));
    // A folder cannot be made beneath a regular file, whoever runs the test; permission bits would
    // not stop root.
    ASSERT_TRUE(writeFile(dir.file("plain"), "x"));
    const CliResult r = RunCli(dir, {.args = {"-o", dir.file("plain/out"), dir.file("doc.pdf")}});
    // The arguments were well formed, so this counts as a failed conversion (1) and not as a usage
    // error (2).
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "cannot create the output folder '" + dir.file("plain/out") + "'"));
}

// Three files for two jobs, so one of them has to wait until a job is free.
TEST(CliConvert, ParallelJobsConvertEveryFile) {
    TempDir dir;
    std::vector<std::string> args = {"--jobs", "2", "--format", "png"};
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(WritePdf(dir.file(std::string(name) + ".pdf"), 2));
        args.push_back(dir.file(std::string(name) + ".pdf"));
    }
    const CliResult r = RunCli(dir, {.args = args});
    EXPECT_EQ(r.status, 0) << r.err;
    // Looks for the image of the second and last page, so a file that was given up after its first
    // page would fail.
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(fileExists(dir.file(std::string(name) + "/" + name + "002.png")));
    EXPECT_TRUE(Contains(r.err, "3 of 3 file(s) converted."));
}

// Two files with one title written under one folder at once: they take turns, and each
// child lists what it wrote itself, from the worker's notices.
TEST(CliConvert, EachChildListsTheFilesItWrote) {
    // The sources share a name but lie in different folders, so with one output folder both want
    // out/doc.
    TempDir dir;
    std::filesystem::create_directory(dir.file("x"));
    std::filesystem::create_directory(dir.file("y"));
    ASSERT_TRUE(WritePdf(dir.file("x/doc.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("y/doc.pdf"), 2));
    const CliResult r =
        RunCli(dir, {.args = {"-q", "-0", "-j", "2", "--format", "png", "-o", dir.file("out"),
                              dir.file("x/doc.pdf"), dir.file("y/doc.pdf")}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = dir.file("out/doc/");
    const std::string first = out + "doc-1.html", second = out + "doc-2.html";
    std::vector<std::string> listed;
    // With -0 each name ends in a NUL. The loop cuts at each one, and text after the last NUL
    // would not be counted. The search is for a character, because the literal "\0" passed as a C
    // string would be empty.
    for (std::size_t start = 0, end; (end = r.out.find('\0', start)) != std::string::npos;
         start = end + 1)
        listed.push_back(r.out.substr(start, end - start));
    // Which child finishes first is not fixed, so only the sorted names can be compared.
    std::sort(listed.begin(), listed.end());
    // The one-page file yields doc-1.html and doc001.png, the two-page file those two and
    // doc-2.html and doc002.png: six entries, two names twice. A child that listed the folder
    // instead of its own files could add the other's.
    EXPECT_EQ(listed, (std::vector<std::string>{first, first, second, out + "doc001.png",
                                                out + "doc001.png", out + "doc002.png"}));
}

// A FIFO would keep the child waiting for bytes until the timeout (for ever with 0): only
// a regular file, a link followed, is a source.
TEST(CliConvert, ASourceThatIsNoRegularFileIsSkippedAtOnce) {
    TempDir dir;
    // Opening a FIFO for reading blocks until something opens it for writing, which nothing does
    // here.
    ASSERT_EQ(::mkfifo(dir.file("pipe.pdf").c_str(), 0600), 0);
    // Following the link leads to a device whose bytes never end, so the check must look at the
    // target and not at the link.
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.pdf").c_str()), 0);
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    // Timeout 0 sets no limit, so nothing would end a child that did start to read one of these.
    const CliResult r = RunCli(dir, {.args = {"--timeout", "0", dir.file("pipe.pdf"),
                                              dir.file("zero.pdf"), dir.file("fine.pdf")}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("pipe.pdf") + ": Is not a regular file\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, dir.file("zero.pdf") + ": Is not a regular file\n")) << r.err;
    EXPECT_TRUE(fileExists(dir.file("fine/fine-1.html")));
    EXPECT_FALSE(fileExists(dir.file("pipe")));
}

// A name near the system's limit converts whenever its final names fit: the temporaries
// they are written under are cut to fit too.
TEST(CliConvert, ALongSourceNameConvertsWheneverItsFinalNamesFit) {
    TempDir dir;
    // File names are commonly limited to 255 bytes. The longest final name has 241 + 9 = 250, so a
    // temporary that simply added more than five bytes to it would not fit.
    const std::string title(241, 'n');  // a 245-byte file name; "<title>_ind.html" is 250
    ASSERT_TRUE(WritePdf(dir.file(title + ".pdf"), 2));
    // Frame mode is chosen because it writes the "_ind.html" file, the longest of the final names.
    const CliResult r =
        RunCli(dir, {.args = {"--mode", "frame", "--format", "jpg", dir.file(title + ".pdf")}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        listFolder(dir.file(title)),
        (std::vector<std::string>{title + "-1.html", title + "-2.html", title + ".html",
                                  title + "001.jpg", title + "002.jpg", title + "_ind.html"}));
    EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
}

// The desktop's opener takes an argument that begins with "-" for an option: a job folder
// named "--help" reaches it as an absolute path.
TEST(CliConvert, OpenHandsTheOpenerAnAbsolutePath) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("bin"));
    const std::string opened = dir.file("opened.txt");
    // A script takes the opener's place and records its arguments. It writes to a ".part" file and
    // then renames it, so opened.txt is complete as soon as it exists. "$*" joins all the
    // arguments, so an extra one would show up in the comparison.
    ASSERT_TRUE(writeFile(dir.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$*\" > '" + opened +
                                                        ".part' && mv '" + opened + ".part' '" +
                                                        opened + "'\n"));
    ::chmod(dir.file("bin/xdg-open").c_str(), 0755);
    ASSERT_TRUE(WritePdf(dir.file("--help.pdf"), 1));
    // The script's folder goes in front of the usual PATH, so it is found first while the script
    // itself can still find mv.
    const char* path = std::getenv("PATH");
    // The "--" ends the options, so "--help.pdf" is read as a file. It is given relative to the
    // working folder, which leaves it to the program to make the path absolute.
    const CliResult r =
        RunCli(dir, {.args = {"--open", "--", "--help.pdf"},
                     .environment = {"PATH=" + dir.file("bin") + ":" + (path ? path : "")},
                     .workingFolder = dir.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The opener may still be running when the converter has ended, so the test waits for its
    // file. The ".part" name does not end in "opened.txt" and cannot end the wait early.
    ASSERT_TRUE(WaitForFileEndingWith(dir.path(), "opened.txt"));
    EXPECT_EQ(readFile(opened), dir.file("--help/"));
}

}  // namespace

}  // namespace vexo
