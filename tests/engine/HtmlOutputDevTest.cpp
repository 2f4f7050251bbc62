// SPDX-License-Identifier: GPL-3.0-or-later
// The device driven by the PDF core on small fixture files: the files of each layout,
// their exact markup, the page text, and output failures.
#include <GlobalParams.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "CoreTestSupport.h"
#include "NumericLocale.h"
#include "PdfWriter.h"
#include "TempDir.h"
#include "engine/HtmlOutputDev.h"
#include "engine/HtmlOutputNames.h"

namespace vexo {

namespace {

using enginetest::convertPdf;
using enginetest::CoreSettings;
using vexo::testsupport::listFolder;
using vexo::testsupport::PdfWriter;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;

// The text with each "\n" written as CR LF, as the device writes it.
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The texts of a page's lines, in order.
std::vector<std::string> lineTexts(const std::string& html) {
    // The start pattern stops before the class number, so lines of every class are found.
    const std::string start = "<nobr><span class=\"ft", end = "</span></nobr></DIV>";
    std::vector<std::string> texts;
    for (std::size_t at = html.find(start); at != std::string::npos; at = html.find(start, at)) {
        // Skips the rest of the class attribute: the text begins two characters after the position
        // of the closing quote and bracket. The search for the next line then goes on from the end
        // of this one.
        std::size_t text = html.find("\">", at) + 2;
        at = html.find(end, text);
        texts.push_back(html.substr(text, at - text));
    }
    return texts;
}

// Places the text at x 72 in size 12. The show argument is raw content stream code, so it may hold
// operators such as Tr or Tw. Those settings outlast ET and stay in force for the next call on the
// same page until they are set again.
std::string textAt(const std::string& font, int y, const std::string& show) {
    return "BT /" + font + " 12 Tf 72 " + std::to_string(y) + " Td " + show + " ET\n";
}

// Gives each test its own temporary folder with an "out" folder inside. The fixture PDF is saved
// beside "out", not in it, so a listing of the output folder shows only what the device wrote or
// the test planted there.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directory(outFolder()); }

    std::string outFolder() const { return dir.file("out"); }
    std::string prefix() const { return dir.file("out/doc"); }
    std::string out(const std::string& name) const { return readFile(dir.file("out/" + name)); }

    // Writes the fixture and returns its path.
    std::string save(const PdfWriter& pdf) {
        // The path is the same on each call, so a second save within a test replaces the first
        // fixture.
        std::string path = dir.file("in.pdf");
        EXPECT_TRUE(pdf.writeTo(path));
        return path;
    }

    // A document of `pages` pages, each with the line "Page N" in Helvetica 12.
    std::string numberedPages(int pages) {
        PdfWriter pdf;
        std::string font = pdf.addStandardFont("Helvetica");
        for (int n = 1; n <= pages; ++n)
            pdf.addPage(textAt(font, 700, "(Page " + std::to_string(n) + ") Tj"));
        return save(pdf);
    }

