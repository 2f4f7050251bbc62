// SPDX-License-Identifier: GPL-3.0-or-later
// The document information handed to the HTML device: title, author, keywords, subject
// and date, as texts in the output text encoding (not markup-escaped).
#pragma once

#include <optional>
#include <string>

class PDFDoc;

namespace vexo {

struct DocumentInfo {
    std::string title;  // never absent: outputPrefix when the document has none
    std::optional<std::string> author, keywords, subject, date;
};

// Reads the information dictionary. Text strings are decoded (UTF-16BE, UTF-8, or
// PDFDocEncoding) and encoded with the core's current text encoding, as page text is.
// The date is "ModDate", else "CreationDate", through ConvertPdfDate.
DocumentInfo ReadDocumentInfo(PDFDoc& doc, const std::string& outputPrefix);

// "D:YYYYMMDDHHmmSS..." to "YYYY-MM-DDTHH:MM:SS+00:00", out-of-range fields carried into
// the next larger field; the text without "D:" when it has fewer than six numbers.
std::string ConvertPdfDate(const std::string& date);

}  // namespace vexo
