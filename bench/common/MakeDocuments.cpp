// Writes one generated benchmark document: bench_make_document KIND PAGES PATH, where KIND
// is styled, text, mixed, graphics, slides or brochure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchDocuments.h"
#include "SlowPageDocuments.h"

using namespace vexo;

using namespace vexo;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: bench_make_document styled|text|mixed|graphics|slides|brochure PAGES PATH\n");
        return 2;
    }
    const std::string kind = argv[1];
    const int pages = std::atoi(argv[2]);
    bool ok = false;
    if (kind == "styled") ok = benchdocs::WriteStyledTextPdf(argv[3], pages);
    if (kind == "text") ok = benchdocs::WriteTextHeavyPdf(argv[3], pages);
    if (kind == "mixed") ok = benchdocs::WriteMixedPdf(argv[3], pages);
    if (kind == "graphics") ok = benchdocs::WriteGraphicsHeavyPdf(argv[3], pages);
    if (kind == "slides") ok = benchdocs::WriteStretchedImageSlidesPdf(argv[3], pages);
    if (kind == "brochure") ok = benchdocs::WriteBrochurePdf(argv[3], pages);
    return ok ? 0 : 1;
}