    TempDir dir;
    // Set up together with the fixture object, so the core's settings are in force before a test
    // body opens a PDF.
    CoreSettings core{"UTF-8"};
};

// Starts at page 3 to separate two numberings: page files and titles use the document's page
// numbers, image names count from the first converted page.
TEST_F(DeviceTest, FrameModeForPagesThreeToFive) {
    auto result = convertPdf(numberedPages(6), prefix(), HtmlOutputMode::Frame, 3, 5);
    ASSERT_TRUE(result.ready);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.pagesWritten, std::vector<int>({3, 4, 5}));
    // The pages refer to images, yet none is listed: the device writes only the markup.
    EXPECT_EQ(listFolder(outFolder()),
              std::vector<std::string>(
                  {"doc-3.html", "doc-4.html", "doc-5.html", "doc.html", "doc_ind.html"}));
    // The index is complete only when the device has finished.
    EXPECT_EQ(
        result.filesWritten,
        std::vector<std::string>({prefix() + ".html", prefix() + "-3.html", prefix() + "-4.html",
                                  prefix() + "-5.html", prefix() + "_ind.html"}));
    // The contents frame opens on the first converted page, doc-3.html, because doc-1.html does
    // not exist in this run.
    EXPECT_EQ(out("doc.html"),
              crlf("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"\n"
                   "\"http://www.w3.org/TR/html4/frameset.dtd\">\n"
                   "<HTML>\n<HEAD>\n<TITLE>Doc</TITLE>\n"
                   "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                   "<META name=\"generator\" content=\"Veltrane 0.40\">\n"
                   "</HEAD>\n<FRAMESET cols=\"100,*\">\n"
                   "<FRAME name=\"links\" src=\"doc_ind.html\">\n"
                   "<FRAME name=\"contents\" src=\"doc-3.html\">\n"
                   "</FRAMESET>\n</HTML>\n"));
    EXPECT_EQ(out("doc_ind.html"),
              crlf("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
                   "<HTML>\n<HEAD>\n<TITLE></TITLE>\n</HEAD>\n<BODY>\n"
                   "<A href=\"doc-3.html\" target=\"contents\" >Page 3</a><br>\n"
                   "<A href=\"doc-4.html\" target=\"contents\" >Page 4</a><br>\n"
                   "<A href=\"doc-5.html\" target=\"contents\" >Page 5</a><br>\n"
                   "</BODY>\n</HTML>\n"));
    // The line uses ft1, which differs from ft0 only in its letter spacing; both are listed on the
    // page. The font size of 12 appears as 10px.
    EXPECT_EQ(out("doc-3.html"),
              crlf("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                   "<HTML>\n<HEAD>\n<TITLE>Page 3</TITLE>\n\n"
                   "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                   "<DIV style=\"position:relative;width:612;height:792;\">\n"
                   "<STYLE type=\"text/css\">\n<!--\n"
                   "\t.ft0{virtical-align:top;font-size:10px;font-family:Helvetica;"
                   "color:#000000;letter-spacing:0.00000px;}\n"
                   "\t.ft1{virtical-align:top;font-size:10px;font-family:Helvetica;"
                   "color:#000000;letter-spacing:1.58450px;}\n"
                   "-->\n</STYLE>\n</HEAD>\n"
                   "<BODY bgcolor=\"#A0A0A0\" vlink=\"blue\" link=\"blue\">\n"
                   "<IMG width=\"612\" height=\"792\" src=\"doc001.png\" "
                   "alt=\"background image\">\n"
                   "<DIV style=\"position:absolute;top:83;left:72\"><nobr>"
                   "<span class=\"ft1\">Page 3</span></nobr></DIV>\n"
                   "</DIV>\n</BODY>\n</HTML>\n"));
    // The third page of the run: 5 - 3 + 1 = 3.
    EXPECT_NE(out("doc-5.html").find("src=\"doc003.png\""), std::string::npos);
}

TEST(ReferenceBaseName, PercentEncodedAsOnePathSegment) {
    // Only the part after the last slash is used. A percent sign is itself encoded, so "p%41q"
    // becomes "p%2541q"; left alone, a browser would decode it to "pAq" and look for another file.
    // Bytes above ASCII are encoded one by one, whatever encoding they are in.
    const std::pair<const char*, const char*> cases[] = {
        {"/out/report", "report"},
        {"/out/Plain-name_1.2~", "Plain-name_1.2~"},
        {"/out/R\xC3\xA9sum\xC3\xA9", "R%C3%A9sum%C3%A9"},
        {"/out/a#b", "a%23b"},
        {"/out/p%41q", "p%2541q"},
        {"/out/my doc?", "my%20doc%3F"},
        {"/out/a&b\"c<d>", "a%26b%22c%3Cd%3E"},
        {"/out/caf\xE9", "caf%E9"},  // a Latin-1 name: its byte as it is
        {"name", "name"},
    };
    for (const auto& [prefix, expected] : cases) EXPECT_EQ(referenceBaseName(prefix), expected);
}

TEST_F(DeviceTest, FileNamesInReferencesArePercentEncoded) {
    // The base name comes from the source file's name; every reference carries it encoded.
    std::string odd = dir.file("out/a#b \"c");
    ASSERT_TRUE(convertPdf(numberedPages(1), odd, HtmlOutputMode::Frame, 1, 1).ready);
    // On disk the file keeps its raw name, which is why it is opened by that name here, while the
    // links inside it are encoded.
    EXPECT_NE(out("a#b \"c.html").find("src=\"a%23b%20%22c_ind.html\""), std::string::npos);
    EXPECT_NE(out("a#b \"c.html").find("src=\"a%23b%20%22c-1.html\""), std::string::npos);
    EXPECT_NE(out("a#b \"c_ind.html").find("href=\"a%23b%20%22c-1.html\""), std::string::npos);
    EXPECT_NE(out("a#b \"c-1.html").find("src=\"a%23b%20%22c001.png\""), std::string::npos);
}

