// Small PDF files for the worker's tests.
#pragma once

#include <string>

namespace vexo {

// A PDF of `pages` small pages, each with the word "Page" and its number in Helvetica.
// Pages are one inch square unless stated, so big page counts stay quick.
bool WriteNumberedPdf(const std::string& path, int pages, double sizePoints = 72);

}  // namespace vexo
