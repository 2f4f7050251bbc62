// SPDX-License-Identifier: GPL-3.0-or-later
// Running the PDF core and the HTML device in tests: core settings from the "Unicode"
// folder beside the test executable, and one conversion of a fixture file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/HtmlDeviceSettings.h"
#include "jobs/setup/CoreSettings.h"
#include "platform/Failure.h"

namespace vexo {

namespace enginetest {

// The program's core settings for one file (maps beside the test program, quiet errors)
// with the given text encoding, for the object's lifetime.
class CoreSettings : public vexo::CoreSettings {
  public:
    explicit CoreSettings(const std::string& textEncoding = "UTF-8");
};

struct DocumentTexts {
    std::string title = "Doc";
    std::optional<std::string> author, keywords, subject, date;
};

struct ConversionResult {
    bool ready = false;
    std::vector<Failure> failures;
    std::vector<int> pagesWritten;          // as reported by the device's callback
    std::vector<std::string> filesWritten;  // likewise, in the order reported
};

// Displays pages first to last of the PDF through a device in the given mode and look, at
// 72 dpi so device pixels equal points. Pages are displayed only when the device is ready.
ConversionResult convertPdf(const std::string& pdfPath, const std::string& outputPrefix,
                            HtmlOutputMode mode, int firstPage, int lastPage,
                            const DocumentTexts& texts = {},
                            const std::string& imageExtension = "png",
                            HtmlLook look = HtmlLook::Layout);

// Every class number the markup refers to ("class=\"ftN\"") that the same text does not
// define (".ftN{"); empty when all are defined.
std::vector<int> undefinedClasses(const std::string& html);

}  // namespace enginetest

}  // namespace vexo