// Qt sets the process locale from the user's; a decimal comma must not reach the CSS.
TEST_F(DeviceTest, OutputIsTheSameUnderACommaLocale) {
    const std::string pdf = numberedPages(2);
    ASSERT_TRUE(convertPdf(pdf, prefix(), HtmlOutputMode::SingleDocument, 1, 2).ready);
    const std::string inC = out("doc.html");
    // Makes sure the page holds a number with a fraction. Without one, the comparison below would
    // succeed even if decimal commas were written.
    ASSERT_NE(inC.find("letter-spacing:1.58450px"), std::string::npos);
    // Created only after the first conversion, so inC is the output under the locale the test
    // started with. It stays active to the end of the test and so covers the second conversion,
    // which writes to the same doc.html.
    testsupport::ScopedCommaLocale locale;
    ASSERT_TRUE(locale.active()) << locale.problem();
    ASSERT_TRUE(convertPdf(pdf, prefix(), HtmlOutputMode::SingleDocument, 1, 2).ready);
    EXPECT_EQ(out("doc.html"), inC);
}

TEST_F(DeviceTest, HtmlByPageWritesOnlyPageFiles) {
    // In this mode there is neither a frame file nor an index, so the page files are the whole
    // output.
    auto result = convertPdf(numberedPages(2), prefix(), HtmlOutputMode::HtmlByPage, 1, 2);
    ASSERT_TRUE(result.ready);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(listFolder(outFolder()), std::vector<std::string>({"doc-1.html", "doc-2.html"}));
    EXPECT_EQ(lineTexts(out("doc-2.html")), std::vector<std::string>({"Page 2"}));
}

TEST_F(DeviceTest, PageWithoutText) {
    PdfWriter pdf;
    pdf.addPage("0 0 100 100 re f\n", 300, 400);
    // The page size and the image extension differ from the defaults so that both can be seen
    // arriving in the markup. With no text on the page, the style block is still written, but
    // empty.
    auto result = convertPdf(save(pdf), prefix(), HtmlOutputMode::HtmlByPage, 1, 1, {}, "jpg");
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(out("doc-1.html"),
              crlf("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                   "<HTML>\n<HEAD>\n<TITLE>Page 1</TITLE>\n\n"
                   "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                   "<DIV style=\"position:relative;width:300;height:400;\">\n"
                   "<STYLE type=\"text/css\">\n<!--\n-->\n</STYLE>\n</HEAD>\n"
                   "<BODY bgcolor=\"#A0A0A0\" vlink=\"blue\" link=\"blue\">\n"
                   "<IMG width=\"300\" height=\"400\" src=\"doc001.jpg\" "
                   "alt=\"background image\">\n"
                   "</DIV>\n</BODY>\n</HTML>\n"));
}

