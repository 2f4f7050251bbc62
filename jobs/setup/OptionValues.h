// SPDX-License-Identifier: GPL-3.0-or-later
// The values each option can take, in the order of the ribbon's lists: what the window shows,
// what the command line takes and what the conversion is given. The stored option is the
// position in its list. One source for the window, the command line and its usage text.
#pragma once

#include <span>

namespace vexo {

struct OptionChoice {
    const char* label;  // as the ribbon lists it
    const char* name;   // as the command line takes it
    int value;          // what the conversion uses: dots per inch for a zoom, else the position
};

std::span<const OptionChoice> OutputPathChoices();
std::span<const OptionChoice> OutputModeChoices();
// The names are the PDF core's encoding names.
std::span<const OptionChoice> TextEncodingChoices();
std::span<const OptionChoice> PageZoomChoices();
// The names are the image files' extensions.
std::span<const OptionChoice> ImageFormatChoices();
// How pages show their text: the position is the exactLook value.
std::span<const OptionChoice> OutputLookChoices();
// Background pixels per page pixel: the value is the pixelDensity.
std::span<const OptionChoice> PixelDensityChoices();

}  // namespace vexo
