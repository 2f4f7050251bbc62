// SPDX-License-Identifier: GPL-3.0-or-later
// Speed and memory of the HTML device alone: generates a large text-heavy PDF and displays
// it through the device in each layout, each in a fresh process so that peak memory is the
// layout's own. Prints pages per second overall and for the first and second half of the
// document (single-document mode must not slow down as its style table grows).
//
//   engine_bench [pages]                          generate and run all layouts
//   engine_bench --display PDF MODE OUTPREFIX     one layout (used by the above)
#include <PDFDoc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "engine/HtmlDisplay.h"
#include "engine/HtmlOutputDev.h"
#include "jobs/setup/CoreSettings.h"

using namespace vexo;

using namespace vexo;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDisplayDpi = 100;

const char* const kModeNames[] = {"Frame", "HtmlByPage", "SingleDocument"};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Displays every page of the PDF through one device and prints the figures.
int displayAll(const std::string& pdfPath, int mode, const std::string& outputPrefix) {
    CoreSettings settings(vexo::testsupport::programFolder(), "UTF-8");
    htmlDeviceSettings().outputMode = static_cast<HtmlOutputMode>(mode);

    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return 1;
    int pages = doc.getNumPages();
    std::vector<Clock::time_point> written;
    written.reserve(static_cast<std::size_t>(pages));

    Clock::time_point start = Clock::now();
    {
        HtmlOutputDev device(outputPrefix, "Benchmark", std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, "png", 1);
        device.setPageWrittenCallback([&](int) { written.push_back(Clock::now()); });
        if (!device.isReady()) return 1;
        DisplayIntoHtmlDevice(doc, device, 1, pages, kDisplayDpi);
        if (!device.finish().empty()) return 1;
    }
    Clock::time_point end = Clock::now();
    if (static_cast<int>(written.size()) != pages) return 1;

    std::size_t half = written.size() / 2;
    double firstHalf = seconds(written[half - 1] - start);
    double secondHalf = seconds(written.back() - written[half - 1]);
    std::uintmax_t bytes = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(outputPrefix).parent_path()))
        bytes += entry.file_size();
    std::printf(
        "%-15s %8.1f pages/s  (first half %8.1f, second half %8.1f)  %7.1f MB HTML  "
        "peak RSS %6.1f MB\n",
        kModeNames[mode], pages / seconds(end - start), half / firstHalf,
        (pages - half) / secondHalf, bytes / 1e6, vexo::testsupport::peakMemoryKb() / 1024.0);
    return 0;
}

int runLayout(const std::string& pdfPath, int mode, const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::string modeText = std::to_string(mode), prefix = folder + "/bench";
    std::vector<char*> argv = {const_cast<char*>("engine_bench"),
                               const_cast<char*>("--display"),
                               const_cast<char*>(pdfPath.c_str()),
                               modeText.data(),
                               prefix.data(),
                               nullptr};
    pid_t pid;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::fflush(stdout);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("%-15s failed\n", kModeNames[mode]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--display")
        return displayAll(argv[2], std::atoi(argv[3]), argv[4]);

    int pages = argc > 1 ? std::atoi(argv[1]) : 600;
    if (pages < 2) pages = 2;
    vexo::testsupport::TempDir dir;
    Clock::time_point start = Clock::now();
    std::string pdfPath = dir.file("bench.pdf");
    // Generated in a child: the layouts' processes start from this one, and their peak
    // memory would otherwise include the generator's.
    pid_t generator = fork();
    if (generator == 0) _exit(benchdocs::WriteStyledTextPdf(pdfPath, pages) ? 0 : 1);
    int status = 0;
    waitpid(generator, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    std::printf(
        "Generated %d pages (%.1f MB) in %.1f s; displaying at %g dpi through the device "
        "alone\n",
        pages, std::filesystem::file_size(pdfPath) / 1e6, seconds(Clock::now() - start),
        kDisplayDpi);
    std::fflush(stdout);
    int failures = 0;
    for (int mode = 0; mode < 3; ++mode)
        failures += runLayout(pdfPath, mode, dir.file(kModeNames[mode]));
    return failures == 0 ? 0 : 1;
}
