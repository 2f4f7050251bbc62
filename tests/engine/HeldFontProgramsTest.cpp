// SPDX-License-Identifier: GPL-3.0-or-later
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "PdfWriter.h"
#include "engine/HeldFontPrograms.h"
#include "jobs/setup/SourceDocument.h"

namespace vexo {
namespace {

// Packs the bytes in zlib format, which is what /FlateDecode reads. compressBound gives the
// largest size the result can have; compress then sets size to the length really used, and the
// string is cut to it.
std::string deflated(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
    out.resize(size);
    return out;
}

// Object numbers of the fixture.
constexpr int kSimpleProgram = 9, kSimpleToUnicode = 7, kCompositeToUnicode = 12,
              kCompositeProgram = 14, kHugeProgram = 16;

// The length has to agree with the /Length1 3000 entries in the fixture, which one test reads
// back.
const std::string kProgram(3000, 'p');
const std::string kToUnicode = "/CIDInit /ProcSet findresource begin 12 dict begin end end";
// One byte over the limit, the smallest size that must be refused. Equal bytes pack very well, so
// the fixture itself stays small.
const std::string kHuge(HeldFontPrograms::kMaxStreamBytes + 1, '\0');

// Two pages sharing a TrueType font; the first page also has a composite font, the second
// a Type 1 font whose program inflates to more than a stream may hold.
std::string fixturePdf() {
    // /Length is the packed size here. A program held inflated therefore needs a new /Length,
    // which the tests compare with the plain size.
    auto stream = [](const std::string& entries, const std::string& data) {
        const std::string packed = deflated(data);
        return "<< " + entries + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
               " >>\nstream\n" + packed + "\nendstream";
    };
    // An object's number is its position in this list, counted from 1. The references such as "9 0
    // R" and the constants above rely on that order, so a new object belongs at the end.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 11 0 R"
        " /Resources << /Font << /F1 5 0 R /F2 8 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 11 0 R"
        " /Resources << /Font << /F1 5 0 R /F3 15 0 R >> >> >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /Fixture /FirstChar 32 /LastChar 32"
        " /Widths [500] /FontDescriptor 6 0 R /ToUnicode 7 0 R >>",
        "<< /Type /FontDescriptor /FontName /Fixture /Flags 32 /FontFile2 9 0 R >>",
        stream("", kToUnicode),
        "<< /Type /Font /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H"
        " /DescendantFonts [10 0 R] /ToUnicode 12 0 R >>",
        stream("/Length1 3000", kProgram),
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Wide /FontDescriptor 13 0 R"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>",
        "<< /Length 5 >>\nstream\nBT ET\nendstream",
        stream("", kToUnicode),
        "<< /Type /FontDescriptor /FontName /Wide /Flags 32 /FontFile2 14 0 R >>",
        stream("/Length1 3000", kProgram),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Huge /FontDescriptor 17 0 R >>",
        stream("/Length1 1 /Length2 2 /Length3 0", kHuge),
        "<< /Type /FontDescriptor /FontName /Huge /Flags 32 /FontFile 16 0 R >>",
    };
    return testsupport::pdfFromObjects(objects);
}

class HeldFontProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The bytes are kept in a member as well as handed to the document, so they exist for as
        // long as the test reads from it.
        bytes_ = std::make_shared<const std::string>(fixturePdf());
        doc_ = OpenSourceDocument("fixture.pdf", bytes_);
        ASSERT_TRUE(doc_->isOk());
    }

    // The stream's bytes as the core reads them, and whether it still has a filter.
    struct Read {
        std::string bytes;
        bool filtered = false;
        // Stays -1 when the dictionary has no integer /Length, a value no real stream size can
        // equal.
        int length = -1;
    };
    // Fetches the object through the cross-reference table each time, so it sees what the core
    // would see after the programs were held. A number that is not a stream fails the test and
    // gives an empty Read.
    Read read(int num) {
        Object object = doc_->getXRef()->fetch(num, 0);
        EXPECT_TRUE(object.isStream()) << num;
        if (!object.isStream()) return {};
        Read read;
        read.filtered = !object.streamGetDict()->lookupNF("Filter").isNull();
        const Object length = object.streamGetDict()->lookup("Length");
        if (length.isInt()) read.length = length.getInt();
        object.getStream()->fillString(read.bytes);
        object.getStream()->close();
        return read;
    }

    // Declared before the document so that it is destroyed after it: the core's settings have to
    // cover the document's whole life.
    enginetest::CoreSettings settings_;
    std::shared_ptr<const std::string> bytes_;
    std::unique_ptr<PDFDoc> doc_;
};

