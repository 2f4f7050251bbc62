#include "cli/CliOptions.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

#include "jobs/ConversionOptions.h"
#include "jobs/CoreSetup.h"

namespace vexo {

namespace {

constexpr std::array<const char*, 3> kModes = {"frame", "page", "single"};
constexpr std::array<const char*, 4> kFormats = {"bmp", "jpg", "png", "gif"};
constexpr std::array<int, 8> kZooms = {200, 150, 100, 90, 80, 70, 60, 50};
constexpr int kEncodingCount = 18;

std::optional<int> ParseInt(const std::string& text, int low, int high) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

template <std::size_t N>
std::optional<int> IndexOf(const std::array<const char*, N>& names, const std::string& value) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> EncodingIndex(const std::string& name) {
    for (int i = 0; i < kEncodingCount; ++i)
        if (name == TextEncodingName(i)) return i;
    return std::nullopt;
}

std::optional<int> ZoomIndex(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == '%') digits.pop_back();
    const auto percent = ParseInt(digits, 1, 1000);
    if (!percent) return std::nullopt;
    for (std::size_t i = 0; i < kZooms.size(); ++i)
        if (kZooms[i] == *percent) return static_cast<int>(i);
    return std::nullopt;
}

// "FIRST-LAST", "FIRST-" (to the last page) or "FIRST" (that page alone).
bool ParsePages(const std::string& text, CliOptions& options) {
    const auto dash = text.find('-');
    const std::string first = text.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
    if (!ParseInt(first, 1, INT_MAX)) return false;
    if (!last.empty() && !ParseInt(last, 1, INT_MAX)) return false;
    options.beginPage = first;
    options.endPage = last;
    return true;
}

struct ValueOption {
    const char* longName;
    char shortName;
    const char* valueName;
    // Stores the value; false when it is not acceptable.
    std::function<bool(const std::string&, CliOptions&)> apply;
};

const std::vector<ValueOption>& ValueOptions() {
    static const std::vector<ValueOption> options = {
        {"output-dir", 'o', "DIR",
         [](const std::string& v, CliOptions& o) {
             if (v.empty()) return false;
             o.outputDir = v;
             return true;
         }},
        {"mode", 0, "MODE",
         [](const std::string& v, CliOptions& o) {
             return bool(o.conversionMode = IndexOf(kModes, v));
         }},
        {"encoding", 0, "NAME",
         [](const std::string& v, CliOptions& o) {
             return bool(o.textEncoding = EncodingIndex(v));
         }},
        {"zoom", 0, "PERCENT",
         [](const std::string& v, CliOptions& o) { return bool(o.pageZoom = ZoomIndex(v)); }},
        {"format", 0, "FORMAT",
         [](const std::string& v, CliOptions& o) {
             return bool(o.imageFormat = IndexOf(kFormats, v));
         }},
        {"jpg-quality", 0, "N",
         [](const std::string& v, CliOptions& o) {
             return bool(o.jpgQuality = ParseInt(v, 1, 100));
         }},
        {"pages", 0, "FIRST-LAST",
         [](const std::string& v, CliOptions& o) { return ParsePages(v, o); }},
        {"jobs", 'j', "N",
         [](const std::string& v, CliOptions& o) {
             const auto n = ParseInt(v, 1, 64);
             if (n) o.jobs = *n;
             return bool(n);
         }},
        {"threads", 0, "N",
         [](const std::string& v, CliOptions& o) {
             const auto n = ParseInt(v, 1, 256);
             if (n) o.threads = *n;
             return bool(n);
         }},
        {"timeout", 0, "SECONDS",
         [](const std::string& v, CliOptions& o) {
             const auto n = ParseInt(v, 0, 86400);
             if (n) o.timeoutSeconds = *n;
             return bool(n);
         }},
    };
    return options;
}

struct FlagOption {
    const char* longName;
    char shortName;
    bool CliOptions::*field;
};

constexpr std::array<FlagOption, 5> kFlags = {{
    {"gray", 0, &CliOptions::gray},
    {"open", 0, &CliOptions::openResult},
    {"quiet", 'q', &CliOptions::quiet},
    {"help", 'h', &CliOptions::help},
    {"version", 0, &CliOptions::version},
}};

}  // namespace

CliParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    CliParseResult result;
    CliOptions& options = result.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Split "--name=value", "--name", "-x" and "-xVALUE".
        const bool isLong = arg.rfind("--", 0) == 0;
        std::string name = isLong ? arg.substr(2) : arg.substr(1, 1);
        std::optional<std::string> inlineValue;
        if (isLong) {
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.erase(eq);
            }
        } else if (arg.size() > 2) {
            inlineValue = arg.substr(2);
        }

        bool known = false;
        for (const auto& flag : kFlags) {
            if (isLong ? name == flag.longName : (flag.shortName && name[0] == flag.shortName)) {
                if (inlineValue) {
                    result.error = "option '" + arg + "' takes no value";
                    return result;
                }
                options.*flag.field = true;
                known = true;
                break;
            }
        }
        if (known) continue;
        for (const auto& option : ValueOptions()) {
            if (isLong ? name != option.longName
                       : !(option.shortName && name[0] == option.shortName))
                continue;
            known = true;
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                result.error = "option '" + arg + "' needs a value " + option.valueName;
                return result;
            }
            if (!option.apply(value, options)) {
                result.error = "invalid value '" + value + "' for --" + option.longName;
                return result;
            }
            break;
        }
        if (!known) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    if (!options.help && !options.version && options.files.empty())
        result.error = "no PDF file given";
    return result;
}

ConversionOptions ApplyCliOptions(ConversionOptions saved, const CliOptions& cli) {
    if (cli.outputDir) {
        saved.outputPathChoice = 1;
        saved.savePath = *cli.outputDir;
    }
    if (cli.conversionMode) saved.conversionMode = *cli.conversionMode;
    if (cli.textEncoding) saved.textEncoding = *cli.textEncoding;
    if (cli.pageZoom) saved.pageZoom = *cli.pageZoom;
    if (cli.imageFormat) saved.imageFormat = *cli.imageFormat;
    if (cli.jpgQuality) saved.jpgQuality = *cli.jpgQuality;
    if (cli.gray) saved.jpgGray = 1;
    // Folders open only when asked for on the command line, never from the saved settings.
    saved.openResult = cli.openResult ? 1 : 0;
    return saved;
}

std::string UsageText() {
    return R"(Usage: vexo-pdf2html [options] FILE...
Converts PDF files into HTML pages: each page's text as positioned lines over a background
image of the page. Every FILE gets a folder named after it, beside it or under --output-dir.
Options not given here come from the desktop program's saved settings.

  -o, --output-dir DIR     make the job folders in DIR (default: beside each source,
                           or the folder chosen in the desktop program)
      --mode MODE          frame | page | single (frameset with index, one file per page,
                           one document)
      --encoding NAME      text encoding: Latin1 Latin2 UTF-8 ASCII ISO-2022-CN EUC-CN GBK
                           Big5 KOI8-R ISO-8859-7 ISO-8859-9 ISO-2022-JP EUC-JP Shift-JIS
                           KSX1001 TIS-620 ISO-8859-8 Windows-1255
      --zoom PERCENT       200 | 150 | 100 | 90 | 80 | 70 | 60 | 50
      --format FORMAT      background images: bmp | jpg | png | gif
      --jpg-quality N      JPEG quality, 1 to 100
      --gray               gray JPEG backgrounds
      --pages FIRST-LAST   convert only these pages (LAST may be left out: to the end)
      --open               open each job folder in the file browser afterwards
  -j, --jobs N             convert N files at once (default 1)
      --threads N          threads for each file (default: the cores shared out among
                           the files converted at once)
      --timeout SECONDS    give up on a file that shows no progress for this long
                           (default 300, 0 waits forever)
  -q, --quiet              no progress display
  -h, --help               show this help
      --version            show the version

The paths of the files written go to standard output; progress and messages to standard
error. Exit status: 0 all files converted, 1 some file failed, 2 usage error, 130 ended
by a second Ctrl-C.
)";
}

}  // namespace vexo
