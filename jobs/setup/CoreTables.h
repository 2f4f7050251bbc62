// The text-encoding and page-zoom tables: option indexes to what the PDF core is given.
#pragma once

namespace vexo {

// The core's encoding name for a textEncoding index; "Latin1" for an index outside 0..17.
const char* TextEncodingName(int textEncoding);

// Dots per inch for a pageZoom index; 100 for an index outside 0..7.
int ZoomResolution(int pageZoom);

}  // namespace vexo
