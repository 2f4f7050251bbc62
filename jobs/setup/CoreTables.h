// SPDX-License-Identifier: GPL-3.0-or-later
// The text-encoding and page-zoom tables, and the pixel density: option values to what the
// PDF core is given.
#pragma once

namespace vexo {

// The core's encoding name for a textEncoding index; "Latin1" for an index outside 0..17.
const char* TextEncodingName(int textEncoding);

// Dots per inch for a pageZoom index; 100 for an index outside 0..7.
int ZoomResolution(int pageZoom);

// Background pixels per page pixel for a pixelDensity option: 2 for 2, else 1.
int PixelDensity(int pixelDensity);

}  // namespace vexo
