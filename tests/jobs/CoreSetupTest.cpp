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
#include "jobs/CoreSetup.h"
#include "jobs/ProgramFolders.h"

namespace vexo {

using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;
using vexo::testsupport::writeFile;

namespace {

TEST(CoreTables, EncodingNamesAndZoomResolutions) {
    const std::pair<int, const char*> encodings[] = {
        {0, "Latin1"},      {1, "Latin2"},        {2, "UTF-8"},       {3, "ASCII"},
        {4, "ISO-2022-CN"}, {7, "Big5"},          {10, "ISO-8859-9"}, {13, "Shift-JIS"},
        {14, "KSX1001"},    {17, "Windows-1255"}, {18, "Latin1"},     {-1, "Latin1"},
    };
    for (auto [index, name] : encodings) EXPECT_STREQ(TextEncodingName(index), name) << index;
    const std::pair<int, int> zooms[] = {{0, 200}, {1, 150}, {2, 100}, {3, 90},  {4, 80},
                                         {5, 70},  {6, 60},  {7, 50},  {8, 100}, {-1, 100}};
    for (auto [index, dpi] : zooms) EXPECT_EQ(ZoomResolution(index), dpi) << index;
}

TEST(CMapConfig, TheTwentyEightLinesWithTheProgramFolder) {
    const std::string f = "/opt/My App/";
    const std::string expected =
        "cidToUnicode\tAdobe-GB1\t" + f + "Unicode/Adobe-GB1.cidToUnicode\n" +
        "unicodeMap\tISO-2022-CN\t" + f + "Unicode/ISO-2022-CN.unicodeMap\n" +
        "unicodeMap\tEUC-CN\t\t" + f + "Unicode/EUC-CN.unicodeMap\n" + "unicodeMap\tGBK\t\t" + f +
        "Unicode/GBK.unicodeMap\n" + "cMapDir\t\tAdobe-GB1\t" + f + "Unicode/CMap\n" +
        "toUnicodeDir\t\t\t" + f + "Unicode/CMap\n" + "unicodeMap\tISO-8859-9\t" + f +
        "Unicode/ISO-8859-9.unicodeMap\n" + "nameToUnicode\t\t\t" + f +
        "Unicode/Thai.nameToUnicode\n" + "unicodeMap\tTIS-620\t\t" + f +
        "Unicode/TIS-620.unicodeMap\n" + "unicodeMap\tLatin2\t\t" + f +
        "Unicode/Latin2.unicodeMap\n" + "cidToUnicode\tAdobe-Korea1\t" + f +
        "Unicode/Adobe-Korea1.cidToUnicode\n" + "unicodeMap\tISO-2022-KR\t" + f +
        "Unicode/ISO-2022-KR.unicodeMap\n" + "cMapDir\t\tAdobe-Korea1\t" + f + "Unicode/CMap\n" +
        "cidToUnicode\tAdobe-CNS1\t" + f + "Unicode/Adobe-CNS1.cidToUnicode\n" +
        "unicodeMap\tBig5\t\t" + f + "Unicode/Big5.unicodeMap\n" + "unicodeMap\tBig5ascii\t" + f +
        "Unicode/Big5ascii.unicodeMap\n" + "cMapDir\t\tAdobe-CNS1\t" + f + "Unicode/CMap\n" +
        "cidToUnicode\tAdobe-Japan1\t" + f + "Unicode/Adobe-Japan1.cidToUnicode\n" +
        "unicodeMap\tISO-2022-JP\t" + f + "Unicode/ISO-2022-JP.unicodeMap\n" +
        "unicodeMap\tEUC-JP\t\t" + f + "Unicode/EUC-JP.unicodeMap\n" + "unicodeMap\tShift-JIS\t" +
        f + "Unicode/Shift-JIS.unicodeMap\n" + "cMapDir\t\tAdobe-Japan1\t" + f + "Unicode/CMap\n" +
        "unicodeMap\tISO-8859-8\t" + f + "Unicode/ISO-8859-8.unicodeMap\n" +
        "unicodeMap\tWindows-1255\t" + f + "Unicode/Windows-1255.unicodeMap\n" +
        "nameToUnicode\t\t\t" + f + "Unicode/Greek.nameToUnicode\n" + "unicodeMap\tISO-8859-7\t" +
        f + "Unicode/ISO-8859-7.unicodeMap\n" + "nameToUnicode\t\t\t" + f +
        "Unicode/Bulgarian.nameToUnicode\n" + "unicodeMap\tKOI8-R\t\t" + f +
        "Unicode/KOI8-R.unicodeMap\n";
    EXPECT_EQ(CMapConfigText(f), expected);
}

TEST(CMapConfig, RewrittenAtEveryStart) {
    TempDir dir;
    ProgramFolders folders;
    folders.programFolder = "/a/";
    folders.cmapConfigPath = dir.file("CMapConfig.ini");
    writeFile(folders.cmapConfigPath, std::string(10000, 'x'));
    ASSERT_TRUE(WriteCMapConfig(folders));
    EXPECT_EQ(readFile(folders.cmapConfigPath), CMapConfigText("/a/"));
    folders.cmapConfigPath = dir.file("file/CMapConfig.ini");
    writeFile(dir.file("file"), "x");
    EXPECT_FALSE(WriteCMapConfig(folders));
}

TEST(CoreSettings, ReplacesTheCoreSettingsForOneFileAndPutsThemBack) {
    std::string programFolder = vexo::testsupport::programFolder();
    InstallDefaultCoreSettings(programFolder);
    GlobalParams* between = globalParams.get();
    EXPECT_FALSE(CoreSettings::skipTextDrawing());
    {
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
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return false; }
    void drawChar(GfxState*, double, double, double, double, double, double, CharCode, int,
                  const Unicode* u, int uLen) override {
        for (int i = 0; i < uLen; ++i) appendEncoded(text, u[i], currentTextEncodingMap());
    }
    std::string text;
};

// A page showing the glyphs of a Type 3 font whose names give their Unicode values.
std::string writeGlyphNamePdf(const TempDir& dir, const std::vector<std::string>& glyphNames) {
    PdfWriter pdf;
    std::vector<vexo::testsupport::Type3Glyph> glyphs;
    std::string codes;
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
    CoreSettings settings(programFolder, encoding);
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    EncodedTextRecorder recorder;
    doc.displayPage(&recorder, 1, 72, 72, 0, false, true, false);
    return recorder.text;
}

TEST(CoreSettings, TextEncodingsUseTheMapsBesideTheProgram) {
    TempDir dir;
    std::string programFolder = vexo::testsupport::programFolder();
    ASSERT_EQ(LanguageDataFolder(programFolder), programFolder + "Unicode");
    std::string pdf = writeGlyphNamePdf(dir, {"lslash", "afii10017", "alpha", "uni65E5"});
    struct Case {
        const char* encoding;
        std::string bytes;  // ł, Cyrillic A, Greek alpha, 日; missing ones are dropped
    };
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
    std::string programFolder = dir.path() + "my program/";
    ::mkdir(programFolder.c_str(), 0700);
    ::mkdir((programFolder + "Unicode").c_str(), 0700);
    ::mkdir((programFolder + "Unicode/unicodeMap").c_str(), 0700);
    // A Latin2 map of our own that writes "A" as "Z".
    writeFile(programFolder + "Unicode/unicodeMap/Latin2", "0041 5a\n");
    std::string pdf = writeGlyphNamePdf(dir, {"A", "lslash"});
    EXPECT_EQ(encodedText(pdf, programFolder, "Latin2"), "Z");
    // Without a Unicode folder the system's maps serve.
    EXPECT_EQ(LanguageDataFolder(dir.path()), "");
    EXPECT_EQ(encodedText(pdf, dir.path(), "Latin2"), "A\xB3");
}

}  // namespace

}  // namespace vexo
