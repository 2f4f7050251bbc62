// SPDX-License-Identifier: GPL-3.0-or-later
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <goo/GooString.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "engine/TextEncoding.h"
#include "jobs/setup/CoreSetup.h"
#include "jobs/setup/ProgramFolders.h"

namespace vexo {

using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;
using vexo::testsupport::writeFile;

namespace {

// These tests cover what must be in place before the PDF core can convert a file: lookup tables
// reached by index, the configuration text naming the character maps, and the scoped swap of the
// core's settings. CoreSettings works on the process-wide globalParams, so the tests watch that
// pointer before, inside and after a scope. For the encodings, writeGlyphNamePdf builds a small
// PDF, encodedText shows its page under a CoreSettings object, and EncodedTextRecorder gathers the
// resulting bytes. The settings object must exist before the document is opened and outlive the
// drawing, because the recorder asks for the current encoding map at each character.
TEST(CoreTables, EncodingNamesAndZoomResolutions) {
    // The last two pairs hold the fallback: 18, just past Windows-1255 at 17, and -1 both give
    // Latin1, the same name as index 0.
    const std::pair<int, const char*> encodings[] = {
        {0, "Latin1"},      {1, "Latin2"},        {2, "UTF-8"},       {3, "ASCII"},
        {4, "ISO-2022-CN"}, {7, "Big5"},          {10, "ISO-8859-9"}, {13, "Shift-JIS"},
        {14, "KSX1001"},    {17, "Windows-1255"}, {18, "Latin1"},     {-1, "Latin1"},
    };
    for (auto [index, name] : encodings) EXPECT_STREQ(TextEncodingName(index), name) << index;
    // Here the fallback for 8 and -1 is 100, which is the value of index 2 and not that of index
    // 0.
    const std::pair<int, int> zooms[] = {{0, 200}, {1, 150}, {2, 100}, {3, 90},  {4, 80},
                                         {5, 70},  {6, 60},  {7, 50},  {8, 100}, {-1, 100}};
    for (auto [index, dpi] : zooms) EXPECT_EQ(ZoomResolution(index), dpi) << index;
}

TEST(CMapConfig, TheTwentyEightLinesWithTheProgramFolder) {
    // The blank in the folder name shows that paths go into the text unquoted, and its final slash
    // is needed because "Unicode/" is appended directly.
    const std::string f = "/opt/My App/";
    // The comparison is exact, so line order and tabs count too. Names shorter than eight
    // characters, such as GBK or cMapDir, are followed by two tabs and longer ones by one, while
    // nameToUnicode and toUnicodeDir lines have no middle name and use three tabs.
    const std::string expected =
        "cidToUnicode\tAdobe-GB1\t" + f + "Unicode/cidToUnicode/Adobe-GB1\n" +
        "unicodeMap\tISO-2022-CN\t" + f + "Unicode/unicodeMap/ISO-2022-CN\n" +
        "unicodeMap\tEUC-CN\t\t" + f + "Unicode/unicodeMap/EUC-CN\n" + "unicodeMap\tGBK\t\t" + f +
        "Unicode/unicodeMap/GBK\n" + "cMapDir\t\tAdobe-GB1\t" + f + "Unicode/cMap/Adobe-GB1\n" +
        "toUnicodeDir\t\t\t" + f + "Unicode/cMap/Adobe-GB1\n" + "unicodeMap\tISO-8859-9\t" + f +
        "Unicode/unicodeMap/ISO-8859-9\n" + "nameToUnicode\t\t\t" + f +
        "Unicode/nameToUnicode/Thai\n" + "unicodeMap\tTIS-620\t\t" + f +
        "Unicode/unicodeMap/TIS-620\n" + "unicodeMap\tLatin2\t\t" + f +
        "Unicode/unicodeMap/Latin2\n" + "cidToUnicode\tAdobe-Korea1\t" + f +
        "Unicode/cidToUnicode/Adobe-Korea1\n" + "unicodeMap\tISO-2022-KR\t" + f +
        "Unicode/unicodeMap/ISO-2022-KR\n" + "cMapDir\t\tAdobe-Korea1\t" + f +
        "Unicode/cMap/Adobe-Korea1\n" + "cidToUnicode\tAdobe-CNS1\t" + f +
        "Unicode/cidToUnicode/Adobe-CNS1\n" + "unicodeMap\tBig5\t\t" + f +
        "Unicode/unicodeMap/Big5\n" + "unicodeMap\tBig5ascii\t" + f +
        "Unicode/unicodeMap/Big5ascii\n" + "cMapDir\t\tAdobe-CNS1\t" + f +
        "Unicode/cMap/Adobe-CNS1\n" + "cidToUnicode\tAdobe-Japan1\t" + f +
        "Unicode/cidToUnicode/Adobe-Japan1\n" + "unicodeMap\tISO-2022-JP\t" + f +
        "Unicode/unicodeMap/ISO-2022-JP\n" + "unicodeMap\tEUC-JP\t\t" + f +
        "Unicode/unicodeMap/EUC-JP\n" + "unicodeMap\tShift-JIS\t" + f +
        "Unicode/unicodeMap/Shift-JIS\n" + "cMapDir\t\tAdobe-Japan1\t" + f +
        "Unicode/cMap/Adobe-Japan1\n" + "unicodeMap\tISO-8859-8\t" + f +
        "Unicode/unicodeMap/ISO-8859-8\n" + "unicodeMap\tWindows-1255\t" + f +
        "Unicode/unicodeMap/Windows-1255\n" + "nameToUnicode\t\t\t" + f +
        "Unicode/nameToUnicode/Greek\n" + "unicodeMap\tISO-8859-7\t" + f +
        "Unicode/unicodeMap/ISO-8859-7\n" + "nameToUnicode\t\t\t" + f +
        "Unicode/nameToUnicode/Bulgarian\n" + "unicodeMap\tKOI8-R\t\t" + f +
        "Unicode/unicodeMap/KOI8-R\n";
    EXPECT_EQ(CMapConfigText(f), expected);
}

// Every line names a map that the build's "Unicode" folder really holds: a folder for the
// CMap lines, a file for the others.
TEST(CMapConfig, EveryPathItNamesExistsInTheShippedFolder) {
    const std::string folder = vexo::testsupport::programFolder();
    const std::string text = CMapConfigText(folder);
    int lines = 0;
    // The walk relies on each line, the last one included, ending in a newline, since start moves
    // to the character after it.
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Taking the text before the first tab and after the last one makes the varying runs of
        // tabs between the columns irrelevant.
        const std::string keyword = line.substr(0, line.find('\t'));
        const std::string path = line.substr(line.rfind('\t') + 1);
        SCOPED_TRACE(line);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        ASSERT_EQ(path.rfind(folder + "Unicode/", 0), 0u);
        struct stat info;
        // This has to stop the test on failure, because info is read next and would hold nothing
        // useful.
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        const bool folderExpected = keyword == "cMapDir" || keyword == "toUnicodeDir";
        EXPECT_EQ(S_ISDIR(info.st_mode), folderExpected);
        // For this keyword an existing folder is not enough: the Adobe-GB1-UCS2 map must be inside
        // it.
        if (keyword == "toUnicodeDir") {
            EXPECT_EQ(::stat((path + "/Adobe-GB1-UCS2").c_str(), &info), 0);
        }
    }
    EXPECT_EQ(lines, 28);
}

TEST(CMapConfig, RewrittenAtEveryStart) {
    TempDir dir;
    ProgramFolders folders;
    folders.programFolder = "/a/";
    folders.cmapConfigPath = dir.file("CMapConfig.ini");
    // The old content is far longer than the new text, so a write that did not truncate the file
    // would leave a tail of x characters and fail the comparison.
    writeFile(folders.cmapConfigPath, std::string(10000, 'x'));
    ASSERT_TRUE(WriteCMapConfig(folders));
    EXPECT_EQ(readFile(folders.cmapConfigPath), CMapConfigText("/a/"));
    // The parent of this path is made a regular file, so the configuration cannot be created there
    // and the call must report false.
    folders.cmapConfigPath = dir.file("file/CMapConfig.ini");
    writeFile(dir.file("file"), "x");
    EXPECT_FALSE(WriteCMapConfig(folders));
}

TEST(CoreSettings, ReplacesTheCoreSettingsForOneFileAndPutsThemBack) {
    std::string programFolder = vexo::testsupport::programFolder();
    InstallDefaultCoreSettings(programFolder);
    // The raw pointer is kept for its address: after the scope the very same object must be back,
    // not another one with equal values.
    GlobalParams* between = globalParams.get();
    EXPECT_FALSE(CoreSettings::skipTextDrawing());
    {
        // The inner scope matters, because the destructor of settings does the putting back that
        // is checked after the brace.
        CoreSettings settings(programFolder, "UTF-8");
        EXPECT_EQ(settings.dataFolder(), programFolder + "Unicode");
        ASSERT_TRUE(globalParams);
        EXPECT_NE(globalParams.get(), between);
        EXPECT_EQ(globalParams->getTextEncodingName(), "UTF-8");
        EXPECT_TRUE(globalParams->getErrQuiet());
        EXPECT_TRUE(CoreSettings::skipTextDrawing());
    }
    EXPECT_EQ(globalParams.get(), between);
    EXPECT_EQ(globalParams->getTextEncodingName(), "Latin1");
    EXPECT_FALSE(CoreSettings::skipTextDrawing());
    {
        CoreSettings settings(programFolder, nullptr);  // batch runs keep the default
        EXPECT_EQ(globalParams->getTextEncodingName(), "Latin1");
    }
    // With no earlier object to restore, the destructor must still leave usable settings behind,
    // and the Latin2 of the ended scope must not linger in them.
    globalParams.reset();
    { CoreSettings settings(programFolder, "Latin2"); }
    ASSERT_TRUE(globalParams);  // a default object is put in place
    EXPECT_EQ(globalParams->getTextEncodingName(), "Latin1");
    EXPECT_TRUE(globalParams->getErrQuiet());  // the core never prints its messages
}

// Collects the text of the pages shown, encoded with the core's current text encoding.
class EncodedTextRecorder : public OutputDev {
  public:
    bool upsideDown() override { return true; }
    // Together with interpretType3Chars returning false, this makes the core hand over Type 3
    // glyphs one by one through drawChar. Otherwise it would run their drawing procedures and the
    // recorder would get no text for them.
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return false; }
    void drawChar(GfxState*, double, double, double, double, double, double, CharCode, int,
                  const Unicode* u, int uLen) override {
        // A glyph may stand for several characters or none, so uLen decides how many are appended.
        for (int i = 0; i < uLen; ++i) appendEncoded(text, u[i], currentTextEncodingMap());
    }
    std::string text;
};

