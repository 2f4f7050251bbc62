// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlowPageDocuments.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PdfWriter.h"
#include "imaging/JpegWriter.h"

namespace vexo {

namespace benchdocs {

namespace {

// PDF objects numbered from 1 in the order added, written with a cross-reference table.
class RawPdf {
  public:
    // The returned number is the new object count, so it can be used in ref() at once. Objects
    // that are referred to are therefore added before those that name them.
    int add(std::string object) {
        objects_.push_back(std::move(object));
        return static_cast<int>(objects_.size());
    }
    // Replaces an object already added, and number must be from 1 to the current count. It lets
    // objects 1 and 2 be reserved first and filled in once the pages are known.
    void set(int number, std::string object) { objects_[number - 1] = std::move(object); }
    // Data may be binary, with zero bytes. /Length counts the data alone, not the line break
    // before endstream, and is added here, so the dictionary passed in must not carry its own.
    static std::string stream(const std::string& dictionary, const std::string& data) {
        return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
               data + "\nendstream";
    }
    static std::string ref(int number) { return std::to_string(number) + " 0 R"; }

    bool writeTo(const std::string& path) const {
        const std::string out = testsupport::pdfFromObjects(objects_, 0, "1.7");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
        // fclose comes first in the condition so that the file is closed even after a short write.
        // Its result counts too, because buffered bytes may fail to reach the disk only then.
        return std::fclose(file) == 0 && written;
    }

  private:
    std::vector<std::string> objects_;
};

// Catalog (1) and page tree (2) around the page objects.
void finishDocument(RawPdf& pdf, const std::vector<int>& pages) {
    std::string kids;
    for (int page : pages) kids += RawPdf::ref(page) + " ";
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.set(2,
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
}

// Each component must be from 0 to 255 to take exactly two digits: 30, 60, 120 gives 1e3c78. Six
// digits and the terminator fit the buffer.
std::string hexColour(int r, int g, int b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", r, g, b);
    return text;
}

// The data compressed as a FlateDecode stream holds it, as content streams usually are.
std::string flate(const std::string& data) {
    // The size goes in as the buffer's capacity, the worst case for this input, and comes back as
    // the compressed length, to which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  6) != Z_OK)
        return {};
    // Even empty input compresses to a few bytes, so an empty result can only mean failure.
    out.resize(size);
    return out;
}

// A smooth CMYK picture of width x height, 8 bits a sample, compressed for FlateDecode in
// bands of rows, so no whole image is held.
std::string flateCmykPicture(int width, int height) {
    // Zeroed allocator fields make zlib use its default memory functions.
    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) return {};
    std::string out;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    std::vector<unsigned char> chunk(1 << 16);
    bool ok = true;
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = row.data() + static_cast<std::size_t>(x) * 4;
            // Integer division gives broad flat steps, which compress well, and the masks keep
            // each sample in a byte. At 8000 pixels cyan can reach 199 + 88 = 287, which wraps to
            // 31.
            p[0] = static_cast<unsigned char>((x / 40 + y / 90) & 0xFF);
            p[1] = static_cast<unsigned char>((y / 35) & 0xFF);
            p[2] = static_cast<unsigned char>(((x + y) / 70) & 0xFF);
            p[3] = static_cast<unsigned char>((x / 160) & 0x3F);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row asks zlib to finish, which writes out all it still holds and the
        // closing checksum. Finishing earlier would end the stream before the picture is complete.
        const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled chunk may mean more output is waiting, so deflate is called again
        // until it leaves room. By then it has also consumed the row, whose buffer can be reused.
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            const int result = deflate(&z, flush);
            // Z_BUF_ERROR only says that no progress was possible, as when the previous call
            // filled the chunk exactly with nothing left over. It is not a failure here.
            ok = result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR;
            out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - z.avail_out);
        } while (ok && z.avail_out == 0);
    }
    // Releases the compressor's state on the failure path as well, since the loop ends through ok
    // rather than by returning.
    deflateEnd(&z);
    return ok ? out : std::string();
}

