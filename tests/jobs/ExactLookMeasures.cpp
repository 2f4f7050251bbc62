// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExactLookMeasures.h"

#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "HeadlessBrowser.h"
#include "TempDir.h"
#include "tests/imaging/ImageDecoding.h"

namespace vexo {

namespace jobstest {

using testsupport::FileUrl;

namespace {

// This code gathers the numbers for comparing converted pages with their PDF. One side comes from
// the core: words with boxes from ReadCorePages and a rendered picture from RenderWithText. The
// other comes from a browser: MeasuringPage builds a page whose script reports texts and boxes as
// lines, ReadMeasurements parses that report, and StackedPages lays out pages for a screenshot.
// Iou, InkF1, Recall and Percentile then reduce such data to scores. Texts travel between C++ and
// the script percent-encoded, so blanks and newlines can separate fields and lines.
void appendUtf8(std::string& out, Unicode u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+65E5 becomes E6 97 A5.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((u >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The result also covers any gap between the two boxes, which suits joining words on a line.
Box unite(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
            std::max(a.y1, b.y1)};
}

// Only these four ASCII characters separate words, whatever the locale; the bytes of a UTF-8
// no-break space stay part of a word.
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Every byte but letters and digits as %XX, for a JavaScript decodeURIComponent.
std::string percentEncode(const std::string& text) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned here: a negative char would index before the start of hex. For
    // example, é becomes %C3%A9.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two characters after it is copied as it is. Otherwise "%41" gives
        // "A" and the loop skips the two digits.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Quotes, backslashes and newlines are all encoded, so the text cannot end the literal early: it's
// becomes 'it%27s'. The script has to decode it before use.
std::string jsString(const std::string& text) { return "'" + percentEncode(text) + "'"; }

}  // namespace

// This is the common area divided by the area covered by either box. Boxes from (0,0) to (2,2) and
// from (1,0) to (3,2) share 2 of 4 + 4 - 2 = 6, which gives 1/3.
double Iou(const Box& a, const Box& b) {
    const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    // This test comes before the product because boxes apart in both directions have two negative
    // sides, whose product would look like a real overlap.
    if (w <= 0 || h <= 0) return 0;
    const double common = w * h;
    const double all = (a.x1 - a.x0) * (a.y1 - a.y0) + (b.x1 - b.x0) * (b.y1 - b.y0) - common;
    return all > 0 ? common / all : 0;
}

// Three views of each page are collected: the core's words, tokens joined up to the next space,
// and pairs of neighbouring tokens. Boxes are in pixels at the given dpi. An unreadable file gives
// an empty list, and a last page beyond the document's end is cut back.
std::vector<CorePage> ReadCorePages(const std::string& pdfPath, int first, int last, double dpi) {
    std::vector<CorePage> pages;
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return pages;
    // With no output function the device writes nothing and merely keeps the page's text for
    // makeWordList.
    TextOutputDev text(static_cast<TextOutputFunc>(nullptr), nullptr, false, 0, false);
    for (int number = first; number <= last && number <= doc.getNumPages(); ++number) {
        doc.displayPage(&text, number, dpi, dpi, 0, /*useMediaBox=*/false, /*crop=*/true,
                        /*printing=*/true);
        CorePage page;
        std::unique_ptr<TextWordList> list = text.makeWordList();
        std::optional<BoxedText> token;
        std::optional<BoxedText> previousToken;  // of the same line
        // A line with tokens A, B and C yields the pairs "A B" and "B C". At a line end
        // previousToken is cleared, so a pair never joins the end of one line to the start of the
        // next.
        auto endToken = [&](bool lineEnd) {
            if (!token) return;
            if (previousToken)
                page.pairs.push_back({previousToken->text + " " + token->text,
                                      unite(previousToken->box, token->box)});
            page.tokens.push_back(*token);
            previousToken = lineEnd ? std::nullopt : token;
            token.reset();
        };
        for (int i = 0; list && i < list->getLength(); ++i) {
            const TextWord* word = list->get(i);
            BoxedText boxed;
            word->getBBox(&boxed.box.x0, &boxed.box.y0, &boxed.box.x1, &boxed.box.y1);
            for (int c = 0; c < word->getLength(); ++c) appendUtf8(boxed.text, *word->getChar(c));
            page.words.push_back(boxed);
            // The core can split what reads as one word into several pieces. Pieces with no space
            // between them are glued together here and their boxes united.
            if (token) {
                token->text += boxed.text;
                token->box = unite(token->box, boxed.box);
            } else {
                token = boxed;
            }
            const bool lineEnd = word->getNext() == nullptr;
            if (lineEnd || word->getSpaceAfter()) endToken(lineEnd);
        }
        // This flushes a token still open after the loop, and does nothing when the last word
        // already closed it.
        endToken(true);
        pages.push_back(std::move(page));
    }
    return pages;
}

// The page is drawn so that it fills width by height pixels and is then reduced to gray. A file
// that cannot be read or a page number outside the document returns the image unfilled.
GrayImage RenderWithText(const std::string& pdfPath, int page, int width, int height) {
    GrayImage image;
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk() || page < 1 || page > doc.getNumPages()) return image;
    double across = doc.getPageCropWidth(page), down = doc.getPageCropHeight(page);
    // The crop sizes are those of the unturned page, so a page rotated by 90 or 270 degrees needs
    // them exchanged.
    if (doc.getPageRotate(page) % 180 != 0) std::swap(across, down);
    SplashColor paper = {255, 255, 255};
    SplashOutputDev device(splashModeRGB8, 1, false, paper, true);
    device.setFontAntialias(true);
    device.setVectorAntialias(true);
    device.startDoc(&doc);
    // Resolution is pixels times 72 divided by points: 816 pixels for a page 612 points wide gives
    // 96 dpi. Each direction has its own value, so rounded pixel sizes are still met.
    doc.displayPage(&device, page, width * 72 / across, height * 72 / down, 0, false, true,
                    false);
    SplashBitmap* bitmap = device.getBitmap();
    if (!bitmap) return image;
    image.width = bitmap->getWidth();
    image.height = bitmap->getHeight();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Rows are located by the bitmap's own row size, which need not equal three times the
        // width.
        const unsigned char* row = bitmap->getDataPtr() + static_cast<std::size_t>(y) *
                                                              bitmap->getRowSize();
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = row + 3 * x;
            // The weights add up to 1000, so white stays exactly 255.
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
        }
    }
    return image;
}

GrayImage ReadPngGray(const std::string& path) {
    GrayImage image;
    const DecodedImage png = DecodePng(path);
    if (!png.ok) return image;
    image.width = png.width;
    image.height = png.height;
    image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    // Three bytes are read per pixel with the same weights as in RenderWithText, so that both
    // pictures can be held against one threshold.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = &png.pixels[3 * i];
        image.pixels[i] = static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
    return image;
}

// The expected picture is laid over shown at (left, top), and pixels darker than 128 count as ink.
// The score weighs missing and surplus ink alike: 30 common pixels with 10 extra on each side give
// 60 / 80 = 0.75.
double InkF1(const GrayImage& shown, int left, int top, const GrayImage& expected) {
    // Only the part where both pictures exist is compared. If nothing overlaps, the loops do not
    // run and the score is 1.0, as for two blank pictures.
    const int width = std::min(shown.width - left, expected.width);
    const int height = std::min(shown.height - top, expected.height);
    long both = 0, shownOnly = 0, expectedOnly = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool a = shown.at(left + x, top + y) < 128;
            const bool b = expected.at(x, y) < 128;
            both += a && b;
            shownOnly += a && !b;
            expectedOnly += b && !a;
        }
    }
    const long all = 2 * both + shownOnly + expectedOnly;
    return all == 0 ? 1.0 : 2.0 * both / all;
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

