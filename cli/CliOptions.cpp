// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <span>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/OptionValues.h"
#include "platform/Failure.h"
#include "process/ChildMemoryLimit.h"
#include "process/ChildMessages.h"

namespace vexo {

namespace {

// Accepts plain decimal digits within low and high, both included. The first character is checked
// by hand because strtol() would also take leading blanks and a sign, so " 5", "+5" and "-5" are
// refused.
std::optional<int> ParseInt(const std::string& text, int low, int high) {
    if (text.empty() || !(text[0] >= '0' && text[0] <= '9')) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // errno shows a number too big for long, and a stop before the end shows trailing text as in
    // "12x". The range is checked while the value is still a long, so the cast below cannot cut
    // it.
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// The position of the choice with that command-line name.
std::optional<int> ChoiceNamed(std::span<const OptionChoice> choices, std::string name) {
    // The match is exact, including case. The position returned is what most choice options store
    // as their setting.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (name == choices[i].name) return static_cast<int>(i);
    return std::nullopt;
}

// Two choices called a and b give "a | b". The help texts are built from the same lists the parser
// searches, so they name the values it accepts.
std::string Names(std::span<const OptionChoice> choices) {
    std::string text;
    for (const auto& choice : choices)
        text += (text.empty() ? "" : " | ") + std::string(choice.name);
    return text;
}

// "FIRST-LAST", "FIRST-" (to the last page) or "FIRST" (that page alone).
Expected<void> ParsePages(const std::string& text, CliOptions& options) {
    // "3-7" gives 3 and 7, "3" gives 3 and 3, and "3-" gives 3 and an empty last page. Only the
    // first dash splits, so "3-5-7" leaves "5-7" as the last page, which ParseInt refuses; "-5"
    // fails on its empty first page.
    const auto dash = text.find('-');
    const std::string first = text.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
    const auto firstPage = ParseInt(first, 1, INT_MAX);
    // INT_MAX stands for an open end in the comparison below and is not stored.
    const auto lastPage = last.empty() ? std::optional<int>(INT_MAX) : ParseInt(last, 1, INT_MAX);
    if (!firstPage || !lastPage) return Failure{};
    if (*firstPage > *lastPage) return Failure{.reason = "the first page is after the last"};
    // The texts are kept as typed. An empty end page is how "to the last page" is passed on, while
    // a range that was not given leaves both fields unset.
    options.beginPage = first;
    options.endPage = last;
    return {};
}

// One entry serves both the parser and the usage text, so an option is added in one place. The
// table fills the fields by position, so their order here matters.
struct OptionSpec {
    const char* longName;
    char shortName;         // 0: none
    const char* valueName;  // null: a flag without a value
    std::string help;
    // Stores the value (empty for a flag); a failure when it is not acceptable, with a
    // reason when there is more to say than "invalid value".
    std::function<Expected<void>(const std::string& value, CliOptions& options)> apply;
};

using Apply = std::function<Expected<void>(const std::string&, CliOptions&)>;

// A value that is acceptable or not, with nothing more to say.
Expected<void> Accept(bool acceptable) {
    // A failure without a reason makes the parser say just "invalid value".
    if (acceptable) return {};
    return Failure{};
}

// Stores the position of the named choice. An unknown name clears the field, but the parser then
// stops with an error. The lambda keeps a view of the choices, not a copy, so they must live as
// long as the option table.
Apply SetChoice(std::optional<int> CliOptions::*field, std::span<const OptionChoice> choices) {
    return [field, choices](const std::string& v, CliOptions& o) {
        return Accept(bool(o.*field = ChoiceNamed(choices, v)));
    };
}

// The assignment yields true, so a flag cannot fail; the parser relies on this when it drops the
// result.
Apply SetFlag(bool CliOptions::*field) {
    return [field](const std::string&, CliOptions& o) { return Accept(o.*field = true); };
}

// An empty text is refused, so "--report=" is an error and does not count as a report without a
// name.
Apply SetText(std::optional<std::string> CliOptions::*field) {
    return [field](const std::string& v, CliOptions& o) {
        if (v.empty()) return Accept(false);
        o.*field = v;
        return Accept(true);
    };
}

// Both bounds are allowed: --jobs takes 1 and 64 but not 0 or 65. The field is written only for a
// good number, so it otherwise keeps its default.
Apply SetNumber(int CliOptions::*field, int low, int high) {
    return [=](const std::string& v, CliOptions& o) {
        const auto n = ParseInt(v, low, high);
        if (n) o.*field = *n;
        return Accept(bool(n));
    };
}

// Built on the first call and kept until the program ends, so the pointers FindOption() returns
// stay valid.
const std::vector<OptionSpec>& Options() {
    static const std::vector<OptionSpec> kOptions = {
        {"output-dir", 'o', "DIR", "make the job folders in DIR, created when missing",
         [](const std::string& v, CliOptions& o) {
             // Naming a folder also selects the matching place to save, so --save-to is not needed
             // beside it. Both write the same field and the later one on the command line wins.
             if (v.empty()) return Accept(false);
             o.outputDir = v;
             o.outputPathChoice = 1;
             return Accept(true);
         }},
        {"save-to", 0, "WHERE",
         "where the job folders go: " + Names(OutputPathChoices()) +
             " (beside each source file, or in the folder saved by the desktop program)",
         SetChoice(&CliOptions::outputPathChoice, OutputPathChoices())},
        {"mode", 0, "MODE",
         "layout: " + Names(OutputModeChoices()) +
             " (a frameset with a page index, one file per page, one document)",
         SetChoice(&CliOptions::conversionMode, OutputModeChoices())},
        {"encoding", 0, "NAME", "text encoding: " + Names(TextEncodingChoices()),
         SetChoice(&CliOptions::textEncoding, TextEncodingChoices())},
        {"zoom", 0, "PERCENT", "page zoom: " + Names(PageZoomChoices()),
         [](const std::string& v, CliOptions& o) {
             // One percent sign at the end is dropped before the lookup, so "150%" is looked up as
             // "150".
             const bool percentSign = !v.empty() && v.back() == '%';
             o.pageZoom =
                 ChoiceNamed(PageZoomChoices(), percentSign ? v.substr(0, v.size() - 1) : v);
             return Accept(o.pageZoom.has_value());
         }},
        {"format", 0, "FORMAT", "background images: " + Names(ImageFormatChoices()),
         SetChoice(&CliOptions::imageFormat, ImageFormatChoices())},
        {"jpg-quality", 0, "N", "JPEG quality, 1 to 100",
         [](const std::string& v, CliOptions& o) {
             // The field stays unset unless the option is given, which lets ApplyCliOptions() keep
             // the saved quality.
             return Accept(bool(o.jpgQuality = ParseInt(v, 1, 100)));
         }},
        {"gray", 0, nullptr, "gray JPEG backgrounds",
         [](const std::string&, CliOptions& o) { return Accept(bool(o.jpgGray = 1)); }},
        {"color", 0, nullptr, "colour JPEG backgrounds (the default)",
         [](const std::string&, CliOptions& o) {
             // Shares its field with --gray, so the last of the two on the command line decides.
             o.jpgGray = 0;
             return Accept(true);
         }},
        {"look", 0, "LOOK",
         "how pages show their text: " + Names(OutputLookChoices()) +
             " (layout: the text rebuilt in the browser's fonts over images without it, "
             "to restyle or edit; exact: pages that look like the PDF, images with the "
             "text and the text laid invisibly over them, still selectable, searchable and "
             "copyable)",
         SetChoice(&CliOptions::exactLook, OutputLookChoices())},
        {"density", 0, "N",
         "background pixels per page pixel: " + Names(PixelDensityChoices()) +
             " (2: sharp on high-density screens and when zoomed in; images four times the "
             "pixels, shown at the same size)",
         [](const std::string& v, CliOptions& o) {
             // Stores the value that belongs to the choice, not its position as SetChoice() does.
             // An unknown name leaves the field alone.
             const auto position = ChoiceNamed(PixelDensityChoices(), v);
             if (position) o.pixelDensity = PixelDensityChoices()[*position].value;
             return Accept(position.has_value());
         }},
        {"pages", 0, "FIRST-LAST",
         "convert only these pages of each file (without LAST: to the end); a file the "
         "range does not fit is skipped",
         [](const std::string& v, CliOptions& o) {
             return ParsePages(v, o);
         }},
        {"open", 0, nullptr, "open each job folder in the file browser afterwards",
         SetFlag(&CliOptions::openResult)},
        {"no-settings", 0, nullptr, "ignore the desktop program's saved settings",
         SetFlag(&CliOptions::noSettings)},
        {"jobs", 'j', "N", "convert N files at once (default 1)",
         SetNumber(&CliOptions::jobs, 1, 64)},
        {"threads", 0, "N",
         "threads for each file (default: the cores shared out among the files converted at "
         "once)",
         SetNumber(&CliOptions::threads, 1, kMaxFileThreads)},
        {"timeout", 0, "SECONDS",
         "give up on a file that shows no progress for this long (default 300; 0 waits "
         "forever)",
         SetNumber(&CliOptions::timeoutSeconds, 0, 86400)},
        {"memory-limit", 0, "MB",
         "the memory the conversion of one file may take, in megabytes; a file that needs "
         "more is skipped (default: the machine's memory shared among the files converted "
         "at once, at most " +
             std::to_string(kDefaultMemoryLimitCapMb) + "; 0: no limit)",
         [](const std::string& v, CliOptions& o) {
             // 0 is a real value here, "no limit", and differs from a field left unset, for which
             // a default is worked out later.
             return Accept(bool(o.memoryLimitMb = ParseInt(v, 0, kMostMemoryLimitMb)));
         }},
        {"files-from", 0, "FILE",
         "also convert the files named in FILE, one a line (NUL-separated with -0); - reads "
         "standard input. A list with an entry longer than a path may be, or a NUL byte in a "
         "list of lines, is refused before anything is converted",
         SetText(&CliOptions::filesFrom)},
        {"report", 0, "FILE",
         "write one JSON object a line to FILE for each source file as it ends: path, "
         "outcome, message, job_folder, files, pages, seconds. FILE may be a regular file, a "
         "pipe or a terminal, never one of the files to convert",
         SetText(&CliOptions::reportPath)},
        {"null", '0', nullptr,
         "end each path written to standard output with NUL instead of a line break",
         SetFlag(&CliOptions::nullSeparated)},
        {"quiet", 'q', nullptr, "no progress display; warnings and errors are still shown",
         SetFlag(&CliOptions::quiet)},
        {"help", 'h', nullptr, "show this help", SetFlag(&CliOptions::help)},
        {"version", 0, nullptr, "show the version", SetFlag(&CliOptions::version)},
    };
    return kOptions;
}

// Long names must match in full; abbreviations are not found. For a short option the name is one
// character, and entries whose shortName is 0 are passed over. The '0' of --null is a character,
// not zero, so -0 is found.
const OptionSpec* FindOption(const std::string& name, bool isLong) {
    for (const auto& option : Options())
        if (isLong ? name == option.longName : (option.shortName && name[0] == option.shortName))
            return &option;
    return nullptr;
}

// Appends text to the usage, wrapped at 80 columns, continuing lines at the given indent.
void AppendWrapped(std::string& usage, const std::string& text, std::size_t column,
                   std::size_t indent) {
    // The caller has already written up to the given column, which must not be beyond the width,
    // or the room left would wrap around. An empty text adds nothing, not even a line break.
    constexpr std::size_t kWidth = 80;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.size();
        if (column + (end - start) > kWidth) {
            // Looks backwards for the last blank that still fits. From column 26 there is room for
            // 54 characters, and a blank right after them is a good place to break.
            end = text.rfind(' ', start + (kWidth - column));
            // No blank within reach means a word longer than the line; it is put out whole and
            // runs over the width.
            if (end == std::string::npos || end <= start) end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
        }
        usage += text.substr(start, end - start) + "\n";
        // Skips the blank at the break, so the next line does not begin with it.
        start = end + (end < text.size() ? 1 : 0);
        if (start < text.size()) usage += std::string(indent, ' ');
        column = indent;
    }
}

}  // namespace

// Walks the arguments once and stops at the first bad option with result.error set; the options
// read until then stay in the result. When an option is repeated, its later value replaces the
// earlier.
CliParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    CliParseResult result;
    CliOptions& options = result.options;
    std::size_t i = 0;
    // The value of an option: given inline, else the next argument.
    auto takeValue = [&](const OptionSpec& option, const std::string& arg,
                         const std::optional<std::string>& inlineValue) -> bool {
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Moves the index shared with the main loop, so the value is not read again as an
            // argument. Whatever comes next is taken, even if it starts with a dash: "--jobs -q"
            // fails on the value "-q".
            value = arguments[++i];
        } else {
            result.error = "option '" + arg + "' needs a value " + option.valueName;
            return false;
        }
        const Expected<void> applied = option.apply(value, options);
        if (applied) return true;
        result.error = "invalid value '" + value + "' for --" + option.longName;
        if (!applied.failure().reason.empty()) result.error += ": " + applied.failure().reason;
        return false;
    };
    bool optionsEnded = false;
    for (; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A lone "-" and an empty argument are shorter than two characters and count as files, as
        // does everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg[1] == '-') {  // "--name" or "--name=value"
            const auto eq = arg.find('=');
            // For "--jobs=4" the sign is at 6, so 4 characters from position 2 give "jobs".
            // Without a sign the length is npos, which takes the rest.
            const std::string name = arg.substr(2, eq == std::string::npos ? eq : eq - 2);
            const OptionSpec* option = FindOption(name, true);
            if (!option) {
                result.error = "unknown option '--" + name + "'";
                return result;
            }
            std::optional<std::string> inlineValue;
            // Only the first equals sign splits, so "--report=a=b" has the value "a=b". With
            // nothing after the sign the value is empty but still counts as given, and the next
            // argument is left alone.
            if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);
            if (!option->valueName) {
                if (inlineValue) {
                    result.error = "option '" + arg + "' takes no value";
                    return result;
                }
                (void)option->apply({}, options);  // a flag takes any value
            } else if (!takeValue(*option, arg, inlineValue)) {
                return result;
            }
        } else {  // "-x", "-xVALUE", or flags together as "-qx"
            // Flags can be followed by one option with a value: in "-qj4", q is set and j takes
            // "4". In "-qj" nothing is left after j, so it takes the next argument.
            for (std::size_t k = 1; k < arg.size(); ++k) {
                const OptionSpec* option = FindOption(arg.substr(k, 1), false);
                if (!option) {
                    result.error = "unknown option '-" + arg.substr(k, 1) + "'";
                    return result;
                }
                if (!option->valueName) {
                    (void)option->apply({}, options);  // a flag takes any value
                    continue;
                }
                std::optional<std::string> inlineValue;
                if (k + 1 < arg.size()) inlineValue = arg.substr(k + 1);
                if (!takeValue(*option, "-" + arg.substr(k, 1), inlineValue)) return result;
                // The rest of the argument was the value, so its characters must not be read as
                // more options.
                break;
            }
        }
    }
    // Help and version need no files, and with --files-from the names may come from the list, so
    // neither case is an error here.
    if (!options.help && !options.version && options.files.empty() && !options.filesFrom)
        result.error = "no PDF file given";
    return result;
}

