// SPDX-License-Identifier: GPL-3.0-or-later
// The exact look as a reader's browser (headless Chromium) shows it, measured against the PDF
// core: the pages look like the core's rendering of the PDF (ink F1, at pixel density 1 and
// 2), the browser holds the words the core finds (recall no lower than the layout look's, in
// every layout), each word's box in the browser covers the word on the page (IoU), also for
// a reader with a 16-pixel minimum font size, and the browser's search finds every word and
// every pair of neighbouring words of a line where they stand. On small generated pages, and
// on LaTeX manuals where Debian's texlive-latex-base-doc is installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ExactLookMeasures.h"
#include "HeadlessBrowser.h"
#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "WorkerFixtures.h"
#include "jobs/setup/CoreSettings.h"
#include "jobs/worker/SourcePath.h"

namespace vexo {

namespace {

using namespace jobstest;
using testsupport::BrowserSettings;
using testsupport::HeadlessBrowser;
using testsupport::pdfShow;
using testsupport::PdfWriter;

// Must agree with kDpi below: this index sets the resolution the pages are converted at, kDpi the
// one ReadCorePages reports boxes in. Changing only one of them scales one set of boxes and every
// IoU drops.
constexpr int kZoom100 = 2;  // pageZoom index: 100 dpi
constexpr double kDpi = 100;
// The core's words are UTF-8 and are matched byte for byte with what the browser holds, so the
// output is written in the same encoding.
constexpr int kUtf8 = 2;     // textEncoding index
constexpr int kFrame = 0, kPageFiles = 1, kSingle = 2;

// The thresholds the exact look is held to.
constexpr double kMinInkF1 = 0.97;
// Taken over the words of all sources together. A word the browser does not hold counts as 0, so
// losing more than a tenth of the words brings the tenth percentile below to 0.
constexpr double kMinMedianIou = 0.85;
constexpr double kMinTenthPercentileIou = 0.80;
// For boxes of equal height and 40 pixels width, a shift of 10 gives 30 / 50 = 0.6 and counts as
// found; a shift of 20 gives 20 / 60 = 0.33 and does not.
constexpr double kFoundIou = 0.5;  // a search hit this much over a word is that word found

// Both page numbers are inclusive and are the PDF's own, counted from 1. They go into the job's
// page range and into the names of the page files alike.
struct Source {
    std::string pdf;
    int first;
    int last;
};

// A page of text set the way documents set it: justified lines whose word gaps differ (TJ
// with kerning), several fonts and sizes, small print below a 16-pixel minimum font size,
// a superscript, a line turned by a quarter, punctuation, a character outside ASCII.
bool WriteTextPages(const std::string& path) {
    PdfWriter pdf;
    const auto times = pdf.addStandardFont("Times-Roman");
    const auto bold = pdf.addStandardFont("Helvetica-Bold");
    const auto mono = pdf.addStandardFont("Courier");
    std::string page =
        "BT /" + bold + " 18 Tf 72 720 Td " + pdfShow("Exact look, measured") + " ET\n";
    // A TJ number moves the next string back by thousandths of the font size, so a negative one
    // widens the gap: -420 at 12 points adds 5.04 points. The strings hold no space characters, so
    // only the gaps separate the words, while the 80 between W and A pulls a kerned pair together
    // inside one word.
    const char* lines[] = {
        "[(Justified)-420(lines)-380(spread)-450(their)-400(words)-390(over)-410(the)-430(width)]",
        "[(of)-250(the)-260(column,)-900(so)-240(the)-250(gaps)-1200(differ)-260(from)-240(word)"
        "-250(to)-260(word.)]",
        "[(Kerned)-20(pairs)-333(like)-333(AV)-333(and)-333(W)80(A)-333(stay)-333(one)-333(word.)]",
    };
    // Baselines run up from the bottom of the page: the three lines stand at 680, 664 and 648,
    // which keeps them clear of the line at 600.
    int y = 680;
    for (const char* line : lines) {
        page += "BT /" + times + " 12 Tf 72 " + std::to_string(y) + " Td " + line + " TJ ET\n";
        y -= 16;
    }
    page += "BT /" + times + " 12 Tf 72 600 Td (E = mc) Tj 0 5 Td /" + times +
            " 8 Tf (2) Tj ET\n";
    page += "BT /" + mono + " 10 Tf 72 570 Td " + pdfShow("monospaced code_sample(42);") + " ET\n";
    // 7 points are about 9.7 pixels at 100 dpi, well below the 16-pixel minimum font size of the
    // second browser run, so this line shows whether the word boxes survive the enlargement.
    page += "BT /" + times + " 7 Tf 72 540 Td " +
            pdfShow("Small print that a minimum font size would otherwise enlarge.") + " ET\n";
    // The accented letters are single bytes of a Latin encoding. A hex escape takes in every hex
    // digit that follows, so the character after each one must not be 0-9 or a-f; here they are a
    // space, m and v.
    page += "BT /" + times + " 12 Tf 72 510 Td " + pdfShow("Caf\xE9 cr\xE8me, na\xEFve.") + " ET\n";
    // The matrix 0 1 -1 0 turns the text a quarter counter-clockwise, so the line starts at (560,
    // 300) and runs up the page.
    page += "BT /" + bold + " 11 Tf 0 1 -1 0 560 300 Tm " + pdfShow("Turned margin note") +
            " ET\n";
    pdf.addPage(page);
    // This page has its own size, 500 x 760 points, so the measuring has to cope with pages of
    // different widths in one stack.
    pdf.addPage("BT /" + times + " 14 Tf 90 700 Td " +
                    pdfShow("A second page with one more line of text.") + " ET\n",
                500, 760);
    return pdf.writeTo(path);
}

// The job folder of a source in an output folder.
std::string JobFolderIn(const std::string& outputFolder, const std::string& pdf) {
    return outputFolder + SplitSourcePath(pdf).title + "/";
}

// The number in the name is the page's number in the PDF, not its place in the converted range: a
// range of 2 to 4 starts with the file ending in -2.html. It fits the frame and page-file layouts;
// the single document has no number in its name.
std::string PageFile(const std::string& outputFolder, const Source& source, int page) {
    return JobFolderIn(outputFolder, source.pdf) + SplitSourcePath(source.pdf).title + "-" +
           std::to_string(page) + ".html";
}

// Converts every source (each a single-file run over its page range) into a folder below
// the scenario's, named after the choices; returns the folder.
std::string Convert(Scenario& s, const std::vector<Source>& sources, int exactLook, int density,
                    int mode) {
    // The three choices make the name, so each combination gets its own folder and no run
    // overwrites the pages of another. The closing slash is needed because JobFolderIn appends the
    // title directly.
    const std::string folder = s.dir.file("look" + std::to_string(exactLook) + "-density" +
                                          std::to_string(density) + "-mode" +
                                          std::to_string(mode) + "/");
    ::mkdir(folder.c_str(), 0700);
    // The scenario's options outlive the call, so each choice that differs between conversions is
    // set anew here and the order of the calls does not matter.
    s.options.outputPathChoice = 1;
    s.options.savePath = folder;
    s.options.exactLook = exactLook;
    s.options.pixelDensity = density;
    s.options.conversionMode = mode;
    s.single = true;
    // The row picks the job to run. It can be counted through the sources because add() appends to
    // both lists together.
    for (s.row = 0; s.row < static_cast<int>(sources.size()); ++s.row) {
        s.run();
        // The streamed part is evaluated only when the check fails, and then there is a first
        // message to read. Clearing the list afterwards keeps one source's message from failing
        // the next source.
        EXPECT_TRUE(s.host.messages.empty()) << s.host.messages.front();
        s.host.messages.clear();
    }
    return folder;
}

// The ink figures start at the best value and are lowered; the IoUs start at 0. Queries are the
// distinct texts of each page, occurrences the places they stand: a page with "the" three times
// adds one query and three occurrences. The recall maps use the layout index as key.
struct Figures {
    double minInkF1Density1 = 1, minInkF1Density2 = 1;
    double medianIou = 0, tenthIou = 0, medianIouMinimumFont = 0, tenthIouMinimumFont = 0;
    std::map<int, double> exactRecall, layoutRecall;  // by layout
    int queries = 0, occurrences = 0;
    std::vector<std::string> notFound;
};

// The best IoU of each core word with a browser word of the same text.
std::vector<double> WordIous(const std::vector<CorePage>& pages,
                             const std::vector<BrowserDocument>& shown, std::size_t firstShown) {
    // Page p is compared with shown[firstShown + p], so the browser's documents must follow one
    // another in page order from firstShown on.
    std::vector<double> ious;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // A word often stands several times on a page, so all its boxes are kept and the best
        // overlap picks the one at the right place. Boxes are not used up: two core words may
        // match the same one.
        std::multimap<std::string, Box> boxes;
        for (const BoxedText& word : shown[firstShown + p].words) boxes.insert({word.text, word.box});
        for (const BoxedText& word : pages[p].words) {
            // Stays 0 when no browser word has exactly this text, so a lost word, or one split
            // differently, pulls the figures down instead of being left out.
            double best = 0;
            auto [from, to] = boxes.equal_range(word.text);
            for (auto it = from; it != to; ++it) best = std::max(best, Iou(word.box, it->second));
            ious.push_back(best);
        }
    }
    return ious;
}

// Tokens rather than the core's words, because the browser's text is split at white space too;
// words the core splits without a space between them would never match.
std::vector<std::string> CoreTokens(const std::vector<CorePage>& pages) {
    std::vector<std::string> tokens;
    for (const CorePage& page : pages)
        for (const BoxedText& token : page.tokens) tokens.push_back(token.text);
    return tokens;
}

// Pools the words of a run of documents, so a single document (count 1) and a set of page files
// (one per page) can be compared with the same expected words.
std::vector<std::string> ShownWords(const std::vector<BrowserDocument>& shown, std::size_t first,
                                    std::size_t count) {
    std::vector<std::string> words;
    for (std::size_t d = first; d < first + count; ++d) {
        std::vector<std::string> more = SplitWords(shown[d].text);
        words.insert(words.end(), more.begin(), more.end());
    }
    return words;
}

// Runs the whole comparison for a list of sources. A test calls add() for each PDF, then measure()
// once, and hands the figures to expectThresholds(); conversions and browser runs share the
// scenario's temporary folder.
class ExactLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so without a browser there is
        // one clear message instead of a failure for every figure.
        ASSERT_TRUE(testsupport::BrowserInstalled())
            << "headless Chromium (Debian package chromium) is needed; see "
               "scripts/install-deps.sh";
        EnsureDefaultCoreSettings(testsupport::programFolder());
        s.options.imageFormat = 2;
        s.options.pageZoom = kZoom100;
        s.options.textEncoding = kUtf8;
    }

    // Keeps sources and the job list in step, one entry each in the same order; Convert relies on
    // the index being the same in both.
    void add(const Source& source) {
        sources.push_back(source);
        s.jobs.add({source.pdf, true, std::to_string(source.first), std::to_string(source.last),
                    "Convert"});
    }

    // Converts the sources in both looks and every layout, and measures.
    Figures measure() {
        Figures figures;
        // The page-file conversion at density 1 serves the boxes, the search, the text and the
        // pixels. With the dense one and the remaining looks and layouts, each source is converted
        // seven times.
        const std::string exact = Convert(s, sources, 1, 1, kPageFiles);
        const std::string exactDense = Convert(s, sources, 1, 2, kPageFiles);
        std::map<int, std::string> exactIn = {{kPageFiles, exact}}, layoutIn;
        layoutIn[kPageFiles] = Convert(s, sources, 0, 1, kPageFiles);
        for (int mode : {kFrame, kSingle}) {
            exactIn[mode] = Convert(s, sources, 1, 1, mode);
            layoutIn[mode] = Convert(s, sources, 0, 1, mode);
        }

        std::vector<std::vector<CorePage>> core;
        for (const Source& source : sources)
            core.push_back(ReadCorePages(source.pdf, source.first, source.last, kDpi));

        // What the browser holds: the exact pages measured (words, boxes, search), then the
        // text of each look in each layout.
        std::vector<DocumentRequest> requests;
        // All documents go into one request list for a single browser run, and the results come
        // back by position. A span remembers which stretch of that list belongs to a source.
        struct Span {
            std::size_t first, count;
        };
        std::vector<Span> measured;
        std::map<std::pair<int, int>, std::vector<Span>> texts;  // (look, layout) -> per source
        // Indexed by source, then by page within its range: the text of a query to its position in
        // that page's query list, which is also its position in the hits.
        std::vector<std::vector<std::map<std::string, int>>> queryIndexes(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            measured.push_back({requests.size(), core[i].size()});
            for (std::size_t p = 0; p < core[i].size(); ++p) {
                DocumentRequest request{PageFile(exact, sources[i], sources[i].first + int(p)),
                                        true, {}};
                // The reference holds only until the next emplace_back for this source, which may
                // move the maps; each page's map is filled before that.
                std::map<std::string, int>& indexes = queryIndexes[i].emplace_back();
                // Each text is searched once per page, at the position it first gets: tokens
                // "the", "gap", "the" give the->0 and gap->1, and the third adds nothing. Pairs
                // continue the numbering of the tokens.
                for (const auto* list : {&core[i][p].tokens, &core[i][p].pairs})
                    for (const BoxedText& query : *list)
                        if (indexes.emplace(query.text, int(request.queries.size())).second)
                            request.queries.push_back(query.text);
                figures.queries += static_cast<int>(request.queries.size());
                requests.push_back(std::move(request));
            }
        }
        for (int look : {0, 1}) {
            for (int mode : {kFrame, kPageFiles, kSingle}) {
                const std::string& folder = look == 1 ? exactIn[mode] : layoutIn[mode];
                for (std::size_t i = 0; i < sources.size(); ++i) {
                    const std::string title = SplitSourcePath(sources[i].pdf).title;
                    // The count is filled in after the requests are added: pages 2 to 4 give 3 in
                    // the frame and page-file layouts, the single document gives 1.
                    Span span{requests.size(), 0};
                    if (mode == kSingle) {
                        requests.push_back(
                            {JobFolderIn(folder, sources[i].pdf) + title + ".html", false, {}});
                    } else {
                        for (int p = sources[i].first; p <= sources[i].last; ++p)
                            requests.push_back({PageFile(folder, sources[i], p), false, {}});
                    }
                    span.count = requests.size() - span.first;
                    texts[{look, mode}].push_back(span);
                }
            }
        }
        const std::vector<BrowserDocument> shown = browse(requests, {});
        // browse() has already recorded the failure when it returns nothing, and the steps below
        // index into the results, so measuring ends here.
        if (shown.empty()) return figures;

        // Word boxes, also for a reader who set a minimum font size.
        std::vector<DocumentRequest> boxesOnly;
        // The measured pages again in the same order, without queries: a minimum font size matters
        // here only for the boxes, and the search is the slower part to repeat.
        for (std::size_t i = 0; i < sources.size(); ++i)
            for (std::size_t p = 0; p < core[i].size(); ++p)
                boxesOnly.push_back({requests[measured[i].first + p].path, true, {}});
        const std::vector<BrowserDocument> shownLarge = browse(boxesOnly, {16, 1});
        if (shownLarge.empty()) return figures;

        std::vector<double> ious, iousLarge;
        // The second run holds nothing but the measured pages, so its offset is a running sum of
        // page counts: three sources of three pages start at 0, 3 and 6.
        std::size_t large = 0;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto more = WordIous(core[i], shown, measured[i].first);
            ious.insert(ious.end(), more.begin(), more.end());
            const auto moreLarge = WordIous(core[i], shownLarge, large);
            iousLarge.insert(iousLarge.end(), moreLarge.begin(), moreLarge.end());
            large += core[i].size();
        }
        figures.medianIou = Median(ious);
        figures.tenthIou = Percentile(ious, 0.1);
        figures.medianIouMinimumFont = Median(iousLarge);
        figures.tenthIouMinimumFont = Percentile(iousLarge, 0.1);

        // Search: each word and pair, where it stands.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            for (std::size_t p = 0; p < core[i].size(); ++p) {
                const BrowserDocument& page = shown[measured[i].first + p];
                for (const auto* list : {&core[i][p].tokens, &core[i][p].pairs}) {
                    for (const BoxedText& query : *list) {
                        // Each place a word stands is checked on its own, though its text was
                        // searched only once: a word standing three times needs a hit over each of
                        // the three boxes.
                        ++figures.occurrences;
                        const std::size_t q = queryIndexes[i][p].at(query.text);
                        bool found = false;
                        // A page that came back with fewer hit lists than queries leaves the query
                        // not found rather than reading past the end.
                        if (q < page.hits.size())
                            for (const Box& hit : page.hits[q])
                                found = found || Iou(hit, query.box) >= kFoundIou;
                        if (!found)
                            figures.notFound.push_back(
                                "'" + query.text + "' on page " +
                                std::to_string(sources[i].first + int(p)) + " of " +
                                sources[i].pdf);
                    }
                }
            }
        }

        // Text: recall of the core's words in each layout, both looks.
        for (int mode : {kFrame, kPageFiles, kSingle}) {
            for (int look : {0, 1}) {
                // Filled in the same source order for both looks, with the same expected words, so
                // the two recalls of a layout can be compared directly.
                std::vector<std::string> expected, found;
                for (std::size_t i = 0; i < sources.size(); ++i) {
                    const auto tokens = CoreTokens(core[i]);
                    expected.insert(expected.end(), tokens.begin(), tokens.end());
                    const Span span = texts[{look, mode}][i];
                    const auto words = ShownWords(shown, span.first, span.count);
                    found.insert(found.end(), words.begin(), words.end());
                }
                (look == 1 ? figures.exactRecall : figures.layoutRecall)[mode] =
                    Recall(expected, found);
            }
        }

        // Pixels: the pages as shown against the core's rendering with text.
        figures.minInkF1Density1 = minInkF1(exact, 1);
        // The scale of the browser has to match the density the pages were converted at, here 2
        // and 2.
        figures.minInkF1Density2 = minInkF1(exactDense, 2);
        return figures;
    }

    // Writes the measuring page, runs the browser on it and reads the result back. The documents
    // come back in the order of the requests; on a failure it records why and returns an empty
    // list.
    std::vector<BrowserDocument> browse(const std::vector<DocumentRequest>& requests,
                                        BrowserSettings settings) {
        // The counter is shared with minInkF1 and raised before each use, so no run reads a page
        // or a picture left by an earlier one.
        const std::string page = s.dir.file("measure-" + std::to_string(++browserRuns) + ".html");
        EXPECT_TRUE(testsupport::writeFile(page, MeasuringPage(requests)));
        HeadlessBrowser browser(s.dir.path(), settings);
        std::string problem;
        const std::optional<std::string> result = browser.pageResult(page, problem);
        if (!result) {
            ADD_FAILURE() << problem;
            return {};
        }
        auto read = ReadMeasurements(*result, requests.size());
        if (!read) {
            ADD_FAILURE() << "incomplete measurements: " << result->substr(0, 4000);
            return {};
        }
        return *read;
    }

    // The lowest ink F1 over the pages of a conversion, shown at a scale.
    double minInkF1(const std::string& folder, int scale) {
        double lowest = 1;
        for (const Source& source : sources) {
            std::vector<ShownPage> pages;
            // The size of the window for the stack: heights add up because the pages stand one
            // below the other, while the width is that of the widest page, so none is cut off.
            int height = 0, width = 0;
            for (int p = source.first; p <= source.last; ++p) {
                pages.push_back(DeclaredPageSize(PageFile(folder, source, p)));
                height += pages.back().height;
                width = std::max(width, pages.back().width);
            }
            const std::string stack = s.dir.file("stack-" + std::to_string(++browserRuns) + ".html");
            const std::string png = stack + ".png";
            EXPECT_TRUE(testsupport::writeFile(stack, StackedPages(pages)));
            HeadlessBrowser browser(s.dir.path(), {0, scale});
            if (!browser.screenshot(stack, width, height, png)) {
                // Returning 0 makes the threshold check on the lowest page fail as well, instead
                // of leaving the best value standing.
                ADD_FAILURE() << "no screenshot of " << stack;
                return 0;
            }
            const GrayImage shot = ReadPngGray(png);
            // Counted in page pixels before scaling. With a first page 1100 high, the second
            // starts at 1100 and is looked for at row 2200 of a screenshot at scale 2.
            int top = 0;
            for (int p = source.first; p <= source.last; ++p) {
                const ShownPage& page = pages[static_cast<std::size_t>(p - source.first)];
                // The core draws at the page's declared size times the scale, so its picture and
                // the browser's have the same number of pixels and can be compared without
                // resampling.
                const GrayImage expected =
                    RenderWithText(source.pdf, p, page.width * scale, page.height * scale);
                const double f1 = InkF1(shot, 0, top * scale, expected);
                // Checked per page so that a failure names the page; the returned minimum alone
                // would not tell which one it was.
                EXPECT_GE(f1, kMinInkF1) << "page " << p << " of " << source.pdf << " at scale "
                                         << scale;
                lowest = std::min(lowest, f1);
                top += page.height;
            }
        }
        return lowest;
    }

    // The figures are printed before any check, so they are in the log of a passing run too and a
    // slow drift towards a threshold can be seen.
    void expectThresholds(const Figures& f) {
        std::printf(
            "ink F1 (lowest page): density 1 %.4f, density 2 %.4f\n"
            "word IoU: median %.3f, 10th percentile %.3f; with a 16 px minimum font size: "
            "median %.3f, 10th percentile %.3f\n"
            "recall of the core's words, exact / layout look: frame %.4f / %.4f, page files "
            "%.4f / %.4f, single document %.4f / %.4f\n"
            "search: %d occurrences of words and in-line pairs (%d queries), %zu not found\n",
            f.minInkF1Density1, f.minInkF1Density2, f.medianIou, f.tenthIou,
            f.medianIouMinimumFont, f.tenthIouMinimumFont, f.exactRecall.at(kFrame),
            f.layoutRecall.at(kFrame), f.exactRecall.at(kPageFiles),
            f.layoutRecall.at(kPageFiles), f.exactRecall.at(kSingle), f.layoutRecall.at(kSingle),
            f.occurrences, f.queries, f.notFound.size());
        EXPECT_GE(f.minInkF1Density1, kMinInkF1);
        EXPECT_GE(f.minInkF1Density2, kMinInkF1);
        EXPECT_GE(f.medianIou, kMinMedianIou);
        EXPECT_GE(f.tenthIou, kMinTenthPercentileIou);
        EXPECT_GE(f.medianIouMinimumFont, kMinMedianIou);
        EXPECT_GE(f.tenthIouMinimumFont, kMinTenthPercentileIou);
        // The recall has no fixed threshold: the layout look of the same pages is the measure, in
        // each layout separately.
        for (int mode : {kFrame, kPageFiles, kSingle})
            EXPECT_GE(f.exactRecall.at(mode), f.layoutRecall.at(mode)) << "layout " << mode;
        // Without this, a run in which the core found no words at all would pass the search check,
        // having nothing that could be missing.
        EXPECT_GT(f.occurrences, 0);
        // At most 400 are reported one by one; the printed line above gives the full number.
        for (std::size_t i = 0; i < f.notFound.size() && i < 400; ++i)
            ADD_FAILURE() << "not found where it stands: " << f.notFound[i];
    }

    Scenario s;
    std::vector<Source> sources;
    int browserRuns = 0;
};

TEST_F(ExactLookTest, GeneratedPages) {
    const std::string pdf = s.dir.file("text-pages.pdf");
    ASSERT_TRUE(WriteTextPages(pdf));
    add({pdf, 1, 2});
    expectThresholds(measure());
}

TEST_F(ExactLookTest, LatexManuals) {
    const std::string folder = "/usr/share/doc/texlive-doc/latex/base/";
    // The skip leaves the test at the first missing manual, even when earlier ones were added, so
    // the figures come from all three or from none.
    for (const char* manual : {"usrguide.pdf", "clsguide.pdf", "fntguide.pdf"}) {
        if (!testsupport::fileExists(folder + manual))
            GTEST_SKIP() << "the LaTeX manuals of Debian's texlive-latex-base-doc are not "
                            "installed (scripts/install-deps.sh installs them)";
        // Pages 2 to 4 of each manual, nine pages in all, which keeps the seven conversions and
        // the searches short.
        add({folder + manual, 2, 4});
    }
    expectThresholds(measure());
}

}  // namespace

}  // namespace vexo
