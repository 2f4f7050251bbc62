// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of vexo-pdf2html: which files, and the options that override the
// user's saved settings for this run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexo {

struct ConversionOptions;

struct CliOptions {
    std::vector<std::string> files;
    std::optional<std::string> filesFrom;   // a file of paths, "-" for standard input
    std::optional<std::string> reportPath;  // JSON lines, one per source file
    std::optional<int> outputPathChoice;    // 0 beside the sources, 1 the specific folder
    std::optional<std::string> outputDir;   // the specific folder for this run
    std::optional<int> conversionMode;
    std::optional<int> textEncoding;
    std::optional<int> pageZoom;
    std::optional<int> imageFormat;
    std::optional<int> jpgQuality;
    std::optional<int> jpgGray;
    std::optional<int> exactLook;
    std::optional<int> pixelDensity;
    std::optional<std::string> beginPage;  // with --pages: single-job page range rules
    std::optional<std::string> endPage;
    bool openResult = false;
    bool noSettings = false;  // ignore the saved settings: the defaults apply
    int jobs = 1;
    int threads = 0;           // per file; 0: the cores shared out among the files at once
    int timeoutSeconds = 300;  // a child silent this long is taken as hung; 0 waits forever
    std::optional<int> memoryLimitMb;  // each child's memory; 0 no limit; unset: the default
    bool quiet = false;
    bool nullSeparated = false;  // paths end with NUL, on stdout and in --files-from
    bool help = false;
    bool version = false;
};

struct [[nodiscard]] CliParseResult {
    CliOptions options;
    std::string error;  // not empty: a usage error, to be shown with the usage hint
};

CliParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The saved options (the defaults with --no-settings) with the command line's choices laid
// over them.
ConversionOptions ApplyCliOptions(ConversionOptions saved, const CliOptions& cli);

// The --help text, made from the same table the parser uses.
std::string UsageText();

}  // namespace vexo
