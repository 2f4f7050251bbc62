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
    std::optional<std::string> outputDir;
    std::optional<int> conversionMode;
    std::optional<int> textEncoding;
    std::optional<int> pageZoom;
    std::optional<int> imageFormat;
    std::optional<int> jpgQuality;
    bool gray = false;
    std::optional<std::string> beginPage;  // with --pages: single-job page range rules
    std::optional<std::string> endPage;
    bool openResult = false;
    int jobs = 1;
    int threads = 0;           // per file; 0: the cores shared out among the files at once
    int timeoutSeconds = 300;  // a child silent this long is taken as hung; 0 waits forever
    bool quiet = false;
    bool help = false;
    bool version = false;
};

struct CliParseResult {
    CliOptions options;
    std::string error;  // not empty: a usage error, to be shown with the usage hint
};

CliParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The saved options with the command line's choices laid over them.
ConversionOptions ApplyCliOptions(ConversionOptions saved, const CliOptions& cli);

std::string UsageText();

}  // namespace vexo
