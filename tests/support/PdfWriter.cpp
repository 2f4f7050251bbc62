// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vexo::testsupport {

namespace {

// PDF numbers have a decimal point whatever the process locale.
std::string number(double v) {
    char buf[64];
    // to_chars ignores the locale, unlike printf. Six significant digits without trailing zeros
    // turn 612.0 into 612.
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, written.ptr);
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

std::string PdfWriter::addStandardFont(const std::string& baseFont) {
    Font font;
    // Both kinds of font share this numbering, so the first font added is F1 and the next F2,
    // whichever kind they are.
    font.resourceName = "F" + std::to_string(fonts_.size() + 1);
    font.dictionary =
        "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " /Encoding /WinAnsiEncoding >>";
    fonts_.push_back(std::move(font));
    return fonts_.back().resourceName;
}

// Builds the font dictionary at once but leaves %CHARPROCS% in it, because the glyph procedures
// get their object numbers only in bytes().
std::string PdfWriter::addType3Font(const std::vector<Type3Glyph>& glyphs,
                                    std::array<double, 6> fontMatrix) {
    Font font;
    font.resourceName = "F" + std::to_string(fonts_.size() + 1);
    // The range starts inverted so that the first glyph sets both ends; codes are expected within
    // 0 to 255.
    int firstChar = 255, lastChar = 0;
    for (const auto& g : glyphs) {
        firstChar = std::min(firstChar, g.code);
        lastChar = std::max(lastChar, g.code);
    }
    // Without glyphs the range would stay 255 to 0; this makes it the single code 0 with width 0.
    if (glyphs.empty()) firstChar = lastChar = 0;
    std::string differences, widths;
    // /Widths needs one entry for each code from first to last, gaps included: glyphs at 65 and 67
    // give three widths, the middle one 0. If a code occurs twice, the later glyph's width counts.
    for (int code = firstChar; code <= lastChar; ++code) {
        double width = 0;
        for (const auto& g : glyphs)
            if (g.code == code) width = g.width;
        widths += number(width) + " ";
    }
    for (const auto& g : glyphs) {
        // Each name gets its own code in front, so glyphs may come in any order and leave gaps.
        differences += std::to_string(g.code) + " /" + g.name + " ";
        // A filled box as wide as the glyph, three quarters of the em high.
        double h = 750;
        // d1 takes the advance and then the bounding box, and the box is filled after it. A width
        // of 500 gives "500 0 0 0 500 750 d1 0 0 500 750 re f".
        font.charProcs.push_back(number(g.width) + " 0 0 0 " + number(g.width) + " " + number(h) +
                                 " d1 0 0 " + number(g.width) + " " + number(h) + " re f");
        font.glyphNames.push_back(g.name);
    }
    std::string matrix;
    for (double m : fontMatrix) matrix += number(m) + " ";
    font.dictionary = "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [" +
                      matrix + "] /Encoding << /Type /Encoding /Differences [" + differences +
                      "] >> /FirstChar " + std::to_string(firstChar) + " /LastChar " +
                      std::to_string(lastChar) + " /Widths [" + widths +
                      "] /Resources << >> /CharProcs %CHARPROCS% >>";
    fonts_.push_back(std::move(font));
    return fonts_.back().resourceName;
}

std::string PdfWriter::addImage(const std::string& dictionaryEntries, std::string data) {
    images_.push_back({dictionaryEntries, std::move(data)});
    // The name is the image's position counted from 1, and bytes() derives the same name again
    // from the index.
    return "Im" + std::to_string(images_.size());
}

void PdfWriter::addPage(std::string content, double width, double height) {
    pages_.push_back({std::move(content), width, height});
}

void PdfWriter::setInfoEntry(const std::string& key, const std::string& objectText) {
    // Setting a key again replaces its earlier value.
    info_[key] = objectText;
}

// Lays out all objects anew on each call and changes no member, so more can be added and the file
// built again. An object's number is its index in the vector plus 1.
std::string PdfWriter::bytes() const {
    // Object numbers: 1 catalog, 2 page tree, 3 resources, then fonts (and their char
    // procs), then images, then page and content pairs, then the information dictionary.
    std::vector<std::string> objects(3);
    std::string fontRefs;
    for (const auto& font : fonts_) {
        std::string dict = font.dictionary;
        // The number is fixed before the glyph procedures are appended behind the font. The first
        // font is object 4.
        int fontObject = static_cast<int>(objects.size()) + 1;
        objects.emplace_back();  // filled below, once char procs have numbers
        std::string procs = "<< ";
        for (std::size_t i = 0; i < font.charProcs.size(); ++i) {
            const std::string& body = font.charProcs[i];
            objects.push_back("<< /Length " + std::to_string(body.size()) + " >>\nstream\n" + body +
                              "\nendstream");
            // The procedure was just appended, so the vector's size is its object number.
            procs += "/" + font.glyphNames[i] + " " + std::to_string(objects.size()) + " 0 R ";
        }
        procs += ">>";
        auto pos = dict.find("%CHARPROCS%");
        // 11 is the length of %CHARPROCS%. Standard fonts lack the placeholder and keep their
        // dictionary as it is.
        if (pos != std::string::npos) dict.replace(pos, 11, procs);
        // The slot is reached by index because appending may have moved the vector's elements.
        objects[fontObject - 1] = dict;
        fontRefs += "/" + font.resourceName + " " + std::to_string(fontObject) + " 0 R ";
    }
    std::string imageRefs;
    for (std::size_t i = 0; i < images_.size(); ++i) {
        objects.push_back("<< /Type /XObject /Subtype /Image " + images_[i].entries + " /Length " +
                          std::to_string(images_[i].data.size()) + " >>\nstream\n" +
                          images_[i].data + "\nendstream");
        imageRefs += "/Im" + std::to_string(i + 1) + " " + std::to_string(objects.size()) + " 0 R ";
    }
    // All pages refer to this one dictionary, so each font and image can be used on each page.
    objects[2] = "<< /Font << " + fontRefs + ">> " +
                 (imageRefs.empty() ? "" : "/XObject << " + imageRefs + ">> ") + ">>";

    std::string kids;
    for (const auto& page : pages_) {
        // The content stream directly follows its page, which is why /Contents can name the next
        // number in advance. With one standard font and no image, the first page is object 5 and
        // its content object 6.
        int pageObject = static_cast<int>(objects.size()) + 1;
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) +
                          " " + number(page.height) + "] /Resources 3 0 R /Contents " +
                          std::to_string(pageObject + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(page.content.size()) + " >>\nstream\n" +
                          page.content + "\nendstream");
        kids += std::to_string(pageObject) + " 0 R ";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>";

    // 0 means no information dictionary, and the trailer then leaves out /Info.
    int infoObject = 0;
    if (!info_.empty()) {
        std::string dict = "<< ";
        for (const auto& [key, value] : info_) dict += "/" + key + " " + value + " ";
        objects.push_back(dict + ">>");
        infoObject = static_cast<int>(objects.size());
    }

    return pdfFromObjects(objects, infoObject);
}

std::string pdfFromObjects(const std::vector<std::string>& objects, int infoObject,
                           const std::string& version) {
    // The second line is a comment of bytes above 0x7F, which marks the file as binary for
    // programs that transfer it.
    std::string out = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    offsets.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is written, since the cross-reference table points
        // at the start of "1 0 obj".
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    // The table also counts object 0, the head of the free list, so its size is one more than the
    // number of objects.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes, including the space before the newline, because
        // readers find entries by multiplication. With version 1.4 the header takes 15 bytes, so
        // object 1 has the offset 0000000015.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R ";
    if (infoObject) out += "/Info " + std::to_string(infoObject) + " 0 R ";
    out += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

bool PdfWriter::writeTo(const std::string& path) const {
    // Binary mode keeps newlines as single bytes; otherwise the offsets and stream lengths could
    // be off.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    std::string data = bytes();
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(file);
}

std::string pdfLiteral(std::string_view bytes) {
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        // A raw carriage return in a literal string would be read back as a line feed, so line
        // ends are written as escapes.
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + ")";
}

std::string pdfHex(std::string_view bytes) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    std::string out = "<";
    // Unsigned bytes keep the table index between 0 and 15: 0xE9 gives E9.
    for (unsigned char c : bytes) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
    return out + ">";
}

std::string pdfShow(std::string_view bytes) { return pdfLiteral(bytes) + " Tj"; }

bool encryptWithQpdf(const std::string& in, const std::string& out, const std::string& userPassword,
                     const std::string& ownerPassword, bool allowExtract) {
    std::string command = "qpdf --encrypt " + shellQuote(userPassword) + " " +
                          shellQuote(ownerPassword) +
                          " 256 --extract=" + (allowExtract ? "y" : "n") + " -- " + shellQuote(in) +
                          " " + shellQuote(out) + " >/dev/null 2>&1";
    // Only status 0 counts as success, so a run that qpdf ends with warnings also returns false.
    return std::system(command.c_str()) == 0;
}

}  // namespace vexo::testsupport