// This picks an actual value by rank without interpolating: of four values, a share of 0.5 gives
// rank 2, the lower of the middle two. The share must not exceed 1, or the rank would pass the
// end. The list is taken by value, so sorting leaves the caller's order alone.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * values.size()));
    // A share of 0 gives rank 0, which is mapped to the smallest value.
    return values[rank == 0 ? 0 : rank - 1];
}

// The position of a document and of a query in these lists is the number the script reports, so
// ReadMeasurements must be given results for the same lists in the same order.
std::string MeasuringPage(const std::vector<DocumentRequest>& documents) {
    std::string list;
    for (const DocumentRequest& document : documents) {
        list += "{url: " + jsString(FileUrl(document.path)) +
                ", measure: " + (document.measure ? "true" : "false") + ", queries: [";
        for (const std::string& query : document.queries) list += jsString(query) + ",";
        list += "]},\n";
    }
    // Frames are loaded one after another, and the report replaces PENDING only at the very end. T
    // lines hold a document's text, taken from a clone without style and script elements; W lines
    // hold a tspan and its box, and H lines the box of a query's hit. A hit's box joins those of
    // its first and last characters, and each query stops after 5000 finds. The browser must let
    // the page reach into its file frames.
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="result">PENDING</pre><script>
const documents = [
)" + list + R"(];
const lines = [];
const enc = encodeURIComponent;
function load(url) {
  return new Promise(resolve => {
    const f = document.createElement('iframe');
    f.onload = () => resolve(f);
    f.src = decodeURIComponent(url);
    document.body.appendChild(f);
  });
}
// A box in the frame of a text element, on the page.
function onPage(element, b) {
  const text = element.closest('text');
  const t = text && text.transform.baseVal.consolidate();
  if (!t) return b;
  const ps = [[b[0], b[1]], [b[2], b[1]], [b[0], b[3]], [b[2], b[3]]].map(
      ([x, y]) => new DOMPoint(x, y).matrixTransform(t.matrix));
  return [Math.min(...ps.map(p => p.x)), Math.min(...ps.map(p => p.y)),
          Math.max(...ps.map(p => p.x)), Math.max(...ps.map(p => p.y))];
}
// The union of the boxes of characters from..to-1 of a word's tspan.
function charsBox(tspan, from, to) {
  let b = [Infinity, Infinity, -Infinity, -Infinity];
  for (let i = Math.max(from, 0); i < Math.min(to, tspan.getNumberOfChars()); i++) {
    const e = tspan.getExtentOfChar(i);
    b = [Math.min(b[0], e.x), Math.min(b[1], e.y), Math.max(b[2], e.x + e.width),
         Math.max(b[3], e.y + e.height)];
  }
  return b[0] <= b[2] ? onPage(tspan, b) : null;
}
function unite(a, b) {
  if (!a) return b;
  if (!b) return a;
  return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
}
function box(b) { return b.map(v => v.toFixed(2)).join(' '); }
(async () => {
  try {
    for (let d = 0; d < documents.length; d++) {
      const f = await load(documents[d].url);
      const doc = f.contentDocument, win = f.contentWindow;
      const body = doc.body.cloneNode(true);
      for (const s of body.querySelectorAll('style, script')) s.remove();
      lines.push(['T', d, enc(body.textContent)].join(' '));
      if (!documents[d].measure) continue;
      for (const t of doc.querySelectorAll('svg text tspan')) {
        const b = charsBox(t, 0, t.getNumberOfChars());
        if (b) lines.push(['W', d, enc(t.textContent), box(b)].join(' '));
      }
      const queries = documents[d].queries;
      for (let q = 0; q < queries.length; q++) {
        const query = decodeURIComponent(queries[q]);
        const selection = win.getSelection();
        selection.removeAllRanges();
        for (let n = 0; n < 5000 && win.find(query, true, false, false, false, false, false); n++) {
          const r = selection.getRangeAt(0);
          const s = r.startContainer.parentNode, e = r.endContainer.parentNode;
          const first = s.tagName == 'tspan' ? charsBox(s, r.startOffset, r.startOffset + 1) : null;
          const last = e.tagName == 'tspan' ? charsBox(e, r.endOffset - 1, r.endOffset) : null;
          const hit = unite(first, last);
          if (hit) lines.push(['H', d, q, box(hit)].join(' '));
          // The next search starts a character on, so overlapping occurrences (". ." in
          // ". . .") are each found.
          selection.collapse(r.startContainer, r.startOffset + 1);
        }
      }
    }
    lines.push('DONE');
  } catch (e) { lines.push('ERROR ' + e); }
  document.getElementById('result').textContent = lines.join('\n');
})();
</script></body></html>
)";
}