TEST_F(DeviceTest, SingleDocumentContinuesClassesOverPages) {
    PdfWriter pdf;
    std::string helvetica = pdf.addStandardFont("Helvetica");
    std::string courier = pdf.addStandardFont("Courier");
    pdf.addPage(textAt(helvetica, 700, "(One) Tj"));
    pdf.addPage(textAt(helvetica, 700, "(Two) Tj") + textAt(courier, 600, "(Three) Tj"));
    pdf.addPage(textAt(helvetica, 700, "(Four) Tj"));
    enginetest::DocumentTexts texts;
    // Markup characters in the title and author must come out as entities, or they would break the
    // TITLE element and the quoted META attribute.
    texts.title = "A<B \"C\" & D";
    texts.author = "Ann <ann@example.org>";
    texts.keywords = "k1, k2";
    texts.subject = "S";
    texts.date = "D:2024";

    auto result = convertPdf(save(pdf), prefix(), HtmlOutputMode::SingleDocument, 1, 3, texts);
    ASSERT_TRUE(result.ready);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(listFolder(outFolder()), std::vector<std::string>({"doc.html"}));
    std::string html = out("doc.html");

    // The expected start reaches into the first page's style block, which fixes the order of the
    // META lines: date comes before subject, although the device takes them the other way round.
    std::string head = crlf(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
        "<HTML>\n<HEAD>\n<TITLE>A&lt;B &quot;C&quot; &amp; D</TITLE>\n"
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<META name=\"generator\" content=\"Veltrane 0.40\">\n"
        "<META name=\"author\" content=\"Ann &lt;ann@example.org&gt;\">\n"
        "<META name=\"keywords\" content=\"k1, k2\">\n"
        "<META name=\"date\" content=\"D:2024\">\n"
        "<META name=\"subject\" content=\"S\">\n"
        "</HEAD>\n<BODY bgcolor=\"#A0A0A0\" vlink=\"blue\" link=\"blue\">\n"
        "<!-- Page 1 -->\n<a name=\"1\"></a>\n"
        "<DIV style=\"position:relative;width:612;height:792;\">\n"
        "<STYLE type=\"text/css\">\n<!--\n\t.ft0{");
    EXPECT_EQ(html.substr(0, head.size()), head);
    std::string end = crlf("</DIV>\n</BODY>\n</HTML>\n");
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
    // The document has one head; the search starts behind the expected text, so a second head from
    // a later page would be found.
    EXPECT_EQ(html.find("</HEAD>", head.size()), std::string::npos);
    // Checked over the whole file, not by page, because later pages use classes that an earlier
    // page defined.
    EXPECT_TRUE(enginetest::undefinedClasses(html).empty());

    // Each page section lists only the classes it added: page 2 the Courier class, page 3
    // none at all.
    auto section = [&](int page) {
        std::string start = "<!-- Page " + std::to_string(page) + " -->\r\n<a name=\"" +
                            std::to_string(page) + "\"></a>\r\n<DIV style=";
        std::size_t from = html.find(start);
        EXPECT_NE(from, std::string::npos) << page;
        // A section runs to the next page comment. For the last page that search gives npos, and
        // the huge count that results makes substr take everything to the end.
        return html.substr(from, html.find("<!-- Page", from + 1) - from);
    };
    std::string second = section(2), third = section(3);
    // Page 2 uses ft0 without defining it again; the definition from page 1 still applies.
    EXPECT_EQ(second.find(".ft0{"), std::string::npos);
    EXPECT_NE(second.find("font-family:Courier"), std::string::npos);
    EXPECT_NE(second.find("<span class=\"ft0\">Two</span>"), std::string::npos);
    EXPECT_NE(third.find(crlf("<STYLE type=\"text/css\">\n<!--\n-->\n</STYLE>\n")),
              std::string::npos);
    EXPECT_NE(third.find("src=\"doc003.png\""), std::string::npos);
}

TEST_F(DeviceTest, PageTextFromTheCore) {
    PdfWriter pdf;
    std::string f = pdf.addStandardFont("Helvetica");
    // Rendering modes 3 (invisible) and 7 (clip only) paint nothing, so those words must not
    // appear. Mode 0 is set again before " Seen", or the later lines would be lost with them.
    pdf.addPage(textAt(f, 700, "(AT&T) Tj") + textAt(f, 650, "(a<b) Tj") +
                textAt(f, 600, "3 Tr (Hidden) Tj 7 Tr (Clipped) Tj 0 Tr ( Seen) Tj") +
                textAt(f, 550, "100 Tw (one two) Tj") + textAt(f, 500, "(   ) Tj") +
                textAt(f, 450, "0 Tw (Hello World) Tj"));
    ASSERT_TRUE(convertPdf(save(pdf), prefix(), HtmlOutputMode::HtmlByPage, 1, 1).ready);
    // "Seen" loses its leading space. A word spacing of 100 pulls "one two" so far apart that it
    // becomes two lines, and the text of spaces alone gives none. Once the spacing is back to 0,
    // "Hello World" stays one line.
    EXPECT_EQ(
        lineTexts(out("doc-1.html")),
        std::vector<std::string>({"AT&amp;T", "a&lt;b", "Seen", "one", "two", "Hello World"}));
}

