// SPDX-License-Identifier: GPL-3.0-or-later
// Generated documents like kinds of real files that were slow to render: a slide whose only
// image is a tiny indexed image stretched over the page, desktop-publishing pages built of
// transparency groups, soft masks, shadings and large images, very large pictures drawn
// small, and a page whose content stream is megabytes long.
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

// Letter pages, each an 8000 x 8000 picture drawn two inches wide under a caption, far more
// source pixels than the page shows: a JPEG photo on odd pages, a compressed CMYK picture on
// even pages.
bool WriteLargeImagePdf(const std::string& path, int pages);

// Letter pages, each a (compressed) content stream of about four megabytes: letters set as
// outlines (small filled shapes of curves), lines of text kerned letter by letter, and
// short stroked paths, as a map or a drawing exported with its text turned into paths.
bool WriteLongContentPdf(const std::string& path, int pages);

}  // namespace benchdocs

}  // namespace vexo
