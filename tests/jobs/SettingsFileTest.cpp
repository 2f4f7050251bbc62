// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "NumericLocale.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "jobs/setup/CMapConfig.h"
#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProfileFile.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/setup/ProgramStart.h"
#include "jobs/setup/SettingsFile.h"

namespace vexo {

using vexo::testsupport::fileExists;
using vexo::testsupport::listFolder;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;
using vexo::testsupport::writeFile;

namespace {

// Tests the settings from the text of an INI file up to the start of a program. The ProfileFile
// cases work on text in memory. The fixture's tests point HOME and XDG_CONFIG_HOME into a
// temporary folder, set up the program folders there, and then save and load options through real
// files. The variables must be set before the folders are set up, since the paths come from them.
// Loading falls back to defaults when the file cannot be used, while saving reports failure and
// leaves what is there alone.
struct ReadCase {
    const char* text;
    const char* section;
    const char* key;
    int expected;  // intValue with default 7
};

TEST(ProfileFile, ReadsNumbersWithThePlatformRules) {
    const ReadCase cases[] = {
        {"[General]\nJpgQuality=85\n", "General", "JpgQuality", 85},
        {"[general]\r\njpgquality = 85\r\n", "GENERAL", "JPGQUALITY", 85},  // case, CR LF
        {"[General]\nJpgQuality=42abc\n", "General", "JpgQuality", 42},     // leading integer
        {"[General]\nJpgQuality=abc\n", "General", "JpgQuality", 0},        // no digits
        {"[General]\nJpgQuality=\n", "General", "JpgQuality", 0},
        {"[General]\nJpgQuality=-3\n", "General", "JpgQuality", -3},
        {"[General]\nJpgQuality=4294967295\n", "General", "JpgQuality", -1},  // wraps to 32 bits
        {"[Other]\nJpgQuality=85\n", "General", "JpgQuality", 7},             // other section
        {"[General]\nOther=1\n[X]\nJpgQuality=85\n", "General", "JpgQuality", 7},
        {"[General]\n;JpgQuality=85\n", "General", "JpgQuality", 7},  // comment
        {"JpgQuality=85\n", "General", "JpgQuality", 7},              // before any section
        {"[General]\nJpgQuality=1\nJpgQuality=2\n", "General", "JpgQuality", 1},  // first counts
        {"\x01\xff\x00garbage=[\n[[]]\n=\n", "General", "JpgQuality", 7},
    };
    for (const ReadCase& c : cases) {
        ProfileFile file = ProfileFile::FromText(c.text);
        // The default 7 tells a missing key from one without a number: a key that is not found
        // gives 7, while "JpgQuality=abc" is found and gives 0.
        EXPECT_EQ(file.intValue(c.section, c.key, 7), c.expected) << c.text;
    }
}

TEST(ProfileFile, EditsKeepOtherLinesInPlace) {
    ProfileFile file = ProfileFile::FromText(
        "; comment\r\n[Look]\r\nTheme=2\r\n[GENERAL]\r\njpgquality=5\r\n\r\n[Tail]\r\nA=1\r\n");
    // The key is found whatever its case, and only its value changes: the line keeps the spelling
    // "jpgquality" and the section stays "[GENERAL]".
    file.setValue("General", "JpgQuality", "90");
    // A new key goes after the last key of its section and before the blank line, so the gap in
    // front of [Tail] remains.
    file.setValue("General", "PageZoom", "3");
    // The value ends at the line break, so it cannot bring in a line of its own. The missing
    // section is added at the end of the text.
    file.setValue("New", "Key", "v\nInjected=1");
    EXPECT_EQ(file.text(),
              "; comment\n[Look]\nTheme=2\n[GENERAL]\njpgquality=90\nPageZoom=3\n\n[Tail]\nA=1\n"
              "[New]\nKey=v\n");
}

TEST(ProfileFile, StringValuesAreCutWithoutSplittingCharacters) {
    ProfileFile file = ProfileFile::FromText("[G]\nA=  \"quoted value\"  \nB=abc\xC3\xA9xyz\n");
    // Blanks around the value are dropped first, then the pair of quotes.
    EXPECT_EQ(file.stringValue("G", "A", "", 100), "quoted value");
    // The limit counts bytes: "abc" takes 3 and the next character 2, so 5 are needed. With 4 the
    // whole character is left out instead of half of it being kept.
    EXPECT_EQ(file.stringValue("G", "B", "", 4), "abc");  // the two-byte é does not fit
    EXPECT_EQ(file.stringValue("G", "B", "", 5), "abc\xC3\xA9");
    // The default is cut to the limit as well.
    EXPECT_EQ(file.stringValue("G", "Missing", "dflt", 2), "df");
}

class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFileTest() {
        // Both variables must be in place before SetUpProgramFolders runs. Only "home" is made by
        // hand; the config folder is left for the setup to create.
        environment.set("XDG_CONFIG_HOME", (dir.path() + "config").c_str());
        environment.set("HOME", (dir.path() + "home").c_str());
        ::mkdir((dir.path() + "home").c_str(), 0700);
        folders = SetUpProgramFolders();
    }

