// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchDocuments.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PdfWriter.h"

namespace vexo {

namespace benchdocs {

namespace {

using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;

// A small deterministic generator, so every run draws the same pages.
class Random {
  public:
    // Multiplying by a large odd constant, modulo 2^32, spreads small seeds such as 1, 3 and 5 far
    // apart, so their sequences do not begin alike.
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t next() {
        // Unsigned arithmetic wraps, which serves as the generator's modulus of 2^32.
        state_ = state_ * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few steps, so they are dropped.
        // Callers take small remainders, even % 2, which would otherwise just alternate. The
        // result has 24 bits.
        return state_ >> 8;
    }
    double uniform(double low, double high) {
        // One draw picks one of 10000 equal steps, and high itself is never reached: uniform(20,
        // 220) gives 20 to 219.98.
        return low + (high - low) * (next() % 10000) / 10000.0;
    }

  private:
    std::uint32_t state_;
};

// Two fixed decimals, since PDF numbers may not use exponent notation. The coordinates and colours
// passed here are far shorter than the buffer.
std::string fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Callers take the length from sizeof, so words can be added freely, but that changes which words
// each draw picks and so the generated pages.
const char* kWords[] = {"background", "page",   "render", "the",    "of",      "conversion",
                        "text",       "layer",  "image",  "a",      "quality", "document",
                        "and",        "folder", "frame",  "output", "style",   "line"};

}  // namespace

// The generator is seeded once, before the page loop, so pages differ from each other while a
// longer document starts with the same pages as a shorter one.
bool WriteTextHeavyPdf(const std::string& path, int pages) {
    PdfWriter pdf;
    std::string times = pdf.addStandardFont("Times-Roman");
    std::string helvetica = pdf.addStandardFont("Helvetica-Bold");
    // 65 and 66 are the codes of A and B, the only letters shown in this font below.
    std::string boxes = pdf.addType3Font({{65, "A", 700}, {66, "B", 500}});
    Random random(1);
    for (int p = 0; p < pages; ++p) {
        std::string content = "0.2 0.2 0.6 RG 1 w 54 740 m 558 740 l S ";
        content += "BT /" + boxes + " 18 Tf 54 750 Td " + pdfShow("ABAB") + " ET ";
        content += "BT /" + helvetica + " 14 Tf 130 750 Td " + pdfShow("Chapter heading") + " ET ";
        // TL sets the 12 point leading that each T* moves down by. From 720, the 60th baseline is
        // at 720 - 59 * 12 = 12, still on the page.
        content += "BT /" + times + " 10 Tf 12 TL 54 720 Td ";
        for (int line = 0; line < 60; ++line) {
            std::string text;
            // Stops at the first word that reaches 95 characters. The longest word takes 11 with
            // its space, so a line holds 95 to 105.
            while (text.size() < 95) {
                text += kWords[random.next() % (sizeof kWords / sizeof *kWords)];
                text += ' ';
            }
            content += pdfShow(text) + " T* ";
        }
        content += "ET";
        pdf.addPage(content);
    }
    return pdf.writeTo(path);
}

bool WriteMixedPdf(const std::string& path, int pages) {
    PdfWriter pdf;
    std::string times = pdf.addStandardFont("Times-Roman");
    Random random(3);
    for (int p = 0; p < pages; ++p) {
        // Thirty lines at 12 points end at 740 - 29 * 12 = 392, which keeps the text above the
        // chart's top at 360.
        std::string content = "BT /" + times + " 10 Tf 12 TL 54 740 Td ";
        for (int line = 0; line < 30; ++line) {
            std::string text;
            while (text.size() < 95) {
                text += kWords[random.next() % (sizeof kWords / sizeof *kWords)];
                text += ' ';
            }
            content += pdfShow(text) + " T* ";
        }
        // The text object must end here, because path operators are not allowed inside BT and ET.
        content += "ET ";
        // The chart: a shaded backdrop of thin strips, axes, bars and a trend line.
        for (int i = 0; i < 60; ++i)
            content += fixed(0.85 + i * 0.0025) + " " + fixed(0.9 - i * 0.001) + " 0.95 rg " +
                       fixed(100 + i * 6) + " 120 6 240 re f ";
        content += "0 0 0 RG 1 w 100 120 m 100 360 l 460 360 l S ";
        // Bars stand on y = 120 and are less than 220 high, so they stay below 340. The last one
        // spans 429 to 449, inside the backdrop's right edge at 460.
        for (int bar = 0; bar < 12; ++bar)
            content += fixed(0.1 + bar * 0.06) + " 0.3 0.6 rg " + fixed(110 + bar * 29) +
                       " 120 20 " + fixed(random.uniform(20, 220)) + " re f ";
        // This is point 0 of the trend line, so the loop starts at 1. It uses the bars' spacing of
        // 29, placing each point above a bar's left edge.
        content += "0.8 0.1 0.1 RG 2 w 110 150 m";
        for (int point = 1; point < 12; ++point)
            content += " " + fixed(110 + point * 29) + " " + fixed(random.uniform(140, 330)) + " l";
        content += " S";
        pdf.addPage(content);
    }
    return pdf.writeTo(path);
}

// The 120 colour strips advance by 5.1 and are 5.2 wide: together they span the 612 point page,
// and the slight overlap leaves no seams between them.
bool WriteGraphicsHeavyPdf(const std::string& path, int pages) {
    PdfWriter pdf;
    std::string helvetica = pdf.addStandardFont("Helvetica");
    for (int p = 0; p < pages; ++p) {
        // Seeding per page makes a page depend on its index alone, not on how many draws earlier
        // pages made.
        Random random(static_cast<std::uint32_t>(p) + 7);
        std::string content;
        // Colour strips, like a gradient.
        for (int i = 0; i < 120; ++i)
            content += fixed(i / 120.0) + " 0.4 " + fixed(1 - i / 120.0) + " rg " + fixed(i * 5.1) +
                       " 0 5.2 200 re f ";
        // A photo-like image: a noisy 96 x 96 gradient, scaled up.
        std::string samples;
        // Rows of interleaved RGB bytes, 96 * 96 * 3 = 27648 in all. The image has no filter, so
        // this count must agree with the /W, /H and /BPC written below.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                // One noise value is shared by the three channels, so the grain changes brightness
                // more than hue.
                int noise = static_cast<int>(random.next() % 40);
                samples += static_cast<char>(std::min(255, x * 2 + noise));
                samples += static_cast<char>(std::min(255, y * 2 + noise));
                samples += static_cast<char>(std::min(255, 128 + noise));
            }
        // q and Q confine the scaling to the image. Exactly one whitespace character follows ID
        // before the samples begin.
        content +=
            "q 300 0 0 300 280 220 cm BI /W 96 /H 96 /CS /RGB /BPC 8 ID\n" + samples + "\nEI Q ";
        // Shapes: filled rectangles, stroked curves and filled circles.
        for (int i = 0; i < 150; ++i) {
            content += fixed(random.uniform(0, 1)) + " " + fixed(random.uniform(0, 1)) + " " +
                       fixed(random.uniform(0, 1)) + " rg ";
            // Position and size are drawn independently, so a rectangle may run past the right or
            // top edge: 560 + 60 is beyond 612.
            content += fixed(random.uniform(0, 560)) + " " + fixed(random.uniform(200, 740)) + " " +
                       fixed(random.uniform(5, 60)) + " " + fixed(random.uniform(5, 60)) + " re f ";
        }
        for (int i = 0; i < 80; ++i) {
            content += fixed(random.uniform(0.3, 3)) + " w " + fixed(random.uniform(0, 1)) + " 0 " +
                       fixed(random.uniform(0, 1)) + " RG ";
            content += fixed(random.uniform(0, 612)) + " " + fixed(random.uniform(0, 792)) + " m ";
            // The c operator takes two control points and an end point, hence six numbers after
            // the starting m.
            content += fixed(random.uniform(0, 612)) + " " + fixed(random.uniform(0, 792)) + " " +
                       fixed(random.uniform(0, 612)) + " " + fixed(random.uniform(0, 792)) + " " +
                       fixed(random.uniform(0, 612)) + " " + fixed(random.uniform(0, 792)) +
                       " c S ";
        }
        for (int i = 0; i < 40; ++i) {
            double cx = random.uniform(40, 570), cy = random.uniform(40, 750);
            // 0.5523 is the usual control point distance for drawing a quarter circle as one cubic
            // curve: a radius of 10 gives k = 5.523.
            double r = random.uniform(4, 30), k = r * 0.5523;
            content += "0 " + fixed(random.uniform(0, 1)) + " 0.3 rg ";
            // Four quarter curves run counterclockwise from the rightmost point through top, left
            // and bottom, and back to the start.
            content += fixed(cx + r) + " " + fixed(cy) + " m " + fixed(cx + r) + " " +
                       fixed(cy + k) + " " + fixed(cx + k) + " " + fixed(cy + r) + " " + fixed(cx) +
                       " " + fixed(cy + r) + " c " + fixed(cx - k) + " " + fixed(cy + r) + " " +
                       fixed(cx - r) + " " + fixed(cy + k) + " " + fixed(cx - r) + " " + fixed(cy) +
                       " c " + fixed(cx - r) + " " + fixed(cy - k) + " " + fixed(cx - k) + " " +
                       fixed(cy - r) + " " + fixed(cx) + " " + fixed(cy - r) + " c " +
                       fixed(cx + k) + " " + fixed(cy - r) + " " + fixed(cx + r) + " " +
                       fixed(cy - k) + " " + fixed(cx + r) + " " + fixed(cy) + " c f ";
        }
        content += "BT /" + helvetica + " 9 Tf 54 30 Td " + pdfShow("Figure caption text") + " ET";
        pdf.addPage(content);
    }
    return pdf.writeTo(path);
}

// The divisors 24 and 5 in the draws below are the lengths of the word, colour, size and font
// lists, so a list and its divisor must change together.
bool WriteStyledTextPdf(const std::string& path, int pages) {
    static const char* const kStyledWords[] = {
        "lorem", "ipsum",   "dolor",   "sit",     "amet",   "consectetur", "adipiscing", "elit",
        "sed",   "do",      "tempor",  "magna",   "aliqua", "enim",        "minim",      "veniam",
        "quis",  "nostrud", "ullamco", "laboris", "nisi",   "aliquip",     "commodo",    "duis"};
    static const char* const kColours[] = {"0 0 0", "0.8 0 0", "0 0 0.6", "0.2 0.4 0.2",
                                           "0.5 0.5 0.5"};
    static const int kFontSizes[] = {8, 9, 10, 11, 12};
    PdfWriter pdf;
    std::vector<std::string> fonts;
    for (const char* name :
         {"Times-Roman", "Helvetica", "Courier", "Times-Bold", "Helvetica-Oblique"})
        fonts.push_back(pdf.addStandardFont(name));
    Random random(5);
    for (int page = 0; page < pages; ++page) {
        std::string content;
        for (int line = 0; line < 55; ++line) {
            // Each line is its own text object, so Td counts from the page origin. The last
            // baseline is 760 - 54 * 13 = 58.
            content += "BT 40 " + std::to_string(760 - line * 13) + " Td ";
            int segments = 2 + static_cast<int>(random.next() % 2);
            for (int s = 0; s < segments; ++s) {
                // No position is set between segments: Tj leaves the text position at the end of
                // what it showed, so the next segment continues the line.
                content += "/" + fonts[random.next() % 5] + " " +
                           std::to_string(kFontSizes[random.next() % 5]) + " Tf " +
                           kColours[random.next() % 5] + " rg (";
                int count = 3 + static_cast<int>(random.next() % 4);
                for (int w = 0; w < count; ++w) {
                    // Words go into the PDF string unescaped, so the list must not contain
                    // parentheses or backslashes.
                    content += kStyledWords[random.next() % 24];
                    content += ' ';
                }
                content += ") Tj ";
            }
            content += "ET\n";
        }
        pdf.addPage(std::move(content));
    }
    return pdf.writeTo(path);
}

}  // namespace benchdocs

}  // namespace vexo
