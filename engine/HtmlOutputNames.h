// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the output files, built from the output prefix (folder and source title).
#pragma once

#include <string>
#include <string_view>

namespace vexo {

// The part of the prefix after its last '/' (the whole prefix when it has none); files
// refer to each other by it, so references stay relative to the output folder.
std::string_view outputBaseName(std::string_view outputPrefix);

// The base name as files refer to each other by it in src and href attributes: each byte
// outside the unreserved characters A-Z a-z 0-9 - . _ ~ written as %XX, so the name is one
// URL path segment that resolves whatever the page's charset ("#", "%", "?" included), then
// escaped for markup. A name of plain letters, digits, "-", "_" and "." stays as it is.
std::string referenceBaseName(std::string_view outputPrefix);

// stem + "-" + page number + ".html": a page file, as a path or as a reference.
std::string pageFileName(std::string_view stem, int pageNumber);

// stem + NNN + "." + extension: a page's background image, NNN its place among the pages
// written ("%03d"), as a path or as a reference. The device and the background writer both
// name the images through it.
std::string backgroundImageName(std::string_view stem, int place, std::string_view extension);

}  // namespace vexo
