// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/OptionValues.h"

#include <array>

namespace vexo {

namespace {

// Holds the option lists as constant arrays, one row per choice, and hands them out as spans. A
// row's place matters as much as its text: TextEncodingName and ZoomResolution use the stored
// option as an index into these rows. The arrays last as long as the program, so a span or a row's
// text pointer may be kept.
constexpr std::array<OptionChoice, 2> kOutputPaths = {{
    {"Save to Source Folder", "source", 0},
    {"Specific Path", "specific", 1},
}};

constexpr std::array<OptionChoice, 3> kOutputModes = {{
    {"Frame", "frame", 0},
    {"No Frame - Html by Page", "page", 1},
    {"No Frame - Single Document", "single", 2},
}};

// Settings.ini keeps the position, so the order must stay: a row inserted before "UTF-8" would
// make a saved 2 mean that new row.
constexpr std::array<OptionChoice, 18> kTextEncodings = {{
    {"Latin1", "Latin1", 0},
    {"Latin2", "Latin2", 1},
    {"UTF-8", "UTF-8", 2},
    {"ASCII", "ASCII", 3},
    {"ISO-2022-CN (Simplified Chinese)", "ISO-2022-CN", 4},
    {"EUC-CN (Simplified Chinese)", "EUC-CN", 5},
    {"GBK (Simplified Chinese)", "GBK", 6},
    {"Big5 (Traditional Chinese)", "Big5", 7},
    {"KOI8-R (Cyrillic)", "KOI8-R", 8},
    {"ISO-8859-7 (Greek)", "ISO-8859-7", 9},
    {"ISO-8859-9 (Turkish) ", "ISO-8859-9", 10},
    {"ISO-2022-JP (Japanese)", "ISO-2022-JP", 11},
    {"EUC-JP (Japanese)", "EUC-JP", 12},
    {"Shift-JIS (Japanese)", "Shift-JIS", 13},
    {"KSX1001 (Korean)", "KSX1001", 14},
    {"TIS-620 (Thai)", "TIS-620", 15},
    {"ISO-8859-8 (Hebrew)", "ISO-8859-8", 16},
    {"Windows-1255 (Hebrew)", "Windows-1255", 17},
}};

// The resolution is taken from value, not from the position: a stored 3 gives 90.
constexpr std::array<OptionChoice, 8> kPageZooms = {{
    {"200%", "200", 200},
    {"150%", "150", 150},
    {"100%", "100", 100},
    {"90%", "90", 90},
    {"80%", "80", 80},
    {"70%", "70", 70},
    {"60%", "60", 60},
    {"50%", "50", 50},
}};

constexpr std::array<OptionChoice, 4> kImageFormats = {{
    {"bmp", "bmp", 0},
    {"jpg", "jpg", 1},
    {"png", "png", 2},
    {"gif", "gif", 3},
}};

constexpr std::array<OptionChoice, 2> kOutputLooks = {{
    {"Layout", "layout", 0},
    {"Exact Look", "exact", 1},
}};

// Here value differs from the position: "2x" stands at position 1 but has value 2, the number
// PixelDensity tests for.
constexpr std::array<OptionChoice, 2> kPixelDensities = {{
    {"1x", "1", 1},
    {"2x", "2", 2},
}};

}  // namespace

std::span<const OptionChoice> OutputPathChoices() { return kOutputPaths; }
std::span<const OptionChoice> OutputModeChoices() { return kOutputModes; }
std::span<const OptionChoice> TextEncodingChoices() { return kTextEncodings; }
std::span<const OptionChoice> PageZoomChoices() { return kPageZooms; }
std::span<const OptionChoice> ImageFormatChoices() { return kImageFormats; }
std::span<const OptionChoice> OutputLookChoices() { return kOutputLooks; }
std::span<const OptionChoice> PixelDensityChoices() { return kPixelDensities; }

}  // namespace vexo
