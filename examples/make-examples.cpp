// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the example PDFs shipped in examples/: a few pages of text in several standard
// fonts, sizes and colours, with some vector graphics. Usage: vexo-make-examples FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "PdfWriter.h"

using namespace vexo;

using namespace vexo;

using vexo::testsupport::pdfLiteral;
using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;

namespace {

// Builds a three-page PDF by joining drawing operators into one content string per page. text()
// and paragraph() return complete text objects, writeBrochure() mixes them with shapes and hands
// each string to the PdfWriter, and main() turns the result into an exit code. Coordinates start
// at the bottom left with y growing upwards, and later operators paint over earlier ones, so
// backgrounds come before their text.
std::string text(const std::string& font, double size, double x, double y, const std::string& s,
                 const std::string& colour = "0 0 0") {
    // Only the operators before the string go through this fixed buffer; the shown text is
    // appended afterwards, so its length is not limited by it.
    char head[160];
    std::snprintf(head, sizeof head, "BT /%s %g Tf %s rg %g %g Td ", font.c_str(), size,
                  colour.c_str(), x, y);
    return head + pdfShow(s) + " ET\n";
}

// Writes all lines in one text object. TL sets the leading and T* moves down by it after each
// line, so y is the first baseline: 636 with a leading of 16 puts four lines at 636, 620, 604 and
// 588.
std::string paragraph(const std::string& font, double size, double x, double y, double leading,
                      const std::vector<std::string>& lines) {
    char head[128];
    std::snprintf(head, sizeof head, "BT /%s %g Tf 0.15 0.15 0.15 rg %g TL %g %g Td ", font.c_str(),
                  size, leading, x, y);
    std::string out = head;
    for (const auto& line : lines) out += pdfShow(line) + " T* ";
    return out + "ET\n";
}

bool writeBrochure(const std::string& folder) {
    PdfWriter pdf;
    // Fonts are registered first because the page strings refer to them by the names returned
    // here.
    const auto helv = pdf.addStandardFont("Helvetica");
    const auto helvBold = pdf.addStandardFont("Helvetica-Bold");
    const auto times = pdf.addStandardFont("Times-Roman");
    const auto timesItalic = pdf.addStandardFont("Times-Italic");
    const auto courier = pdf.addStandardFont("Courier");
    const auto helvBoldOblique = pdf.addStandardFont("Helvetica-BoldOblique");

    // Page 1: title banner, coloured headings, body text and a bar chart.
    std::string p1;
    // The banner covers y 712 to 792 and the stripe below it 706 to 712, so they meet without a
    // gap. Both are painted before the white title, which would otherwise be hidden.
    p1 += "0.13 0.33 0.55 rg 0 712 612 80 re f\n";
    p1 += "0.95 0.62 0.15 rg 0 706 612 6 re f\n";
    p1 += text(helvBold, 30, 48, 740, "Vexo Garden Almanac", "1 1 1");
    p1 += text(timesItalic, 14, 48, 722, "Notes for the growing season & beyond", "0.85 0.9 1");
    p1 += text(helvBold, 18, 48, 660, "Planting calendar", "0.13 0.33 0.55");
    p1 += paragraph(times, 12, 48, 636, 16,
                    {"Early spring is the time for peas, spinach and radishes. Sow them as soon",
                     "as the soil can be worked; they tolerate light frost and grow quickly in",
                     "cool weather. Tomatoes and peppers wait until nights stay above 10 C.",
                     "Keep a notebook: dates, varieties and yields make next year easier."});
    p1 += text(helvBold, 18, 48, 548, "Harvest by month", "0.55 0.13 0.2");
    // A bar chart with axes and labels.
    p1 += "0.2 0.2 0.2 RG 1.5 w 72 300 m 72 520 l S 72 300 m 540 300 l S\n";
    // Kilograms, used directly as bar heights in points. This array and the month names are read
    // by the same index, so both need six entries.
    const double heights[] = {40, 75, 130, 190, 170, 95};
    const char* months[] = {"May", "Jun", "Jul", "Aug", "Sep", "Oct"};
    for (int i = 0; i < 6; ++i) {
        // Bars are 44 wide and start 74 apart, leaving gaps of 30. The last runs from 466 to 510,
        // inside the axis that ends at 540.
        double x = 96 + i * 74;
        char bar[160];
        // The colour shifts with each bar, from 0.2 0.6 0.3 to 0.7 0.35 0.7; more bars must keep
        // each component between 0 and 1.
        std::snprintf(bar, sizeof bar, "%g %g %g rg %g 300 44 %g re f\n", 0.2 + i * 0.1,
                      0.6 - i * 0.05, 0.3 + i * 0.08, x, heights[i]);
        p1 += bar;
        p1 += text(helv, 10, x + 8, 286, months[i]);
        // The bar stands on y 300, so the label's baseline is 6 above its top: a height of 190
        // puts "190 kg" at y 496.
        p1 += text(helv, 9, x + 12, 306 + heights[i], std::to_string(int(heights[i])) + " kg",
                   "0.3 0.3 0.3");
    }
    p1 += text(courier, 9, 48, 260, "Figure 1: kilograms harvested per month, 2026 season.");
    p1 += text(helvBoldOblique, 10, 48, 60, "Vexo Garden Club - page 1", "0.4 0.4 0.4");
    pdf.addPage(p1);

    // Page 2: two columns, a framed tip box, circles drawn with curves.
    std::string p2;
    p2 += text(helvBold, 20, 48, 740, "Soil and water", "0.13 0.33 0.55");
    p2 += paragraph(times, 11, 48, 710, 14,
                    {"Healthy soil holds water like a sponge.", "Add compost every autumn and",
                     "mulch the beds in summer so the", "surface stays cool and moist.",
                     "Water deeply, twice a week, rather", "than a little every day."});
    p2 += paragraph(times, 11, 320, 710, 14,
                    {"Drip lines save up to half the water", "of a sprinkler. Check emitters for",
                     "clogs each month, and flush the line", "after fertilising. Rain barrels at",
                     "every downpipe pay for themselves", "within two seasons."});
    // B both fills and outlines the box, which spans y 470 to 580. The heading at 556 and the
    // three lines at 536, 523 and 510 fit inside it.
    p2 += "0.93 0.97 0.9 rg 0.3 0.55 0.25 RG 2 w 48 470 516 110 re B\n";
    p2 += text(helvBold, 14, 64, 556, "Tip of the month", "0.3 0.55 0.25");
    p2 += paragraph(helv, 10, 64, 536, 13,
                    {"Test your soil's pH before you lime it: most vegetables like 6.0 to 7.0.",
                     "Blueberries want it lower, around 5.0; keep them in a bed of their own.",
                     "Symbols such as <, > and & are written safely in the HTML, too."});
    // Three circles from Bezier curves.
    const double k = 0.5523;
    for (int i = 0; i < 3; ++i) {
        // Centres lie at x 150, 300 and 450, with radii of 50, 42 and 34.
        double cx = 150 + i * 150, cy = 330, r = 50 - i * 8;
        char circle[400];
        // The path starts at the rightmost point and runs counterclockwise through top, left and
        // bottom, one curve per quarter. The arguments must keep that order: three colour
        // components, the start point, then two control points and an end point for each curve.
        std::snprintf(circle, sizeof circle,
                      "%g %g %g rg %g %g m %g %g %g %g %g %g c %g %g %g %g %g %g c %g %g %g %g %g "
                      "%g c %g %g %g %g %g %g c f\n",
                      0.9 - i * 0.2, 0.4 + i * 0.2, 0.3 + i * 0.25, cx + r, cy, cx + r, cy + k * r,
                      cx + k * r, cy + r, cx, cy + r, cx - k * r, cy + r, cx - r, cy + k * r,
                      cx - r, cy, cx - r, cy - k * r, cx - k * r, cy - r, cx, cy - r, cx + k * r,
                      cy - r, cx + r, cy - k * r, cx + r, cy);
        p2 += circle;
    }
    p2 += text(helv, 10, 118, 260, "Clay");
    p2 += text(helv, 10, 270, 260, "Loam");
    p2 += text(helv, 10, 420, 260, "Sand");
    p2 += text(helvBoldOblique, 10, 48, 60, "Vexo Garden Club - page 2", "0.4 0.4 0.4");
    pdf.addPage(p2);

    // Page 3: a table with rules and monospaced figures.
    std::string p3;
    p3 += text(helvBold, 20, 48, 740, "Seed inventory", "0.55 0.13 0.2");
    // The header band fills y 680 to 704, exactly between the first two rules, and is painted
    // first so that the rules stay visible on its edges.
    p3 += "0.85 0.88 0.93 rg 48 680 516 24 re f\n";
    p3 += "0.5 0.5 0.5 RG 0.5 w\n";
    // Nine rules bound eight rows, the header and seven seeds, from y 704 down to 512.
    for (int row = 0; row <= 8; ++row) {
        char line[64];
        std::snprintf(line, sizeof line, "48 %d m 564 %d l S\n", 704 - row * 24, 704 - row * 24);
        p3 += line;
    }
    p3 += text(helvBold, 11, 56, 688, "Variety");
    p3 += text(helvBold, 11, 260, 688, "Packets");
    p3 += text(helvBold, 11, 400, 688, "Sow by");
    const char* rows[][3] = {{"Pea 'Kelvedon Wonder'", "12", "2027-04-15"},
                             {"Radish 'French Breakfast'", "30", "2027-05-01"},
                             {"Tomato 'Gardener's Delight'", "8", "2027-03-20"},
                             {"Bean 'Cobra'", "15", "2027-06-01"},
                             {"Lettuce 'Little Gem'", "22", "2027-08-10"},
                             {"Carrot 'Nantes 2'", "18", "2027-06-30"},
                             {"Spinach 'Giant Winter'", "9", "2027-09-15"}};
    // The limit must match the number of entries in rows, and another seed also needs another rule
    // above.
    for (int r = 0; r < 7; ++r) {
        // Baselines sit 8 above the rule below them: the first row at 664 over 656, the last at
        // 520 over 512.
        double y = 664 - r * 24;
        p3 += text(times, 11, 56, y, rows[r][0]);
        p3 += text(courier, 11, 270, y, rows[r][1], "0.13 0.33 0.55");
        p3 += text(courier, 11, 400, y, rows[r][2]);
    }
    p3 += text(timesItalic, 12, 48, 440, "Store seed cool, dry and dark; most keep three years.",
               "0.3 0.3 0.3");
    p3 += text(helvBoldOblique, 10, 48, 60, "Vexo Garden Club - page 3", "0.4 0.4 0.4");
    pdf.addPage(p3);

    pdf.setInfoEntry("Title", pdfLiteral("Vexo Garden Almanac"));
    pdf.setInfoEntry("Author", pdfLiteral("Vexo Garden Club"));
    pdf.setInfoEntry("Subject", pdfLiteral("Example document for Vexo PDF to Html"));
    pdf.setInfoEntry("Keywords", pdfLiteral("garden, almanac, example"));
    pdf.setInfoEntry("CreationDate", pdfLiteral("D:20261201090000+01'00'"));
    // The folder must already be part of a usable path; the result tells main() whether writing
    // worked.
    return pdf.writeTo(folder + "/garden-almanac.pdf");
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name too, so 2 means exactly one folder. Wrong usage exits with 2, a
    // failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexo-make-examples FOLDER\n");
        return 2;
    }
    if (!writeBrochure(argv[1])) {
        std::fprintf(stderr, "vexo-make-examples: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
