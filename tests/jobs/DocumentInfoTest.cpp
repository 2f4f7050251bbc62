// SPDX-License-Identifier: GPL-3.0-or-later
#include <PDFDoc.h>
#include <goo/GooString.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "jobs/setup/CoreSettings.h"
#include "jobs/worker/DocumentInfo.h"

namespace vexo {

using vexo::testsupport::pdfHex;
using vexo::testsupport::pdfLiteral;
using vexo::testsupport::PdfWriter;
using vexo::testsupport::TempDir;

namespace {

// These tests check how PDF dates are rewritten and how a document's information entries become a
// DocumentInfo in the output encoding. The fixture's read() writes a one-page PDF with the given
// entries, sets up CoreSettings, opens the file and calls ReadDocumentInfo. The encoding is not an
// argument of that call but part of the core's shared settings, so these must be in place first
// and last until the reading is done.
TEST(ConvertPdfDate, RewritesSixFieldsAndKeepsOtherTexts) {
    // The time zone is not applied: 15:30 with +08'00' stays 15:30 and gets +00:00. Too large
    // fields carry upwards: in 20120230256070, 30 February 2012 becomes 1 March, hour 25 makes it
    // 2 March 01:00, minute 60 makes 02:00 and second 70 gives 02:01:10. Texts lacking any of the
    // six fields only lose their "D:".
    const std::pair<const char*, const char*> cases[] = {
        {"D:20120408153000+08'00'", "2012-04-08T15:30:00+00:00"},
        {"20120408153000", "2012-04-08T15:30:00+00:00"},
        {"D:20121301000000", "2013-01-01T00:00:00+00:00"},  // month 13 carries
        {"D:20120230256070", "2012-03-02T02:01:10+00:00"},  // day, hour, minute, second carry
        {"D:2012", "2012"},
        {"D:201204081530", "201204081530"},
        {"D:", ""},
        {"", ""},
        {"Sunday", "Sunday"},
        {"D: 2012 4 8 1 2 3", "2012-04-08T01:02:03+00:00"},  // blanks before fields
    };
    for (auto [date, expected] : cases) EXPECT_EQ(ConvertPdfDate(date), expected) << date;
}

class DocumentInfoTest : public ::testing::Test {
  protected:
    // Values are raw PDF syntax, so a test can pass a number or a name as easily as a string made
    // by pdfLiteral or pdfHex.
    DocumentInfo read(const std::map<std::string, std::string>& entries,
                      const char* encoding = "UTF-8",
                      const std::string& outputPrefix = "/out/Report/Report") {
        PdfWriter pdf;
        pdf.addPage("");
        for (const auto& [key, value] : entries) pdf.setInfoEntry(key, value);
        std::string path = dir.file("info.pdf");
        pdf.writeTo(path);
        CoreSettings settings(vexo::testsupport::programFolder(), encoding);
        PDFDoc doc(std::make_unique<GooString>(path));
        return ReadDocumentInfo(doc, outputPrefix);
    }

    TempDir dir;
};

TEST_F(DocumentInfoTest, NoDictionaryGivesThePrefixAsTitleAndNothingElse) {
    // The whole prefix, folders included, serves as title, not just its last part.
    DocumentInfo info = read({}, "UTF-8", "/out/Jahresbericht \xC3\xBC/x");
    EXPECT_EQ(info.title, "/out/Jahresbericht \xC3\xBC/x");
    EXPECT_FALSE(info.author);
    EXPECT_FALSE(info.keywords);
    EXPECT_FALSE(info.subject);
    EXPECT_FALSE(info.date);
    // The prefix is converted into the output encoding like every other text.
    EXPECT_EQ(read({}, "Latin1", "/out/\xC3\xBC").title, "/out/\xFC");
}

TEST_F(DocumentInfoTest, StringEntriesAreReadAndOthersAreAbsent) {
    // Only strings count, in literal or hex form; the number and the name are treated like missing
    // entries. The ampersand comes back as it is, so no HTML escaping happens at this stage.
    DocumentInfo info = read({{"Title", "42"},
                              {"Author", pdfLiteral("Ann (A&B)")},
                              {"Keywords", "/Name"},
                              {"Subject", pdfHex("Hex subject")}});
    EXPECT_EQ(info.title, "/out/Report/Report");  // a number is no title
    EXPECT_EQ(info.author, "Ann (A&B)");
    EXPECT_FALSE(info.keywords);
    EXPECT_EQ(info.subject, "Hex subject");
}

TEST_F(DocumentInfoTest, ModificationDateWinsOverCreationDate) {
    EXPECT_EQ(read({{"CreationDate", pdfLiteral("D:20010101000000")}}).date,
              "2001-01-01T00:00:00+00:00");
    EXPECT_EQ(read({{"CreationDate", pdfLiteral("D:20010101000000")},
                    {"ModDate", pdfLiteral("D:20020202020202Z")}})
                  .date,
              "2002-02-02T02:02:02+00:00");
    // A ModDate that is not a string does not hide the creation date.
    EXPECT_EQ(read({{"CreationDate", pdfLiteral("D:20010101000000")}, {"ModDate", "7"}}).date,
              "2001-01-01T00:00:00+00:00");
}

TEST_F(DocumentInfoTest, TextStringsAreDecodedAndEncodedForTheOutput) {
    // After the FE FF mark come big-endian units. The last two, D83D and DE00, are a surrogate
    // pair for the single character U+1F600.
    const char utf16[] = "\xFE\xFF\x00M\x00\xFC\x04\x10\xD8\x3D\xDE\x00";  // MüА😀
    // The text contains zero bytes, so its length is passed explicitly, less the terminator; as a
    // C string it would end after the mark.
    const std::string utf16Title(utf16, sizeof utf16 - 1);
    struct Case {
        const char* encoding;
        std::string title, author;
    };
    // The bullet is replaced where the encoding lacks it: Latin1 and KOI8-R both write a middle
    // dot, B7 and 9E. The emoji has no such substitute and vanishes from both.
    const Case cases[] = {
        {"UTF-8", "M\xC3\xBC\xD0\x90\xF0\x9F\x98\x80", "\xE2\x80\xA2 x"},
        {"Latin1", "M\xFC", "\xB7 x"},  // characters Latin1 lacks are dropped
        {"KOI8-R", "M\xE1", "\x9E x"},
    };
    for (const Case& c : cases) {
        DocumentInfo info = read({{"Title", pdfHex(utf16Title)},
                                  {"Author", pdfLiteral("\x80 x")}},  // PDFDocEncoding bullet
                                 c.encoding);
        EXPECT_EQ(info.title, c.title) << c.encoding;
        EXPECT_EQ(info.author, c.author) << c.encoding;
    }
    // UTF-8 with its mark; a zero byte ends a text.
    DocumentInfo info = read({{"Title", pdfHex("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9")},
                              {"Subject", pdfHex(std::string("ab\0cd", 5))}});
    EXPECT_EQ(info.title, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(info.subject, "ab");
}

}  // namespace

}  // namespace vexo