TEST_F(DeviceTest, Type3FontSizes) {
    PdfWriter pdf;
    // "m" 0.9 em wide and a font matrix twice as tall as wide: 10 × 1.5 × 2 = 30 pixels.
    std::string withM = pdf.addType3Font({{109, "m", 900}}, {0.001, 0, 0, 0.002, 0, 0});
    // No "m": only the matrix ratio, 10 × 2 = 20 pixels.
    std::string withoutM = pdf.addType3Font({{97, "a", 900}}, {0.001, 0, 0, 0.002, 0, 0});
    pdf.addPage("BT /" + withM + " 10 Tf 72 700 Td (m) Tj ET\nBT /" + withoutM +
                " 10 Tf 72 500 Td (a) Tj ET\n");
    ASSERT_TRUE(convertPdf(save(pdf), prefix(), HtmlOutputMode::HtmlByPage, 1, 1).ready);
    std::string html = out("doc-1.html");
    // The CSS size is two less than the computed one: 30 becomes 28 here and 20 becomes 18 below,
    // just as Helvetica 12 becomes 10px in the frame test.
    EXPECT_NE(html.find(".ft0{virtical-align:top;font-size:28px;"), std::string::npos) << html;
    EXPECT_NE(html.find(".ft1{virtical-align:top;font-size:18px;"), std::string::npos) << html;
}

struct CharsetCase {
    const char* encoding;
    const char* charset;
    // The expected bytes of the word as they stand in the HTML file, so its last letter is one
    // byte in Latin-1 and two in UTF-8.
    const char* cafe;
};

// GoogleTest finds this by its name and uses it to print a parameter. Without it, the struct would
// be shown as raw bytes.
void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.encoding; }