    // The order of the members matters: they are destroyed in reverse, so the old environment is
    // back before the temporary folder object goes.
    TempDir dir;
    jobstest::ScopedEnvironment environment;
    ProgramFolders folders;
};

TEST_F(SettingsFileTest, FoldersAreSetUpBelowTheConfigFolder) {
    EXPECT_EQ(folders.dataFolder, dir.path() + "config/VexoPDF/Vexo PDF to Html/");
    EXPECT_EQ(folders.settingsPath, folders.dataFolder + "Settings.ini");
    EXPECT_EQ(folders.cmapConfigPath, folders.dataFolder + "CMapConfig.ini");
    EXPECT_TRUE(fileExists(folders.dataFolder));
    ASSERT_FALSE(folders.programFolder.empty());
    EXPECT_EQ(folders.programFolder.back(), '/');
    // The program folder is found from the running executable, here the test program itself, so
    // its file must be in that folder.
    EXPECT_TRUE(fileExists(folders.programFolder + "jobs_tests"));
}

TEST(ProgramFolders, AnInstalledProgramFindsItsDataBelowThePrefix) {
    TempDir dir;
    // mkdir makes one level at a time, so each parent stands before its children in the list.
    for (const char* folder :
         {"usr/", "usr/bin/", "usr/share/", "usr/share/vexo-pdf-to-html/", "build/", "build/bin/",
          "tools/", "tools/share/", "tools/share/vexo-pdf-to-html/", "opt/", "opt/bin/"})
        ::mkdir(dir.file(folder).c_str(), 0700);
    struct Case {
        std::string executableFolder;
        std::string programFolder;
    };
    const Case cases[] = {
        {dir.file("usr/bin/"), dir.file("usr/share/vexo-pdf-to-html/")},
        {dir.file("build/bin/"), dir.file("build/bin/")},  // a build tree: data beside it
        {dir.file("opt/bin/"), dir.file("opt/bin/")},      // installed without its data
        {dir.file("tools/"), dir.file("tools/")},          // not a bin folder
        {"./", "./"},
    };
    // The share folder is used only when the executable is in a folder named bin and the data
    // folder exists beside it: "usr/bin/" leads to "usr/share/vexo-pdf-to-html/". "tools/" has
    // such a share folder below it, but is not a bin folder and so keeps its own path.
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderFor(c.executableFolder), c.programFolder) << c.executableFolder;
}

