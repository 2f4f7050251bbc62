// The first background step: every page of the range rendered without its text into a
// temporary PPM file in the job folder, named title + NNN + ".ppm" (NNN the page's place in
// the range, "%03d"), each written as soon as it is rendered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/OutputFailure.h"

class PDFDoc;
class SplashBitmap;

namespace vexo {

// The name of a page's background without extension: title + "%03d" of its place.
std::string BackgroundBaseName(const std::string& title, int placeInRange);

// Renders pages first..last at dpi. Pages whose file could not be written leave no file
// and are returned as failures. onPageRendered gets each page number after its file.
std::vector<OutputFailure> RenderBackgrounds(
    PDFDoc& doc, int first, int last, double dpi, const std::string& jobFolder,
    const std::string& title, const std::function<void(int page)>& onPageRendered = {});

// Writes a bitmap as a binary PPM file (P6, maxval 255), replacing the file in one step.
std::optional<OutputFailure> WritePpmFile(SplashBitmap& bitmap, const std::string& path);

}  // namespace vexo