// Only a report containing the DONE line counts. A script that failed or was still pending gives
// nullopt, so partial measurements are never taken for complete ones.
std::optional<std::vector<BrowserDocument>> ReadMeasurements(const std::string& result,
                                                             std::size_t documents) {
    std::vector<BrowserDocument> read(documents);
    std::istringstream lines(result);
    bool done = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind;
        std::size_t d = 0;
        fields >> kind;
        if (kind == "DONE") done = true;
        // DONE and ERROR lines have no document number, so they leave here, as do numbers outside
        // the list.
        if (!(fields >> d) || d >= documents) continue;
        if (kind == "T") {
            std::string text;
            fields >> text;
            read[d].text = percentDecode(text);
        } else if (kind == "W") {
            BoxedText word;
            fields >> word.text >> word.box.x0 >> word.box.y0 >> word.box.x1 >> word.box.y1;
            word.text = percentDecode(word.text);
            read[d].words.push_back(word);
        } else if (kind == "H") {
            std::size_t query = 0;
            Box hit;
            fields >> query >> hit.x0 >> hit.y0 >> hit.x1 >> hit.y1;
            // The list grows only as far as the highest query with a hit: if query 2 is the first
            // found, entries 0 and 1 are empty. Later queries without hits get no entry, so the
            // size must be checked before indexing.
            if (read[d].hits.size() <= query) read[d].hits.resize(query + 1);
            read[d].hits[query].push_back(hit);
        }
    }
    if (!done) return std::nullopt;
    return read;
}

