// Names of the output files, built from the output prefix (folder and source title).
#pragma once

#include <string>
#include <string_view>

namespace vexo {

// The part of the prefix after its last '/' (the whole prefix when it has none); files
// refer to each other by it, so references stay relative to the output folder.
std::string_view outputBaseName(std::string_view outputPrefix);

// stem + "-" + page number + ".html": a page file, as a path or as a reference.
std::string pageFileName(std::string_view stem, int pageNumber);

// stem + NNN + "." + extension: a page's background image, NNN its place among the pages
// written ("%03d"), as a path or as a reference. The device and the background writer both
// name the images through it.
std::string backgroundImageName(std::string_view stem, int place, std::string_view extension);

}  // namespace vexo