// A photo-like JPEG of width x height made in bands of rows, so no whole image is held.
std::string photoJpeg(int width, int height, int quality) {
    char* bytes = nullptr;
    std::size_t size = 0;
    // The stream grows a heap buffer, and bytes and size are dependable only after a flush or
    // close, so they are read after fclose below.
    std::FILE* memory = open_memstream(&bytes, &size);
    if (!memory) return {};
    JpegSettings settings;
    settings.quality = quality;
    auto writer = MakeJpegRowWriter(settings);
    bool ok = writer->start(width, height, memory);
    constexpr int kBand = 256;
    // Holds 256 rows: at a width of 8000 that is about 6 MB, instead of 192 MB for the whole
    // image.
    std::vector<unsigned char> band(static_cast<std::size_t>(width) * 3 * kBand);
    for (int top = 0; ok && top < height; top += kBand) {
        // The last band may be shorter: 8000 rows make 31 full bands and one of 64.
        const int rows = std::min(kBand, height - top);
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < width; ++x) {
                // The row index is relative to the band, while the colours below use the absolute
                // y, so the pattern runs on across band borders.
                unsigned char* p =
                    band.data() + (static_cast<std::size_t>(y - top) * width + x) * 3;
                // Smooth shapes with grain, so it compresses like a photograph.
                const unsigned grain =
                    (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >>
                    27;
                // Grain is the top five bits of a hash of x and y, 0 to 31. The mask limits the
                // smooth part to 223, so the sum is at most 254 and never wraps into a hard colour
                // jump.
                p[0] = static_cast<unsigned char>(((x / 31 + y / 47) & 0xDF) + grain);
                p[1] = static_cast<unsigned char>((((x >> 4) * (y >> 4) >> 6) & 0xDF) + grain);
                // At most 120 + 99 + 31 = 250, again within a byte.
                p[2] = static_cast<unsigned char>(120 + ((x ^ y) >> 3) % 100 + grain);
            }
        ok = writer->writeRows({width, rows, band.data(), static_cast<std::size_t>(width) * 3});
    }
    ok = ok && writer->finish();
    // The writer was given the stream, so it is destroyed before the stream is closed.
    writer.reset();
    std::fclose(memory);
    std::string jpeg = ok ? std::string(bytes, size) : std::string();
    // The buffer belongs to the caller after the close, whether or not encoding worked. It is
    // freed only after its bytes were copied into jpeg.
    std::free(bytes);
    return jpeg;
}

}  // namespace

bool WriteStretchedImageSlidesPdf(const std::string& path, int pages) {
    RawPdf pdf;
    // Objects 1 and 2 are reserved here for the catalog and page tree, which finishDocument fills
    // in.
    pdf.add("");
    pdf.add("");
    // Rows of a 1-bit image are padded to whole bytes, so two pixels take one byte: 0x40 starts
    // with bits 01 and 0x80 with 10, a checkerboard of the two palette colours. All pages share
    // this one object.
    const int image = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 1 /Interpolate "
        "true /ColorSpace [/Indexed /DeviceRGB 1 <" +
            hexColour(30, 60, 120) + hexColour(200, 220, 240) + ">]",
        std::string("\x40\x80", 2)));
    std::vector<int> pageObjects;
    for (int p = 0; p < pages; ++p) {
        // The image's centre falls on the page's centre: -4320 + 9600 / 2 = 480 and -2430 + 5400 /
        // 2 = 270. The bar then covers the top 70 points.
        const int content = pdf.add(RawPdf::stream(
            "", "q 9600 0 0 5400 -4320 -2430 cm /Im0 Do Q 0.1 0.2 0.4 rg 0 470 960 70 re f"));
        pageObjects.push_back(
            pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 960 540] /Resources << "
                    "/XObject << /Im0 " +
                    RawPdf::ref(image) + " >> >> /Contents " + RawPdf::ref(content) + " >>"));
    }
    finishDocument(pdf, pageObjects);
    return pdf.writeTo(path);
}

