// SPDX-License-Identifier: GPL-3.0-or-later
// Generated documents for the benchmarks: deterministic, any number of pages.
#pragma once

#include <string>

namespace vexo {

namespace benchdocs {

// Letter pages of body text (60 lines in Times and Helvetica), a rule and a Type 3 heading.
bool WriteTextHeavyPdf(const std::string& path, int pages);

// Letter pages of 55 lines, each two or three segments in different fonts, sizes and
// colours, as in ordinary documents: many runs and many style classes.
bool WriteStyledTextPdf(const std::string& path, int pages);

// Letter pages of 30 lines of text around a bar chart with a shaded backdrop.
bool WriteMixedPdf(const std::string& path, int pages);

// Letter pages of filled and stroked shapes, curves, colour strips and a photo-like image.
bool WriteGraphicsHeavyPdf(const std::string& path, int pages);

}  // namespace benchdocs

}  // namespace vexo
