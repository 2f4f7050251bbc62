// Generated documents like two kinds of real files that were slow to render: a slide whose
// only image is a tiny indexed image stretched over the page, and desktop-publishing pages
// built of transparency groups, soft masks, shadings and large images.
#pragma once

#include <string>

namespace vexo {

namespace benchdocs {

// 960 x 540 pt slides, each a 2 x 2, 1-bit indexed image (as /Interpolate asks, smoothed)
// stretched to ten times the page, its middle showing, with a title bar.
bool WriteStretchedImageSlidesPdf(const std::string& path, int pages);

// A4 brochure pages: a 300 dpi JPEG photo over the whole page, a photo-like image under a
// soft mask, shaded panels, and overlapping boxes and drop shadows, each in a transparency
// group with its own soft mask and blend mode.
bool WriteBrochurePdf(const std::string& path, int pages);

}  // namespace benchdocs

}  // namespace vexo