// A page showing the glyphs of a Type 3 font whose names give their Unicode values.
std::string writeGlyphNamePdf(const TempDir& dir, const std::vector<std::string>& glyphNames) {
    PdfWriter pdf;
    std::vector<vexo::testsupport::Type3Glyph> glyphs;
    std::string codes;
    // Codes are given out from 65 upwards whatever the names are: "lslash" in first place is shown
    // by the byte for A. The text read back therefore has to come from the glyph name and not from
    // the code.
    for (std::size_t i = 0; i < glyphNames.size(); ++i) {
        glyphs.push_back({static_cast<int>(65 + i), glyphNames[i], 500});
        codes += static_cast<char>(65 + i);
    }
    std::string font = pdf.addType3Font(glyphs);
    pdf.addPage("BT /" + font + " 12 Tf 72 700 Td " + pdfShow(codes) + " ET");
    std::string path = dir.file("glyphs.pdf");
    pdf.writeTo(path);
    return path;
}

std::string encodedText(const std::string& pdfPath, const std::string& programFolder,
                        const char* encoding) {
    // Declared first, settings is destroyed last, after the recorder and the document that depend
    // on it.
    CoreSettings settings(programFolder, encoding);
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    EncodedTextRecorder recorder;
    doc.displayPage(&recorder, 1, 72, 72, 0, false, true, false);
    return recorder.text;
}

