// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML device entry: the bytes as a PDF file, displayed the way a conversion does.
#include <Object.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/HtmlDeviceSettings.h"
#include "engine/HtmlDisplay.h"
#include "engine/HtmlOutputDev.h"
#include "fuzz/FuzzEntries.h"
#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/CoreSettings.h"
#include "jobs/setup/CoreTables.h"
#include "jobs/worker/DocumentInfo.h"

namespace vexo {

namespace {

constexpr int kMaxPages = 3;

std::string programFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string() + "/";
}

// The core's settings of a conversion, made once for the process: quiet errors, UTF-8 text,
// the maps of the "Unicode" folder beside the program.
void ensureCoreSettings() { static const CoreSettings settings(programFolder(), "UTF-8"); }

// A temporary folder for the output files, emptied after each input, removed at exit.
class OutputFolder {
  public:
    OutputFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "vexo-fuzz-XXXXXX");
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~OutputFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string prefix() const { return path_ + "/doc"; }
    void empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

  private:
    std::string path_;
};

}  // namespace

std::string FuzzHtmlDevice(const std::uint8_t* data, std::size_t size) {
    ensureCoreSettings();
    static const OutputFolder folder;
    if (!folder.ok()) return "no temporary folder";

    // The document owns the stream; the stream reads the caller's bytes in place.
    PDFDoc doc(new MemStream(reinterpret_cast<const char*>(data), 0, static_cast<Goffset>(size),
                             Object(objNull)));
    if (!doc.isOk()) return {};
    const int lastPage = std::min(doc.getNumPages(), kMaxPages);
    const std::string prefix = folder.prefix();
    const DocumentInfo info = ReadDocumentInfo(doc, prefix);
    // The program's default zoom, so page coordinates are scaled as in a conversion.
    const double dpi = ZoomResolution(ConversionOptions{}.pageZoom);

    std::string failure;
    // Each layout in the layout look, then page files in the exact look.
    const std::pair<HtmlOutputMode, HtmlLook> passes[] = {
        {HtmlOutputMode::Frame, HtmlLook::Layout},
        {HtmlOutputMode::HtmlByPage, HtmlLook::Layout},
        {HtmlOutputMode::SingleDocument, HtmlLook::Layout},
        {HtmlOutputMode::HtmlByPage, HtmlLook::Exact},
    };
    for (const auto& [mode, look] : passes) {
        htmlDeviceSettings().outputMode = mode;
        htmlDeviceSettings().look = look;
        HtmlOutputDev device(prefix, info.title, info.author, info.keywords, info.subject,
                             info.date, "png", 1);
        DisplayIntoHtmlDevice(doc, device, 1, lastPage, dpi);
        if (const auto& failed = device.finish(); !failed.empty() && failure.empty())
            failure = "cannot write " + failed.front().path + ": " + failed.front().reason;
        folder.empty();
    }
    return failure;
}

}  // namespace vexo
