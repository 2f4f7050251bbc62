// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreTestSupport.h"

#include <PDFDoc.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>

#include "ProcessInfo.h"
#include "engine/HtmlDisplay.h"
#include "engine/HtmlOutputDev.h"

namespace vexo {

namespace enginetest {

CoreSettings::CoreSettings(const std::string& textEncoding)
    : vexo::CoreSettings(vexo::testsupport::programFolder(), textEncoding.c_str()) {}

// Runs one conversion from start to end. An unreadable PDF gives the default result, with ready
// false and no failures, so callers check ready before they look at any file.
ConversionResult convertPdf(const std::string& pdfPath, const std::string& outputPrefix,
                            HtmlOutputMode mode, int firstPage, int lastPage,
                            const DocumentTexts& texts, const std::string& imageExtension,
                            HtmlLook look) {
    // Mode and look are set outside the device and stay set after the return. Both are assigned on
    // each call, so a test does not inherit them from the previous conversion.
    htmlDeviceSettings().outputMode = mode;
    htmlDeviceSettings().look = look;
    ConversionResult result;
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return result;
    HtmlOutputDev device(outputPrefix, texts.title, texts.author, texts.keywords, texts.subject,
                         texts.date, imageExtension, firstPage);
    // Both callbacks write into result, which is declared before the device and so outlives it.
    device.setPageWrittenCallback([&](int page) { result.pagesWritten.push_back(page); });
    device.setFileWrittenCallback(
        [&](const std::string& path) { result.filesWritten.push_back(path); });
    // Taken before any page is displayed, so it tells whether the device could start, not whether
    // the pages succeeded.
    result.ready = device.isReady();
    DisplayIntoHtmlDevice(doc, device, firstPage, lastPage, 72);
    result.failures = device.finish();
    return result;
}

// For example, a text with ".ft0{", class="ft0" and class="ft2" gives {2}. The numbers come out
// ascending and without repeats because both sides are collected in sets.
std::vector<int> undefinedClasses(const std::string& html) {
    // The class numbers that follow `before` and are followed by `after`.
    auto numbersBetween = [&html](const std::string& before, char after) {
        std::set<int> numbers;
        for (std::size_t at = html.find(before); at != std::string::npos;
             at = html.find(before, at + 1)) {
            std::size_t digits = at + before.size(), end = digits;
            while (end < html.size() && std::isdigit(static_cast<unsigned char>(html[end]))) ++end;
            // A match without digits, cut off by the end of the text or followed by another
            // character is not counted.
            if (end > digits && end < html.size() && html[end] == after)
                numbers.insert(std::stoi(html.substr(digits, end - digits)));
        }
        return numbers;
    };
    std::set<int> defined = numbersBetween(".ft", '{');
    std::vector<int> missing;
    for (int c : numbersBetween("class=\"ft", '"'))
        if (!defined.count(c)) missing.push_back(c);
    return missing;
}

}  // namespace enginetest

}  // namespace vexo