TEST(CoreSettings, TextEncodingsUseTheMapsBesideTheProgram) {
    TempDir dir;
    std::string programFolder = vexo::testsupport::programFolder();
    // This makes sure the maps under test are those beside the program, since with an empty result
    // the system's maps would be used.
    ASSERT_EQ(LanguageDataFolder(programFolder), programFolder + "Unicode");
    std::string pdf = writeGlyphNamePdf(dir, {"lslash", "afii10017", "alpha", "uni65E5"});
    struct Case {
        const char* encoding;
        std::string bytes;  // ł, Cyrillic A, Greek alpha, 日; missing ones are dropped
    };
    // Each row lists the bytes in glyph order. KOI8-R and ISO-8859-7 both give E1, but for
    // different letters: the Cyrillic A in one and alpha in the other. Big5 keeps two of the four
    // characters, A3 5C for alpha and A4 E9 for the last, while UTF-8 keeps all four.
    const Case cases[] = {
        {"Latin2", "\xB3"},
        {"KOI8-R", "\xE1"},
        {"ISO-8859-7", "\xE1"},
        {"EUC-JP", "\xA7\xA1\xA6\xC1\xC6\xFC"},
        {"Shift-JIS", "\x84\x40\x83\xBF\x93\xFA"},
        {"Big5", "\xA3\x5C\xA4\xE9"},
        {"UTF-8", "\xC5\x82\xD0\x90\xCE\xB1\xE6\x97\xA5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodedText(pdf, programFolder, c.encoding), c.bytes) << c.encoding;
}

TEST(CoreSettings, MapsComeFromTheProgramsUnicodeFolder) {
    TempDir dir;
    // mkdir creates one level at a time, so the folders are made from the outside in.
    std::string programFolder = dir.path() + "my program/";
    ::mkdir(programFolder.c_str(), 0700);
    ::mkdir((programFolder + "Unicode").c_str(), 0700);
    ::mkdir((programFolder + "Unicode/unicodeMap").c_str(), 0700);
    // A Latin2 map of our own that writes "A" as "Z".
    writeFile(programFolder + "Unicode/unicodeMap/Latin2", "0041 5a\n");
    // The replaced map has an entry for U+0041 only: "A" comes out as byte 5A, which is "Z", and
    // lslash is dropped. The system's Latin2 map would give "A" and B3, so the result tells which
    // map was used.
    std::string pdf = writeGlyphNamePdf(dir, {"A", "lslash"});
    EXPECT_EQ(encodedText(pdf, programFolder, "Latin2"), "Z");
    // Without a Unicode folder the system's maps serve.
    EXPECT_EQ(LanguageDataFolder(dir.path()), "");
    EXPECT_EQ(encodedText(pdf, dir.path(), "Latin2"), "A\xB3");
}

}  // namespace

}  // namespace vexo
