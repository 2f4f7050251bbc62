// Small PDF files for the worker's tests.
#pragma once

#include <string>

namespace vexo {

// A PDF of `pages` small pages, each with the word "Page" and its number in Helvetica.
// Pages are one inch square unless stated, so big page counts stay quick.
bool WriteNumberedPdf(const std::string& path, int pages, double sizePoints = 72);

// A PDF whose pages show what backgrounds meet: text only (a flat page, twice), shapes and
// strokes over an inline RGB image, Type 3 text, a page of another size, and a 2 x 2 1-bit
// indexed image stretched over a slide.
bool WriteMixedPdf(const std::string& path);

}  // namespace vexo
