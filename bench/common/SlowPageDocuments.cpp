#include "SlowPageDocuments.h"

#include "imaging/JpegWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace vexo {

namespace benchdocs {

namespace {

// PDF objects numbered from 1 in the order added, written with a cross-reference table.
class RawPdf {
  public:
    int add(std::string object) {
        objects_.push_back(std::move(object));
        return static_cast<int>(objects_.size());
    }
    void set(int number, std::string object) { objects_[number - 1] = std::move(object); }
    static std::string stream(const std::string& dictionary, const std::string& data) {
        return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
               data + "\nendstream";
    }
    static std::string ref(int number) { return std::to_string(number) + " 0 R"; }

    bool writeTo(const std::string& path) const {
        std::string out = "%PDF-1.7\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) +
               " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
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

std::string hexColour(int r, int g, int b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", r, g, b);
    return text;
}

}  // namespace

bool WriteStretchedImageSlidesPdf(const std::string& path, int pages) {
    RawPdf pdf;
    pdf.add("");
    pdf.add("");
    const int image = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 1 /Interpolate "
        "true /ColorSpace [/Indexed /DeviceRGB 1 <" +
            hexColour(30, 60, 120) + hexColour(200, 220, 240) + ">]",
        std::string("\x40\x80", 2)));
    std::vector<int> pageObjects;
    for (int p = 0; p < pages; ++p) {
        const int content = pdf.add(
            RawPdf::stream("", "q 9600 0 0 5400 -4320 -2430 cm /Im0 Do Q 0.1 0.2 0.4 rg 0 470 960 70 re f"));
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
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            alpha += static_cast<char>(std::min(255, edge * 4));
        }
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
    if (memory) std::fclose(memory);
    const std::string jpegData = encoded ? std::string(jpegBytes, jpegSize) : std::string();
    std::free(jpegBytes);
    if (!encoded) return false;
    const int backdrop = pdf.add(RawPdf::stream(
        "/Type /XObject /Subtype /Image /Width 2480 /Height 3508 /BitsPerComponent 8 "
        "/ColorSpace /DeviceRGB /Filter /DCTDecode",
        jpegData));
    const int shading = pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Extend [true true] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [0.9 0.5 0.1] /C1 [0.1 0.3 0.8] /N 1 "
        ">> >>");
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
        std::string content = "q 595 0 0 842 0 0 cm /Backdrop Do Q q 595 0 0 842 0 0 cm /Photo Do Q ";
        for (int i = 0; i < 24; ++i) {
            const double x = 30 + (i % 4) * 135, y = 60 + (i / 4) * 125 + (p % 3) * 5;
            char box[256];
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
            RawPdf::ref(backdrop) + " /Photo " + RawPdf::ref(image) + " /Panel " + RawPdf::ref(panel) + " >> /ExtGState << /Soft " +
            RawPdf::ref(softMask) + " /Shadow " + RawPdf::ref(shadow) + " >> >> /Contents " +
            RawPdf::ref(contents) + " >>"));
    }
    finishDocument(pdf, pageObjects);
    return pdf.writeTo(path);
}

}  // namespace benchdocs

}  // namespace vexo