bool WriteBrochurePdf(const std::string& path, int pages) {
    RawPdf pdf;
    pdf.add("");
    pdf.add("");
    // A photo-like 600 x 850 RGB image and its soft mask, fading out at the edges.
    std::string photo, alpha;
    const int w = 600, h = 850;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            photo += static_cast<char>((x * 255 / w + (y * 7 % 13)) & 0xFF);
            photo += static_cast<char>((y * 255 / h) & 0xFF);
            photo += static_cast<char>(((x ^ y) * 3) & 0xFF);
            // Distance to the nearest edge, in pixels. Four levels per pixel make the mask 0 at
            // the border and fully opaque from 64 pixels inwards, where 256 is capped to 255.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            alpha += static_cast<char>(std::min(255, edge * 4));
        }
    // The mask is added first because the photo's dictionary needs its object number. Both have
    // the same size, so mask and photo samples match one to one.
    const int mask = pdf.add(
        RawPdf::stream("/Type /XObject /Subtype /Image /Width 600 /Height 850 /BitsPerComponent 8 "
                       "/ColorSpace /DeviceGray",
                       alpha));
    const int image = pdf.add(
        RawPdf::stream("/Type /XObject /Subtype /Image /Width 600 /Height 850 /BitsPerComponent 8 "
                       "/ColorSpace /DeviceRGB /SMask " +
                           RawPdf::ref(mask),
                       photo));
    // A full-page photo at 300 dpi, as JPEG.
    RgbImage big;
    big.width = 2480, big.height = 3508;
    // About 26 MB of pixels. Unlike photoJpeg, this encodes from a complete image in memory.
    big.pixels.resize(static_cast<std::size_t>(big.width) * big.height * 3);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            unsigned char* p = big.row(y) + 3 * x;
            p[0] = static_cast<unsigned char>((x / 7 + y / 11) & 0xFF);
            p[1] = static_cast<unsigned char>(((x * y) >> 9) & 0xFF);
            p[2] = static_cast<unsigned char>((200 + (x ^ y) % 55) & 0xFF);
        }
    char* jpegBytes = nullptr;
    std::size_t jpegSize = 0;
    std::FILE* memory = open_memstream(&jpegBytes, &jpegSize);
    JpegSettings jpeg;
    jpeg.quality = 85;
    const bool encoded = memory && WriteJpeg(big, jpeg, memory);
    // The close must come before jpegBytes and jpegSize are read, as it brings them up to date.
    if (memory) std::fclose(memory);
    const std::string jpegData = encoded ? std::string(jpegBytes, jpegSize) : std::string();
    std::free(jpegBytes);
    // The check follows free so that a failed encoding does not leak the buffer. Nothing has been
    // written to path yet.
    if (!encoded) return false;
    const int backdrop = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Image /Width 2480 /Height 3508 /BitsPerComponent 8 "
        "/ColorSpace /DeviceRGB /Filter /DCTDecode",
        jpegData));
    // The colours run along the diagonal of a unit square, from orange at the lower left to blue
    // at the upper right. The panel form is drawn in that square, and each use scales it to 120 x
    // 100.
    const int shading = pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Extend [true true] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [0.9 0.5 0.1] /C1 [0.1 0.3 0.8] /N 1 "
        ">> >>");
    // Grey falls from 1 at the centre to 0 at radius 0.7, just short of the corners at about
    // 0.707. Extending the shading keeps those at 0.
    const int maskShading = pdf.add(
        "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0.5 0.5 0 0.5 0.5 0.7] /Extend "
        "[true true] /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>");
    // A luminosity soft mask: a radial fade over the unit square.
    const int maskGroup = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Group << /S /Transparency /CS "
        "/DeviceGray >> /Resources << /Shading << /Sh0 " +
            RawPdf::ref(maskShading) + " >> >>",
        "/Sh0 sh"));
    const int softMask = pdf.add("<< /Type /ExtGState /SMask << /S /Luminosity /G " +
                                 RawPdf::ref(maskGroup) + " >> /ca 0.85 /BM /Multiply >>");
    const int shadow = pdf.add("<< /Type /ExtGState /ca 0.35 /BM /Normal >>");
    // One panel: a shaded box in a transparency group, drawn through the soft mask.
    const int panel = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Group << /S /Transparency /I true "
        ">> /Resources << /Shading << /Sh0 " +
            RawPdf::ref(shading) + " >> >>",
        "0 0 1 1 re W n /Sh0 sh"));

    std::vector<int> pageObjects;
    for (int p = 0; p < pages; ++p) {
        // Painting order matters: the backdrop covers the page, the photo goes over it through its
        // mask, and the boxes come last.
        std::string content =
            "q 595 0 0 842 0 0 cm /Backdrop Do Q q 595 0 0 842 0 0 cm /Photo Do Q ";
        for (int i = 0; i < 24; ++i) {
            // Four columns and six rows. The last box starts at x = 435 and y = 685, and ends at
            // 555 and 785, inside the page. Pages shift upwards by 0, 5 or 10 points in turn.
            const double x = 30 + (i % 4) * 135, y = 60 + (i / 4) * 125 + (p % 3) * 5;
            char box[256];
            // The shadow is drawn before its panel and moved 6 points right and down, so the panel
            // overlaps it. Each has its own q and Q, so neither graphics state reaches the next
            // box.
            std::snprintf(box, sizeof box,
                          "q /Shadow gs 0 0 0 rg %.1f %.1f 120 100 re f Q "
                          "q /Soft gs 120 0 0 100 %.1f %.1f cm /Panel Do Q ",
                          x + 6, y - 6, x, y);
            content += box;
        }
        const int contents = pdf.add(RawPdf::stream("", content));
        pageObjects.push_back(pdf.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Group << /S /Transparency "
            "/CS /DeviceRGB >> /Resources << /XObject << /Backdrop " +
            RawPdf::ref(backdrop) + " /Photo " + RawPdf::ref(image) + " /Panel " +
            RawPdf::ref(panel) + " >> /ExtGState << /Soft " + RawPdf::ref(softMask) + " /Shadow " +
            RawPdf::ref(shadow) + " >> >> /Contents " + RawPdf::ref(contents) + " >>"));
    }
    finishDocument(pdf, pageObjects);
    return pdf.writeTo(path);
}

