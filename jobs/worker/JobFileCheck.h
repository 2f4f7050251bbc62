// SPDX-License-Identifier: GPL-3.0-or-later
// What the file list learns of a file before it becomes a row: whether a file is there, its
// size, and what the PDF core says of it (its page count, or why it cannot be converted).
// Qt-free, so the window can check files on a thread of its own.
#pragma once

#include <string>

class PDFDoc;

namespace vexo {

struct JobFileCheck {
    bool exists = false;            // a regular file is at the path (a link is followed)
    long long sizeBytes = 0;        // 0 when the file cannot be opened or its size read
    int pageCount = 0;              // 0 when the core cannot use the document
    const char* message = nullptr;  // kNotValidPdf, kCopyNotAllowed, or null when usable
};

// Why the core's document cannot be converted: kNotValidPdf, kCopyNotAllowed, or null when
// it can. The list's check and the conversion refuse by this one rule.
const char* DocumentRefusal(PDFDoc& document);

// Opens the document with the PDF core, without passwords, and closes it again. Uses the
// core's default settings (installed when the core has none); one thread at a time.
JobFileCheck CheckJobFile(const std::string& path, const std::string& programFolder);

}  // namespace vexo
