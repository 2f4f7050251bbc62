// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile content streams: the device must neither crash nor hang, and every class the
// markup refers to must exist.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "PdfWriter.h"
#include "TempDir.h"
#include "engine/HtmlOutputDev.h"

namespace vexo {

namespace {

using vexo::testsupport::PdfWriter;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;

// A number too large for the PDF lexer's integers, written without an exponent.
const std::string kHuge = "1" + std::string(30, '0');

// Writes a PDF of thirteen pages, twelve from the array and one with many words, and returns its
// path. The file lives in the given directory, so the caller must keep that object alive while
// using the path.
std::string hostileDocument(const TempDir& dir) {
    PdfWriter pdf;
    std::string f = pdf.addStandardFont("Helvetica");
    // Code 109 is the letter m, which the tenth page draws in both Type 3 fonts.
    std::string t3 = pdf.addType3Font({{109, "m", 0}}, {0, 0, 0, 0, 0, 0});
    std::string t3huge = pdf.addType3Font({{109, "m", 1e9}}, {1e-9, 0, 0, 1e9, 0, 0});
    // Page numbers follow this order, and the tests read pages 9 and 13 by number, so a new entry
    // belongs after the ninth and needs pageCount and the later page number raised. The inline
    // image on page 11 declares 4000 by 4000 one-bit pixels, which is 2,000,000 bytes, but
    // supplies two.
    const std::string pages[] = {
        "BT 72 700 Td (no font) Tj ET",
        "BT /" + f + " 0 Tf 72 700 Td (zero size) Tj ET",
        "BT /" + f + " " + kHuge + " Tf 72 700 Td (huge size) Tj ET",
        "BT /" + f + " -" + kHuge + " Tf 72 700 Td (negative huge size) Tj ET",
        "BT /" + f + " 12 Tf 1 0 0 1 " + kHuge + " -" + kHuge + " Tm (far away) Tj ET",
        "BT /" + f + " 12 Tf " + kHuge + " 0 0 " + kHuge + " 0 0 Tm (huge matrix) Tj ET",
        "BT /" + f + " 12 Tf 0 0 0 0 0 0 Tm (singular matrix) Tj ET",
        "BT /" + f + " 12 Tf 0 Tz " + kHuge + " Tc " + kHuge +
            " Tw 72 700 Td (odd spacing) Tj ET",
        "BT /" + f + " 12 Tf 3 Tr (invisible) Tj 7 Tr (clip only) Tj ET",
        "BT /" + t3 + " 12 Tf 72 700 Td (mmm) Tj /" + t3huge + " 12 Tf (mmm) Tj ET",
        "BI /W 4000 /H 4000 /IM true ID \x01\x02 EI",
        "BT /" + f + " 1 Tf 72 700 Td (tiny text a b) Tj ET",
    };
    for (const std::string& content : pages) pdf.addPage(content + "\n");

    // Twenty thousand words on one page, in lines that the merger joins.
    std::string many = "BT /" + f + " 6 Tf 10 TL 20 780 Td\n";
    std::string line;
    for (int w = 0; w < 50; ++w) line += "w" + std::to_string(w) + " ";
    // Each line moves down 10 units from 780, so the last of the 400 baselines lies at -3210, far
    // below the origin.
    for (int l = 0; l < 400; ++l) many += "(" + line + ") Tj T*\n";
    pdf.addPage(many + "ET\n");

    std::string path = dir.file("hostile.pdf");
    EXPECT_TRUE(pdf.writeTo(path));
    return path;
}

TEST(Robustness, HostileContentInEveryMode) {
    enginetest::CoreSettings core;
    TempDir dir;
    std::string pdfPath = hostileDocument(dir);
    // Has to match the number of pages hostileDocument writes.
    const int pageCount = 13;
    for (HtmlOutputMode mode :
         {HtmlOutputMode::Frame, HtmlOutputMode::HtmlByPage, HtmlOutputMode::SingleDocument}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A separate prefix for each mode keeps one conversion from overwriting or supplying the
        // files of another.
        std::string prefix = dir.file("doc" + std::to_string(static_cast<int>(mode)));
        auto result = enginetest::convertPdf(pdfPath, prefix, mode, 1, pageCount);
        ASSERT_TRUE(result.ready);
        EXPECT_TRUE(result.failures.empty());
        ASSERT_EQ(result.pagesWritten.size(), static_cast<std::size_t>(pageCount));
        std::vector<std::string> files;
        // A single document is one file named after the prefix, while the other modes write one
        // numbered file per page.
        if (mode == HtmlOutputMode::SingleDocument) {
            files.push_back(readFile(prefix + ".html"));
        } else {
            for (int page = 1; page <= pageCount; ++page)
                files.push_back(readFile(prefix + "-" + std::to_string(page) + ".html"));
        }
        for (const std::string& html : files) {
            EXPECT_FALSE(html.empty());
            // Collects class names that the markup uses without a rule; an empty result means
            // every reference resolves.
            EXPECT_TRUE(enginetest::undefinedClasses(html).empty());
        }
        // The last file is the whole document in single-document mode, where the search for
        // "invisible" also meets page 9. In the other modes it is page 13, whose lines end in w49.
        const std::string& last = files.back();
        EXPECT_NE(last.find("w49"), std::string::npos);
        EXPECT_EQ(last.find("invisible"), std::string::npos);
    }
}

// The exact look on the same pages: every page written, its words' numbers finite and
// bounded, the invisible text kept.
TEST(Robustness, HostileContentInTheExactLook) {
    enginetest::CoreSettings core;
    TempDir dir;
    const std::string prefix = dir.file("doc");
    const int pageCount = 13;
    auto result = enginetest::convertPdf(hostileDocument(dir), prefix, HtmlOutputMode::HtmlByPage,
                                         1, pageCount, {}, "png", HtmlLook::Exact);
    ASSERT_TRUE(result.ready);
    EXPECT_TRUE(result.failures.empty());
    ASSERT_EQ(result.pagesWritten.size(), static_cast<std::size_t>(pageCount));
    for (int page = 1; page <= pageCount; ++page) {
        const std::string html = readFile(prefix + "-" + std::to_string(page) + ".html");
        // The closing tag shows that the page was written through to the end of its drawing.
        EXPECT_NE(html.find("</svg>"), std::string::npos) << page;
        // Catches numbers printed as not finite or with an exponent. The search covers the whole
        // page, so text added to hostileDocument must not contain these letter sequences.
        for (const char* bad : {"nan", "inf", "e+"}) EXPECT_EQ(html.find(bad), std::string::npos);
    }
    // The two strings are drawn without a space between them; the core reads one word.
    EXPECT_NE(readFile(prefix + "-9.html").find(">invisibleclip</tspan>"), std::string::npos);
    // The brackets around w48 require the word to stand alone in its own element, not joined to
    // its neighbours.
    EXPECT_NE(readFile(prefix + "-13.html").find(">w48</tspan>"), std::string::npos);
}

}  // namespace

}  // namespace vexo