// Lays the command line over the saved settings: a field that was not given keeps its saved value.
ConversionOptions ApplyCliOptions(ConversionOptions saved, const CliOptions& cli) {
    if (cli.outputPathChoice) saved.outputPathChoice = *cli.outputPathChoice;
    // Tests the merged choice, so the folder is dropped when a later --save-to picked another
    // place. Choosing place 1 without --output-dir keeps the saved folder.
    if (saved.outputPathChoice == 1 && cli.outputDir) saved.savePath = *cli.outputDir;
    if (cli.conversionMode) saved.conversionMode = *cli.conversionMode;
    if (cli.textEncoding) saved.textEncoding = *cli.textEncoding;
    if (cli.pageZoom) saved.pageZoom = *cli.pageZoom;
    if (cli.imageFormat) saved.imageFormat = *cli.imageFormat;
    if (cli.jpgQuality) saved.jpgQuality = *cli.jpgQuality;
    if (cli.jpgGray) saved.jpgGray = *cli.jpgGray;
    if (cli.exactLook) saved.exactLook = *cli.exactLook;
    if (cli.pixelDensity) saved.pixelDensity = *cli.pixelDensity;
    // Folders open only when asked for on the command line, never from the saved settings.
    saved.openResult = cli.openResult ? 1 : 0;
    return saved;
}