bool WriteLargeImagePdf(const std::string& path, int pages) {
    RawPdf pdf;
    pdf.add("");
    pdf.add("");
    const std::string jpeg = photoJpeg(8000, 8000, 80);
    const std::string cmyk = flateCmykPicture(8000, 8000);
    // Both helpers return an empty string on failure, and stopping here avoids writing a file with
    // a broken image.
    if (jpeg.empty() || cmyk.empty()) return false;
    // Both pictures are stored once and shared by the pages. They are stored even if a single page
    // uses only the first.
    const int photo = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Image /Width 8000 /Height 8000 /BitsPerComponent 8 "
        "/ColorSpace /DeviceRGB /Filter /DCTDecode",
        jpeg));
    const int picture = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Image /Width 8000 /Height 8000 /BitsPerComponent 8 "
        "/ColorSpace /DeviceCMYK /Filter /FlateDecode",
        cmyk));
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::vector<int> pageObjects;
    for (int p = 0; p < pages; ++p) {
        // An image fills a unit square, so 144 makes it two inches wide and high. Its top is at
        // 576 + 144 = 720, an inch below the page's top.
        const int contents = pdf.add(
            RawPdf::stream("", "q 144 0 0 144 72 576 cm /Im0 Do Q BT /F1 11 Tf 72 556 Td (Figure " +
                                   std::to_string(p + 1) + ": the picture at two inches.) Tj ET"));
        // The content always draws /Im0, and the page's resources decide which picture that is:
        // the first page gets the JPEG, the second the CMYK picture, and so on in turn.
        pageObjects.push_back(pdf.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << "
            "/Im0 " +
            RawPdf::ref(p % 2 == 0 ? photo : picture) + " >> /Font << /F1 " + RawPdf::ref(font) +
            " >> >> /Contents " + RawPdf::ref(contents) + " >>"));
    }
    finishDocument(pdf, pageObjects);
    return pdf.writeTo(path);
}