TEST_F(SettingsFileTest, DefaultsWithoutAFile) {
    ConversionOptions options = LoadConversionOptions(folders);
    ConversionOptions defaults;
    EXPECT_EQ(options.outputPathChoice, 0);
    EXPECT_EQ(options.openResult, 1);
    EXPECT_EQ(options.jpgQuality, 70);
    EXPECT_EQ(options.jpgGray, 0);
    EXPECT_EQ(options.imageFormat, 2);
    EXPECT_EQ(options.conversionMode, 1);
    EXPECT_EQ(options.pageZoom, 2);
    EXPECT_EQ(options.textEncoding, 0);
    EXPECT_EQ(options.savePath, dir.path() + "home/");  // no Documents folder: home

    ::mkdir((dir.path() + "home/Documents").c_str(), 0700);
    // The save path is looked up at each load, so a Documents folder made in the meantime is found
    // without setting up the folders again.
    EXPECT_EQ(LoadConversionOptions(folders).savePath, dir.path() + "home/Documents/");

    ::mkdir((dir.path() + "home/Docs").c_str(), 0700);
    // An entry in user-dirs.dirs wins over the existing Documents folder, and $HOME in it is
    // replaced by the home folder of the test.
    writeFile(dir.path() + "config/user-dirs.dirs", "# xdg\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(LoadConversionOptions(folders).savePath, dir.path() + "home/Docs/");
}

TEST_F(SettingsFileTest, SavedFileHoldsAllKeysInOrderAndReadsBack) {
    ConversionOptions options;
    // Each value here differs from its default, so a key that was not saved or not read would show
    // up when the options are loaded again.
    options.outputPathChoice = 1;
    options.savePath = "/srv/out put/";
    options.openResult = 0;
    options.jpgQuality = 300;  // out of range: kept as it is
    options.jpgGray = 1;
    options.imageFormat = -4;
    options.conversionMode = 9;
    options.pageZoom = 7;
    options.textEncoding = 17;
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    // The whole text is compared, which fixes the order of the keys as well as their values. The
    // order is that of the file and not of the assignments above.
    EXPECT_EQ(readFile(folders.settingsPath),
              "[General]\nConversionMode=9\nOutputPath=1\nOpenResult=0\nJpgQuality=300\n"
              "JpgGray=1\nImageFormat=-4\nPageZoom=7\nTextEncoding=17\nSavePath=/srv/out put/\n");
    ConversionOptions back = LoadConversionOptions(folders);
    EXPECT_EQ(back.outputPathChoice, 1);
    EXPECT_EQ(back.savePath, "/srv/out put/");
    EXPECT_EQ(back.openResult, 0);
    EXPECT_EQ(back.jpgQuality, 300);
    EXPECT_EQ(back.jpgGray, 1);
    EXPECT_EQ(back.imageFormat, -4);
    EXPECT_EQ(back.conversionMode, 9);
    EXPECT_EQ(back.pageZoom, 7);
    EXPECT_EQ(back.textEncoding, 17);
    // Only the settings file is left in the folder: no temporary file.
    EXPECT_EQ(listFolder(folders.dataFolder), std::vector<std::string>{"Settings.ini"});
}

// The desktop program runs in the user's locale: the numbers in the file do not follow it.
TEST_F(SettingsFileTest, NumbersIgnoreTheLocale) {
    ConversionOptions options;
    // Seven digits are enough for a locale with digit grouping to put separators into the number.
    options.jpgQuality = 1234567;
    options.pageZoom = -42;
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    // The reference text is saved before the locale changes; the second save below must produce
    // the same bytes.
    const std::string inC = readFile(folders.settingsPath);
    testsupport::ScopedCommaLocale locale;
    // Without an active comma locale the comparison would prove nothing, so the test stops here
    // with the reason.
    ASSERT_TRUE(locale.active()) << locale.problem();
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    EXPECT_EQ(readFile(folders.settingsPath), inC);
    EXPECT_NE(inC.find("JpgQuality=1234567\nJpgGray=0\nImageFormat=2\nPageZoom=-42\n"),
              std::string::npos);
    // Loading happens while the locale is still active, so reading is covered too.
    EXPECT_EQ(LoadConversionOptions(folders).jpgQuality, 1234567);
}

TEST_F(SettingsFileTest, SavingKeepsOtherSectionsAndKeyPlaces) {
    writeFile(folders.settingsPath,
              "[Window]\r\nLeft=10\r\n[General]\r\nPageZoom=0\r\nCustom=x\r\n[Tail]\r\nB=2\r\n");
    ConversionOptions options;
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    // PageZoom changes in its old place and Custom stays. The keys that were missing follow at the
    // end of [General], in saving order and before [Tail]. The empty save path is still written,
    // as "SavePath=".
    EXPECT_EQ(readFile(folders.settingsPath),
              "[Window]\nLeft=10\n[General]\nPageZoom=2\nCustom=x\nConversionMode=1\n"
              "OutputPath=0\nOpenResult=1\nJpgQuality=70\nJpgGray=0\nImageFormat=2\n"
              "TextEncoding=0\nSavePath=\n[Tail]\nB=2\n");
}

// The look and the pixel density came after the nine original keys: a file without them
// reads as the defaults and is saved as it was until one of them is changed; once there,
// they stay.
TEST_F(SettingsFileTest, LookAndDensityKeysOnlyOnceChosen) {
    const std::string original =
        "[General]\nConversionMode=1\nOutputPath=0\nOpenResult=1\nJpgQuality=70\nJpgGray=0\n"
        "ImageFormat=2\nPageZoom=2\nTextEncoding=0\nSavePath=/srv/out/\n";
    writeFile(folders.settingsPath, original);
    ConversionOptions options = LoadConversionOptions(folders);
    EXPECT_EQ(options.exactLook, 0);
    EXPECT_EQ(options.pixelDensity, 1);
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    // Loading and saving unchanged options must give back the same bytes, with neither of the two
    // newer keys added.
    EXPECT_EQ(readFile(folders.settingsPath), original);

    options.exactLook = 1;
    options.pixelDensity = 2;
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    EXPECT_EQ(readFile(folders.settingsPath), original + "ExactLook=1\nPixelDensity=2\n");
    const ConversionOptions back = LoadConversionOptions(folders);
    EXPECT_EQ(back.exactLook, 1);
    EXPECT_EQ(back.pixelDensity, 2);

    options.exactLook = 0;
    options.pixelDensity = 1;
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    // Both values are the defaults again, but the keys are in the file by now, so they are updated
    // and not removed.
    EXPECT_EQ(readFile(folders.settingsPath), original + "ExactLook=0\nPixelDensity=1\n");

    // Values outside the choices are kept as read, like every other key's.
    writeFile(folders.settingsPath, "[General]\nexactlook=7\nPixelDensity=-3\n");
    options = LoadConversionOptions(folders);
    EXPECT_EQ(options.exactLook, 7);
    EXPECT_EQ(options.pixelDensity, -3);
}

TEST_F(SettingsFileTest, LongSavePathReadsBackCut) {
    ConversionOptions options;
    // The path is 2000 bytes long, a slash and 1999 letters, and loading gives back its first
    // 1023. All letters are single bytes, so the cut falls between characters.
    options.savePath = "/" + std::string(1999, 'p');
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    EXPECT_EQ(LoadConversionOptions(folders).savePath, options.savePath.substr(0, 1023));
}

TEST_F(SettingsFileTest, GarbageFileGivesDefaultsAndIsKeptBySaving) {
    const char raw[] = "\x00\xff\x10junk\n[General\nJpgQuality\n";
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. One is subtracted for the terminator that the literal adds.
    const std::string garbage(raw, sizeof raw - 1);
    writeFile(folders.settingsPath, garbage);
    EXPECT_EQ(LoadConversionOptions(folders).jpgQuality, 70);
    ASSERT_TRUE(SaveConversionOptions(ConversionOptions{}, folders));
    std::string saved = readFile(folders.settingsPath);
    // The unreadable lines stay at the front and the settings are added after them. "[General"
    // without its closing bracket does not count as the section.
    EXPECT_EQ(saved.substr(0, garbage.size()), garbage);
    EXPECT_EQ(LoadConversionOptions(folders).jpgQuality, 70);
}

TEST_F(SettingsFileTest, UnwritablePlaceFailsWithoutHarm) {
    writeFile(dir.path() + "plain", "x");
    ProgramFolders broken = folders;
    // The parent of this path is a regular file, so the settings can be neither read nor created
    // there.
    broken.settingsPath = dir.path() + "plain/Settings.ini";
    EXPECT_FALSE(SaveConversionOptions(ConversionOptions{}, broken));
    EXPECT_EQ(LoadConversionOptions(broken).imageFormat, 2);
    EXPECT_EQ(readFile(dir.path() + "plain"), "x");
}

TEST_F(SettingsFileTest, DataFolderThatCannotBeMadeStillGivesPaths) {
    writeFile(dir.path() + "file", "x");
    // The fixture has already set this variable. The environment keeps both earlier values and
    // restores them last to first, so the one from before the test wins.
    environment.set("XDG_CONFIG_HOME", (dir.path() + "file").c_str());
    ProgramFolders blocked = SetUpProgramFolders();
    // Setting up the folders still returns full paths when the folder cannot be made. The failure
    // shows only when saving, while loading gives the defaults.
    EXPECT_EQ(blocked.settingsPath, dir.path() + "file/VexoPDF/Vexo PDF to Html/Settings.ini");
    EXPECT_EQ(LoadConversionOptions(blocked).pageZoom, 2);
    EXPECT_FALSE(SaveConversionOptions(ConversionOptions{}, blocked));
}

// A settings file that is no regular file of a sensible size is neither read (a FIFO would
// hang, /dev/zero would read until memory runs out) nor replaced: one note, the defaults.
TEST_F(SettingsFileTest, OnlyARegularFileOfSensibleSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> plant;
        const char* problem;
    };
    // The file holds a valid JpgQuality=5 and then a megabyte of comment, so it is over the limit
    // by the length of its first lines. A loader that read it anyway would return 5 and not 70.
    const std::string big = "[General]\nJpgQuality=5\n" + std::string(1024 * 1024, ';');
    const Case cases[] = {
        {"folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, "is not a regular file"},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is not a regular file"},
        {"link to /dev/zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
         "is not a regular file"},
        {"over 1 MB", [&](const std::string& p) { writeFile(p, big); }, "is larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed because the last round may have left a folder. For a link it
        // removes the link and not its target, and a missing path is no error.
        std::filesystem::remove_all(folders.settingsPath);
        c.plant(folders.settingsPath);
        std::string note;
        EXPECT_EQ(LoadConversionOptions(folders, &note).jpgQuality, 70);
        EXPECT_EQ(note, "The settings file '" + folders.settingsPath + "' " + c.problem +
                            "; the default settings are used.");
        EXPECT_FALSE(SaveConversionOptions(ConversionOptions{}, folders));
        // Listing the folder shows that the failed save left no temporary file beside the planted
        // entry.
        EXPECT_EQ(listFolder(folders.dataFolder), std::vector<std::string>{"Settings.ini"});
    }
    // The oversized file was planted last, so it is still there and must have survived the failed
    // save unchanged.
    EXPECT_EQ(readFile(folders.settingsPath), big);

    std::filesystem::remove_all(folders.settingsPath);
    // The stale text shows that loading clears the note itself when there is nothing to report.
    std::string note = "stale";
    LoadConversionOptions(folders, &note);
    EXPECT_EQ(note, "");  // no file at all is the first start, not a problem
}

// Dotfile managers link the settings file into a repository: saving writes the linked file
// and keeps the link.
TEST_F(SettingsFileTest, ALinkedFileIsWrittenThrough) {
    ::mkdir((dir.path() + "dotfiles").c_str(), 0700);
    const std::string real = dir.path() + "dotfiles/Settings.ini";
    writeFile(real, "[General]\nJpgQuality=33\n");
    // A relative link is resolved from the folder it is in. Three steps up from
    // "config/VexoPDF/Vexo PDF to Html/" lead to the temporary folder, where "dotfiles" is.
    ASSERT_EQ(::symlink("../../../dotfiles/Settings.ini", folders.settingsPath.c_str()), 0);
    EXPECT_EQ(LoadConversionOptions(folders).jpgQuality, 33);

    ConversionOptions options;
    options.jpgQuality = 44;
    ASSERT_TRUE(SaveConversionOptions(options, folders));
    struct stat info;
    // lstat looks at the entry itself; stat would follow the link and report the regular file
    // behind it.
    ASSERT_EQ(::lstat(folders.settingsPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(LoadConversionOptions(folders).jpgQuality, 44);
    EXPECT_NE(readFile(real).find("JpgQuality=44"), std::string::npos);
    // Any temporary file used for the save must be gone from the target's folder as well.
    EXPECT_EQ(listFolder(dir.path() + "dotfiles"), std::vector<std::string>{"Settings.ini"});
}

// Each program starts the same way: folders, options (with a note when the file cannot be
// used), and "CMapConfig.ini" written afresh beside the settings.
TEST_F(SettingsFileTest, ProgramStartWritesTheCoreConfiguration) {
    writeFile(folders.cmapConfigPath, "stale");
    ::mkdir(folders.settingsPath.c_str(), 0700);
    // StartProgram takes no folders but finds them through the environment set by the fixture, so
    // it arrives at the same paths. The folder at the settings path makes the options fall back to
    // defaults.
    const ProgramStart start = StartProgram();
    EXPECT_EQ(start.folders.settingsPath, folders.settingsPath);
    EXPECT_EQ(readFile(folders.cmapConfigPath), CMapConfigText(start.folders.programFolder));
    EXPECT_EQ(start.options.imageFormat, 2);
    // Exactly one note is expected, and the assertion also protects the access to notes[0] below.
    ASSERT_EQ(start.notes.size(), 1u);
    EXPECT_NE(start.notes[0].find("is not a regular file"), std::string::npos);
}

}  // namespace

}  // namespace vexo
