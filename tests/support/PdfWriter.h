// SPDX-License-Identifier: GPL-3.0-or-later
// A small PDF writer for test fixtures, examples and benchmarks: uncompressed pages,
// standard (non-embedded) Type 1 fonts, simple Type 3 fonts, image XObjects and an
// information dictionary.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::testsupport {

// One glyph of a Type 3 font: its code, glyph name and advance in glyph space.
struct Type3Glyph {
    int code;
    std::string name;
    double width;
};

class PdfWriter {
  public:
    // Adds a standard Type 1 font by its base name (e.g. "Helvetica-Bold"); returns its
    // resource name ("F1", "F2", ...) to use with Tf in page content.
    std::string addStandardFont(const std::string& baseFont);

    // Adds a Type 3 font whose glyphs are filled boxes of the given widths.
    std::string addType3Font(const std::vector<Type3Glyph>& glyphs,
                             std::array<double, 6> fontMatrix = {0.001, 0, 0, 0.001, 0, 0});

    // Adds an image XObject: its dictionary entries (without /Length) and its stream data;
    // returns its resource name ("Im1", "Im2", ...) to use with Do in page content.
    std::string addImage(const std::string& dictionaryEntries, std::string data);

    // Adds a page with the given content stream, in points.
    void addPage(std::string content, double width = 612, double height = 792);

    // Sets an entry of the information dictionary; objectText is raw PDF syntax,
    // e.g. pdfLiteral("Title") or "42" or "/Name".
    void setInfoEntry(const std::string& key, const std::string& objectText);

    std::size_t pageCount() const { return pages_.size(); }
    std::string bytes() const;
    bool writeTo(const std::string& path) const;

  private:
    struct Font {
        std::string resourceName;
        std::string dictionary;              // the font object, without char procs
        std::vector<std::string> charProcs;  // Type 3 only, in glyph order
        std::vector<std::string> glyphNames;
    };
    struct Page {
        std::string content;
        double width;
        double height;
    };
    struct Image {
        std::string entries;
        std::string data;
    };
    std::vector<Font> fonts_;
    std::vector<Image> images_;
    std::vector<Page> pages_;
    std::map<std::string, std::string> info_;
};

// A PDF file of the given objects, numbered from 1 in their order, with object 1 as its
// catalog and infoObject (when not 0) as its information dictionary.
std::string pdfFromObjects(const std::vector<std::string>& objects, int infoObject = 0,
                           const std::string& version = "1.4");

// A PDF literal string "(...)" holding the given bytes, with the needed escapes.
std::string pdfLiteral(std::string_view bytes);
// A PDF hexadecimal string "<...>" holding the given bytes.
std::string pdfHex(std::string_view bytes);
// A text-showing operation "(text) Tj" with escapes.
std::string pdfShow(std::string_view bytes);

// Encrypts a PDF with qpdf (AES-256). Returns false when qpdf fails.
bool encryptWithQpdf(const std::string& in, const std::string& out, const std::string& userPassword,
                     const std::string& ownerPassword, bool allowExtract);

}  // namespace vexo::testsupport