std::string StackedPages(const std::vector<ShownPage>& pages) {
    // Each page file shows its page 8 pixels in (the body's margin): its frame is moved
    // back by as much inside a box of the page's size.
    std::string out = R"(<!DOCTYPE html><html><head><style>
body { margin: 0; background: #fff; }
div { position: absolute; left: 0; overflow: hidden; }
iframe { position: absolute; left: -8px; top: -8px; border: 0; }
</style></head><body>
)";
    int top = 0;
    for (const ShownPage& page : pages) {
        // The frame is 16 pixels larger than the page each way, 8 for the margin on either side,
        // and the surrounding box clips the excess.
        out += "<div style=\"top:" + std::to_string(top) + "px;width:" +
               std::to_string(page.width) + "px;height:" + std::to_string(page.height) +
               "px\"><iframe scrolling=\"no\" src=\"" + FileUrl(page.path) + "\" style=\"width:" +
               std::to_string(page.width + 16) + "px;height:" + std::to_string(page.height + 16) +
               "px\"></iframe></div>\n";
        // Pages follow without a gap, so each one starts at the sum of the heights before it.
        top += page.height;
    }
    out += "</body></html>\n";
    return out;
}

// The size is read from the first DIV of exactly this form. If the mark or its height is missing,
// the fields concerned keep their defaults.
ShownPage DeclaredPageSize(const std::string& pagePath) {
    ShownPage page{pagePath};
    const std::string html = testsupport::readFile(pagePath);
    const std::string mark = "<DIV style=\"position:relative;width:";
    const std::size_t at = html.find(mark);
    if (at == std::string::npos) return page;
    // atoi stops at the first character that is not a digit, so the unit after the number does no
    // harm.
    page.width = std::atoi(html.c_str() + at + mark.size());
    const std::size_t height = html.find(";height:", at);
    if (height != std::string::npos) page.height = std::atoi(html.c_str() + height + 8);
    return page;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isSpace(static_cast<unsigned char>(c))) {
            // Testing for an empty word keeps leading blanks and runs of blanks from producing
            // empty entries. The clear that follows gives the moved-from string a known state
            // again.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Each found word can satisfy only one expected word, and order plays no part. Expecting a, a, b
// and finding a, b, b gives two hits of three. Surplus found words do not lower the score, and an
// empty expectation counts as fully met.
double Recall(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
    if (expected.empty()) return 1;
    std::map<std::string, int> available;
    for (const std::string& word : found) ++available[word];
    int hits = 0;
    for (const std::string& word : expected) {
        auto it = available.find(word);
        if (it != available.end() && it->second > 0) {
            --it->second;
            ++hits;
        }
    }
    return static_cast<double>(hits) / expected.size();
}

}  // namespace jobstest

}  // namespace vexo