bool WriteLongContentPdf(const std::string& path, int pages) {
    RawPdf pdf;
    pdf.add("");
    pdf.add("");
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::vector<int> pageObjects;
    unsigned seed = 12345;
    // Returns 0 to range - 1, and range must be positive. The seed is captured by reference, so
    // each call advances the one sequence that runs through all pages. The shift drops the weak
    // low bits.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int p = 0; p < pages; ++p) {
        std::string content;
        content.reserve(4u << 20);
        char op[160];
        // The size is checked between whole operations, so a page ends slightly above 4 MiB of
        // uncompressed content and never in the middle of a shape.
        while (content.size() < (4u << 20)) {
            // Twenty equal chances: 0 to 11 give an outlined letter (60 percent), 12 to 16 a line
            // of text (25) and 17 to 19 a road (15).
            const int kind = next(20);
            if (kind < 12) {
                // A letter set as outlines: a small filled shape of curves.
                const int x = next(600), y = next(780);
                // Decimals are put together from two integers, so 12 and 3 give 12.3.
                std::snprintf(op, sizeof op, "%d.%d %d.%d m", x, next(10), y, next(10));
                content += op;
                for (int c = 0; c < 6; ++c) {
                    // Two padded digits are needed for hundredths: 5 becomes .05 rather than .5.
                    // All points stay within about 6 x 8 points of the start, the size of a small
                    // letter.
                    std::snprintf(
                        op, sizeof op, " %d.%02d %d.%02d %d.%02d %d.%02d %d.%02d %d.%02d c",
                        x + next(6), next(100), y + next(8), next(100), x + next(6), next(100),
                        y + next(8), next(100), x + next(6), next(100), y + next(8), next(100));
                    content += op;
                }
                content += " h f\n";
            } else if (kind < 17) {
                // A line of text, kerned letter by letter.
                std::snprintf(op, sizeof op, "BT /F1 %d Tf %d.%d %d.%d Td [", 5 + next(6),
                              next(540), next(10), next(780), next(10));
                content += op;
                // Four to fifteen letters, each followed by a shift of -30 to 29 thousandths of
                // the font size. Only a to z occur, so nothing needs escaping in the string.
                for (int c = 0, n = 4 + next(12); c < n; ++c) {
                    std::snprintf(op, sizeof op, "(%c) %d ", 'a' + next(26), next(60) - 30);
                    content += op;
                }
                content += "] TJ ET\n";
            } else {
                // A road: a short stroked polyline.
                int x = next(612), y = next(792);
                std::snprintf(op, sizeof op, "%.2f %.2f %.2f RG %.1f w %d.%d %d.%d m",
                              next(100) / 100.0, next(100) / 100.0, next(100) / 100.0,
                              0.2 + next(10) / 10.0, x, next(10), y, next(10));
                content += op;
                for (int s = 0, n = 2 + next(5); s < n; ++s) {
                    // Each point moves up to 10 points from the last in either direction, so the
                    // road wanders and may leave the page.
                    x += next(21) - 10, y += next(21) - 10;
                    std::snprintf(op, sizeof op, " %d.%d %d.%d l", x, next(10), y, next(10));
                    content += op;
                }
                content += " S\n";
            }
        }
        // The stream's /Length is that of the compressed bytes, as they are what stream()
        // receives.
        const int contents = pdf.add(RawPdf::stream("/Filter /FlateDecode", flate(content)));
        pageObjects.push_back(
            pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                    "<< /F1 " +
                    RawPdf::ref(font) + " >> >> /Contents " + RawPdf::ref(contents) + " >>"));
    }
    finishDocument(pdf, pageObjects);
    return pdf.writeTo(path);
}

}  // namespace benchdocs

}  // namespace vexo
