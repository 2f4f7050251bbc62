// SPDX-License-Identifier: GPL-3.0-or-later
// The source PDF as the core reads it. The core's own file reader asks the system for 256
// bytes at a time, and every document object of a conversion (one per rendering thread)
// reads the file again: a file of moderate size is read into memory once instead, and its
// document objects read from there. A larger one, or one that cannot be read this way, is
// left to the core's file reader, which then says why it cannot be opened.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class PDFDoc;

namespace vexo {

// Files up to this size are held in memory while they are converted.
inline constexpr std::size_t kHeldSourceBytes = std::size_t{64} << 20;

// The whole file, when it is a regular file of at most maxBytes that can be read; else null.
std::shared_ptr<const std::string> ReadSourceBytes(const std::string& path,
                                                   std::size_t maxBytes = kHeldSourceBytes);

// A document object for the source: reading the bytes when there are some, else the file.
std::unique_ptr<PDFDoc> OpenSourceDocument(const std::string& path,
                                           const std::shared_ptr<const std::string>& bytes);

}  // namespace vexo