class CharsetTest : public DeviceTest, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(CharsetTest, CharsetNameAndEncodedText) {
    // The fixture has already set up the core with UTF-8, so the encoding is changed here, before
    // the conversion that should use it.
    globalParams->setTextEncoding(GetParam().encoding);
    PdfWriter pdf;
    pdf.addPage(textAt(pdf.addStandardFont("Helvetica"), 700, "(caf\xE9) Tj"));
    ASSERT_TRUE(convertPdf(save(pdf), prefix(), HtmlOutputMode::HtmlByPage, 1, 1).ready);
    std::string html = out("doc-1.html");
    EXPECT_NE(html.find(std::string("content=\"text/html; charset=") + GetParam().charset + "\">"),
              std::string::npos);
    EXPECT_EQ(lineTexts(html), std::vector<std::string>({GetParam().cafe}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, CharsetTest,
                         ::testing::Values(CharsetCase{"Latin1", "ISO-8859-1", "caf\xE9"},
                                           CharsetCase{"UTF-8", "UTF-8", "caf\xC3\xA9"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "UTF-8" cannot serve as it is. The comparison goes through
                             // std::string to compare the characters, not the two pointers.
                             return info.param.encoding == std::string("Latin1") ? "Latin1"
                                                                                 : "Utf8";
                         });

TEST_F(DeviceTest, UnwritableOutputFolder) {
    // A path through a regular file cannot be created, whatever the user's rights.
    ASSERT_TRUE(vexo::testsupport::writeFile(dir.file("out/blocker"), "x"));
    std::string blocked = dir.file("out/blocker/doc");
    struct Case {
        HtmlOutputMode mode;
        bool ready;
        std::vector<std::string> failedPaths;  // every one, in order
        std::vector<int> pagesWritten;
    };
    // The frame and single document modes need a file for the whole run, so they are not ready and
    // display no page. By page, the device starts, each page file fails on its own, and both pages
    // still count as displayed in pagesWritten while filesWritten stays empty.
    const Case cases[] = {
        {HtmlOutputMode::Frame, false, {blocked + ".html", blocked + "_ind.html"}, {}},
        {HtmlOutputMode::SingleDocument, false, {blocked + ".html"}, {}},
        {HtmlOutputMode::HtmlByPage, true, {blocked + "-1.html", blocked + "-2.html"}, {1, 2}},
    };
    std::string pdfPath = numberedPages(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto result = convertPdf(pdfPath, blocked, c.mode, 1, 2);
        EXPECT_EQ(result.ready, c.ready);
        std::vector<std::string> failedPaths;
        for (const Failure& failure : result.failures) {
            failedPaths.push_back(failure.path);
            // The system's text for ENOTDIR, which is what opening a path through a regular file
            // gives.
            EXPECT_EQ(failure.reason, "Not a directory");
        }
        EXPECT_EQ(failedPaths, c.failedPaths);
        EXPECT_EQ(result.pagesWritten, c.pagesWritten);
        EXPECT_TRUE(result.filesWritten.empty());
        // Neither a partial nor a temporary file may be left beside the blocker.
        EXPECT_EQ(listFolder(outFolder()), std::vector<std::string>({"blocker"}));
    }
}

struct ModeFiles {
    HtmlOutputMode mode;
    // Sorted the way listFolder returns them, since the two are compared directly: "-" comes
    // before "." and "." before "_".
    std::vector<std::string> names;  // every file the mode writes for pages 1 and 2
};

const ModeFiles kModeFiles[] = {
    {HtmlOutputMode::Frame, {"doc-1.html", "doc-2.html", "doc.html", "doc_ind.html"}},
    {HtmlOutputMode::HtmlByPage, {"doc-1.html", "doc-2.html"}},
    {HtmlOutputMode::SingleDocument, {"doc.html"}},
};

// A file planted as a symbolic link where an output file goes (an unpacked archive can
// ship one) is replaced by the output; the file it points to is never written.
TEST_F(DeviceTest, PlantedLinksAreReplacedNotFollowed) {
    const std::string pdf = numberedPages(2);
    // Lies outside the output folder, so clearing that folder for each mode does not touch it.
    ASSERT_TRUE(vexo::testsupport::writeFile(dir.file("victim"), "the user's own file"));
    for (const ModeFiles& c : kModeFiles) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each mode starts with an empty folder; otherwise doc_ind.html from the frame run would
        // turn up in the listings of the other modes.
        std::filesystem::remove_all(outFolder());
        std::filesystem::create_directory(outFolder());
        for (const std::string& name : c.names)
            ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("out/" + name).c_str()), 0);
        auto result = convertPdf(pdf, prefix(), c.mode, 1, 2);
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(listFolder(outFolder()), c.names);
        for (const std::string& name : c.names) {
            struct stat info;
            // lstat looks at the entry itself. stat would follow a link that was still there and
            // report the regular file behind it, hiding the very case tested.
            ASSERT_EQ(::lstat(dir.file("out/" + name).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
            EXPECT_NE(out(name).find("</HTML>"), std::string::npos) << name;
        }
        EXPECT_EQ(readFile(dir.file("victim")), "the user's own file");
    }
}

// On a full disk (here: a file size limit) every file of the run fails: each is reported,
// the complete files of an earlier run stay as they were, and no partial file is left.
TEST_F(DeviceTest, FailedWritesKeepTheEarlierFiles) {
    // Written here in the parent process, before the size limit exists, because the fixture would
    // not fit under it either.
    const std::string pdf = numberedPages(2);
    for (const ModeFiles& c : kModeFiles) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::filesystem::remove_all(outFolder());
        std::filesystem::create_directory(outFolder());
        for (const std::string& name : c.names)
            ASSERT_TRUE(vexo::testsupport::writeFile(dir.file("out/" + name), "earlier " + name));
        // The limit applies to a whole process, and an unprivileged one cannot raise its hard
        // limit again. A child process takes it, so the tests that follow are not affected.
        const int status = vexo::testsupport::RunInChildProcess([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // In bytes per file, and small enough that even the short index page does not fit.
            const rlimit limit{200, 200};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            auto result = convertPdf(pdf, prefix(), c.mode, 1, 2);
            // The child answers with a single number: how many files failed, or 100 if a failure
            // had another reason. No mode writes more than four files, so 100 cannot be taken for
            // a count.
            for (const Failure& failure : result.failures)
                if (failure.reason != "File too large") return 100;
            return static_cast<int>(result.failures.size());
        });
        EXPECT_EQ(status, static_cast<int>(c.names.size()));
        EXPECT_EQ(listFolder(outFolder()), c.names);
        // The old content must be complete: a file opened for writing in place would have been cut
        // to nothing before the write failed.
        for (const std::string& name : c.names) EXPECT_EQ(out(name), "earlier " + name);
    }
}

// The exact look: the page file of the layout look with the text layer in place of the
// lines; the core's words, escaped, hidden text (a scan's recognised text) included, turned
// text in a turned text element; no script and no style classes.
TEST_F(DeviceTest, ExactLookLaysTheCoresWordsOverTheImage) {
    PdfWriter pdf;
    std::string f = pdf.addStandardFont("Helvetica");
    // The -600 in the array moves the next string 0.6 em to the right, 7.2 points at size 12. That
    // gap makes two words of one show operation, both on the same line.
    pdf.addPage(textAt(f, 700, "[(AT&T)-600(a<b)] TJ") + textAt(f, 650, "3 Tr (Hidden) Tj") +
                "BT /" + f + " 12 Tf 0 1 -1 0 300 300 Tm (Upwards) Tj ET\n");
    ASSERT_TRUE(convertPdf(save(pdf), prefix(), HtmlOutputMode::HtmlByPage, 1, 1, {}, "jpg",
                           HtmlLook::Exact)
                    .ready);
    const std::string html = out("doc-1.html");
    // Ends just before the first baseline value, so the test fixes the markup around the words
    // without depending on the font's exact measures.
    const std::string head =
        crlf("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
             "<HTML>\n<HEAD>\n<TITLE>Page 1</TITLE>\n\n"
             "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
             "<DIV style=\"position:relative;width:612;height:792;\">\n"
             "<STYLE type=\"text/css\">\n<!--\n"
             "\t.text-layer{position:absolute;left:0;top:0}\n"
             "\t.text-layer text{fill:transparent;font-family:sans-serif;font-size:1px}\n"
             "\t.text-layer ::selection{fill:transparent;color:transparent;"
             "background:rgba(0,100,255,0.3)}\n"
             "-->\n</STYLE>\n</HEAD>\n"
             "<BODY bgcolor=\"#A0A0A0\" vlink=\"blue\" link=\"blue\">\n"
             "<IMG width=\"612\" height=\"792\" src=\"doc001.jpg\" alt=\"background image\">\n"
             "<svg class=\"text-layer\" width=\"612\" height=\"792\" viewBox=\"0 0 612 792\">\n"
             "<text>\n<tspan x=\"72\" y=\"");
    EXPECT_EQ(html.substr(0, head.size()), head);
    const std::string end = crlf("</text>\n</svg>\n</DIV>\n</BODY>\n</HTML>\n");
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
    // "AT&T" is followed by a space and the next word's tspan, "a<b" by a space and the line end.
    // These spaces keep the words apart when text is copied.
    for (const char* word : {">AT&amp;T</tspan> <tspan", ">a&lt;b</tspan> \r\n", ">Hidden</tspan> ",
                             ">Upwards</tspan> "})
        EXPECT_NE(html.find(word), std::string::npos) << word;
    // The text matrix 0 1 -1 0 turns the text a quarter turn counterclockwise. SVG angles run
    // clockwise, so this is 270 degrees.
    EXPECT_NE(html.find("<text transform=\"rotate(270)\">"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("class=\"ft"), std::string::npos);
}

// Each page section carries its own style rule, image and text layer, in that order. The searches
// begin at the page's comment, so page 2 cannot be satisfied by what page 1 wrote.
TEST_F(DeviceTest, ExactLookInASingleDocument) {
    ASSERT_TRUE(convertPdf(numberedPages(2), prefix(), HtmlOutputMode::SingleDocument, 1, 2, {},
                           "png", HtmlLook::Exact)
                    .ready);
    const std::string html = out("doc.html");
    for (int page : {1, 2}) {
        const std::string number = std::to_string(page);
        const std::size_t section = html.find("<!-- Page " + number + " -->");
        ASSERT_NE(section, std::string::npos);
        const std::size_t layer = html.find("<svg class=\"text-layer\"", section);
        ASSERT_NE(layer, std::string::npos);
        EXPECT_LT(html.find(".text-layer{", section), layer);
        // The image has to come before the layer, which lies over it.
        EXPECT_LT(html.find("src=\"doc00" + number + ".png\"", section), layer);
        // "Page 1" is two words to the core, so the number is looked for in a tspan of its own.
        EXPECT_LT(layer, html.find(">Page</tspan> <tspan", section));
        EXPECT_LT(layer, html.find(">" + number + "</tspan> ", section));
    }
}

TEST_F(DeviceTest, FinishIsIdempotent) {
    ASSERT_TRUE(vexo::testsupport::writeFile(dir.file("out/blocker"), "x"));
    // This test builds the device itself, because convertPdf calls finish only once and keeps the
    // device to itself. The mode therefore has to be set by hand before construction.
    htmlDeviceSettings().outputMode = HtmlOutputMode::SingleDocument;
    HtmlOutputDev device(dir.file("out/blocker/doc"), "T", {}, {}, {}, {}, "png", 1);
    const std::vector<Failure> first = device.finish();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].path, dir.file("out/blocker/doc.html"));
    // A repeated call reports the same single failure: it neither tries the file again and adds a
    // second entry nor forgets the first.
    EXPECT_EQ(device.finish().size(), 1u);
}

}  // namespace

}  // namespace vexo
