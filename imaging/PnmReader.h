// SPDX-License-Identifier: GPL-3.0-or-later
// Reads Netpbm files (P1 to P6: PBM, PGM and PPM, plain and binary, maxval up to 65535)
// into RGB. Malformed, truncated or absurd files are refused before any large allocation:
// the pixel data the header promises must fit in the file.
#pragma once

#include <cstdio>
#include <string>

#include "imaging/RgbImage.h"
#include "platform/Failure.h"

namespace vexo {

// The image, or why the file was refused.
Expected<RgbImage> ReadPnmFile(const std::string& path);

// Reads into image, reusing its buffer (fresh pages are costly to fault in); on failure,
// why the file was refused (image then holds nothing).
Expected<void> ReadPnmFileInto(const std::string& path, RgbImage& image);

// Reads from an open stream holding fileSize bytes from its current position on; the
// failure names no path.
Expected<void> ReadPnm(std::FILE* stream, long long fileSize, RgbImage& image);

}  // namespace vexo