std::string UsageText() {
    std::string usage =
        "Usage: vexo-pdf2html [options] FILE...\n"
        "Converts PDF files into HTML pages: each page's text as positioned lines over a\n"
        "background image of the page, or with --look exact, pages that look like the PDF\n"
        "with their text selectable. Every FILE gets a job folder named after it,\n"
        "beside it or in the output folder. Options not given here come from the\n"
        "desktop program's saved settings.\n\n";
    constexpr std::size_t kDescriptionColumn = 26;
    for (const auto& option : Options()) {
        std::string flags =
            option.shortName ? std::string("  -") + option.shortName + ", " : std::string("      ");
        flags += std::string("--") + option.longName;
        if (option.valueName) flags += std::string(" ") + option.valueName;
        // Flags of 25 characters still leave one blank before the help text; from 26 on the help
        // starts on a line of its own. Either way it begins at the column AppendWrapped() is told.
        // "  -j, --jobs N" has 14 characters and gets 12 blanks.
        if (flags.size() + 1 > kDescriptionColumn) {
            usage += flags + "\n" + std::string(kDescriptionColumn, ' ');
        } else {
            usage += flags + std::string(kDescriptionColumn - flags.size(), ' ');
        }
        AppendWrapped(usage, option.help, kDescriptionColumn, kDescriptionColumn);
    }
    usage +=
        "\nThe paths of the files written go to standard output; progress and messages to\n"
        "standard error. Ctrl-C, SIGTERM or SIGHUP stops after the files in progress; a\n"
        "second one ends at once. A reader that closes standard output stops the run as\n"
        "Ctrl-C does. Exit status: 0 every file converted, 1 some file not (or the paths\n"
        "or the report could not be written), 2 usage error, 128 + the signal's number\n"
        "when a second signal ended the run, 141 when standard output was closed.\n";
    return usage;
}

}  // namespace vexo
