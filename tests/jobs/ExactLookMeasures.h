// SPDX-License-Identifier: GPL-3.0-or-later
// Measures of the exact look against the PDF core itself: the words its text analysis finds
// on a page (with their boxes), its rendering of the page with the text, and what headless
// Chromium shows and holds of the converted pages: their pixels, the boxes of their words,
// the browser's search over them and their text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vexo {

namespace jobstest {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
double Iou(const Box& a, const Box& b);

struct BoxedText {
    std::string text;  // UTF-8
    Box box;
};

// A page as the core's text analysis reads it, in device pixels at the dpi asked for.
struct CorePage {
    std::vector<BoxedText> words;  // the core's words
    std::vector<BoxedText> tokens;  // what a reader finds between spaces: words the core joins
                                    // without a space make one
    std::vector<BoxedText> pairs;   // two neighbouring tokens of a line, a space between
};

// Pages first..last of the PDF at dpi, as the conversion displays them.
std::vector<CorePage> ReadCorePages(const std::string& pdfPath, int first, int last, double dpi);

// Grey levels, rows top first.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    unsigned char at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// The core's rendering of a page with its text at width x height pixels (empty for a page it
// cannot give).
GrayImage RenderWithText(const std::string& pdfPath, int page, int width, int height);
// A PNG file in grey levels; empty when it cannot be read.
GrayImage ReadPngGray(const std::string& path);

// F1 of the dark pixels (grey below 128) of `shown`'s part at (left, top) against `expected`,
// over the area they share.
double InkF1(const GrayImage& shown, int left, int top, const GrayImage& expected);

double Median(std::vector<double> values);
// The value below which `share` (0..1) of the values lie (nearest rank).
double Percentile(std::vector<double> values, double share);

// What the browser holds of one converted document: its text (its STYLE elements left out),
// the box of each word of its text layer (the union of the boxes of the word's characters),
// and, for each query, where each of the browser's search hits lies.
struct BrowserDocument {
    std::string text;
    std::vector<BoxedText> words;
    std::vector<std::vector<Box>> hits;  // per query, in the order of the queries
};

struct DocumentRequest {
    std::string path;                  // an HTML file of the output
    bool measure = false;              // words and queries too, not only the text
    std::vector<std::string> queries;  // searched with window.find, one hit after the other
};

// The page the browser runs (no script goes into the output itself): it loads each
// document in a frame and writes what it found into <pre id="result">.
std::string MeasuringPage(const std::vector<DocumentRequest>& documents);
// Reads the result the measuring page wrote; empty when it is not complete.
std::optional<std::vector<BrowserDocument>> ReadMeasurements(const std::string& result,
                                                             std::size_t documents);

// A page that shows the given output pages one below the other, each at its size without
// the page's margin, for a screenshot. Each entry: the page file, its width and height.
struct ShownPage {
    std::string path;
    int width = 0;
    int height = 0;
};
std::string StackedPages(const std::vector<ShownPage>& pages);

// The width and height an output page declares for itself; 0 x 0 when it declares none.
ShownPage DeclaredPageSize(const std::string& pagePath);

// Words of a text: what is between white space.
std::vector<std::string> SplitWords(const std::string& text);
// The share of `expected` (counted with repeats) found among `found`.
double Recall(const std::vector<std::string>& expected, const std::vector<std::string>& found);

}  // namespace jobstest

}  // namespace vexo