TEST_F(HeldFontProgramsTest, APageHoldsItsSimpleFontsProgramsAndEveryToUnicodeMapInflated) {
    HeldFontPrograms held(doc_->getXRef());
    held.holdForPage(*doc_->getPage(1));
    struct Case {
        int num;
        const std::string& bytes;
        bool heldPlain;
    };
    // The composite font's program keeps its filter while its ToUnicode map is held plain. Its
    // bytes still read as the full 3000, since the core inflates them on reading.
    for (const Case& c :
         {Case{kSimpleProgram, kProgram, true}, Case{kSimpleToUnicode, kToUnicode, true},
          Case{kCompositeToUnicode, kToUnicode, true}, Case{kCompositeProgram, kProgram, false}}) {
        SCOPED_TRACE(c.num);
        for (int time = 0; time < 2; ++time) {  // read again from the start
            const Read got = read(c.num);
            EXPECT_EQ(got.bytes, c.bytes);
            EXPECT_EQ(got.filtered, !c.heldPlain);
            if (c.heldPlain) {
                EXPECT_EQ(got.length, static_cast<int>(c.bytes.size()));
            }
        }
    }
    // Replacing the stream must not lose the other entries of its dictionary.
    Object program = doc_->getXRef()->fetch(kSimpleProgram, 0);
    EXPECT_EQ(program.streamGetDict()->lookup("Length1").getInt(), 3000);
}

TEST_F(HeldFontProgramsTest, AProgramLargerThanAStreamMayHoldStaysAsItIs) {
    HeldFontPrograms held(doc_->getXRef());
    held.holdForPage(*doc_->getPage(2));
    // The stream keeps its filter and still delivers all its bytes, one more than the limit. The
    // limit decides what is held, not what can be read.
    const Read got = read(kHugeProgram);
    EXPECT_TRUE(got.filtered);
    EXPECT_EQ(got.bytes.size(), kHuge.size());
    // The TrueType font on the same page is held all the same: one program over the limit does not
    // stop the others.
    EXPECT_FALSE(read(kSimpleProgram).filtered);
}

TEST_F(HeldFontProgramsTest, ASecondHolderOfTheDocumentKeepsWhatTheFirstHeld) {
    {
        // The first holder is destroyed at the end of this block, before the second is made, so
        // what it held has to live on in the document.
        HeldFontPrograms first(doc_->getXRef());
        first.holdForPage(*doc_->getPage(1));
    }
    // Keeping this object alive keeps its stream allocated. Equal pointers below therefore mean
    // the same stream, not a new one that happened to get the old address.
    const Object before = doc_->getXRef()->fetch(kSimpleProgram, 0);
    HeldFontPrograms second(doc_->getXRef());
    second.holdForPage(*doc_->getPage(1));
    // Page 2 shares font F1 with page 1, so the program is met once more by the same holder and
    // must again be left in place.
    second.holdForPage(*doc_->getPage(2));
    const Object after = doc_->getXRef()->fetch(kSimpleProgram, 0);
    EXPECT_EQ(before.getStream(), after.getStream());
    EXPECT_EQ(read(kSimpleProgram).bytes, kProgram);
}

}  // namespace
}  // namespace vexo
