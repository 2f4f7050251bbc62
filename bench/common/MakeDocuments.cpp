// SPDX-License-Identifier: GPL-3.0-or-later
// Writes generated benchmark documents:
//   bench_make_document KIND PAGES PATH   one document, where KIND is styled, text, mixed,
//                                         graphics, slides, brochure, large-image or
//                                         long-content
//   bench_make_document small-set COUNT FOLDER
//                                         COUNT small documents of one to three pages, the
//                                         kinds styled, text, mixed and graphics in turn,
//                                         named small-0001.pdf and on
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchDocuments.h"
#include "SlowPageDocuments.h"

using namespace vexo;

namespace {

bool WriteDocument(const std::string& kind, int pages, const std::string& path) {
    if (kind == "styled") return benchdocs::WriteStyledTextPdf(path, pages);
    if (kind == "text") return benchdocs::WriteTextHeavyPdf(path, pages);
    if (kind == "mixed") return benchdocs::WriteMixedPdf(path, pages);
    if (kind == "graphics") return benchdocs::WriteGraphicsHeavyPdf(path, pages);
    if (kind == "slides") return benchdocs::WriteStretchedImageSlidesPdf(path, pages);
    if (kind == "brochure") return benchdocs::WriteBrochurePdf(path, pages);
    if (kind == "large-image") return benchdocs::WriteLargeImagePdf(path, pages);
    if (kind == "long-content") return benchdocs::WriteLongContentPdf(path, pages);
    return false;
}

bool WriteSmallSet(int count, const std::string& folder) {
    const char* kinds[] = {"styled", "text", "mixed", "graphics"};
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/small-%04d.pdf", i + 1);
        if (!WriteDocument(kinds[i % 4], 1 + (i / 4) % 3, folder + name)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: bench_make_document styled|text|mixed|graphics|slides|brochure|"
                     "large-image|long-content PAGES PATH\n"
                     "       bench_make_document small-set COUNT FOLDER\n");
        return 2;
    }
    const std::string kind = argv[1];
    const int number = std::atoi(argv[2]);
    const bool ok =
        kind == "small-set" ? WriteSmallSet(number, argv[3]) : WriteDocument(kind, number, argv[3]);
    return ok ? 0 : 1;
}
