// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's command line laid over the saved options.
#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "cli/FileEndNotes.h"
#include "cli/JsonReport.h"
#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/OptionValues.h"

namespace vexo {

namespace {

TEST(CliOptions, ValuesBecomeOptionIndexes) {
    // Mixes the accepted spellings: a value after "=", a value as the next argument, and one
    // attached to a short option as in -j2. After "--" nothing is an option any more, so -odd.pdf
    // is taken as a file.
    const CliParseResult parsed =
        ParseCommandLine({"--mode=single", "--encoding", "KOI8-R", "--zoom", "150%", "--format",
                          "gif", "--jpg-quality", "85", "--gray", "-j2", "--threads", "3", "-o",
                          "out", "--open", "--", "-odd.pdf", "b.pdf"});
    // An assertion, because the parsed options mean nothing once there is an error.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.files, (std::vector<std::string>{"-odd.pdf", "b.pdf"}));
    EXPECT_EQ(parsed.options.jobs, 2);
    EXPECT_EQ(parsed.options.threads, 3);

    ConversionOptions saved;
    saved.openResult = 1;
    // Starts at the other choice, so the 1 expected below must come from -o.
    saved.outputPathChoice = 0;
    const ConversionOptions applied = ApplyCliOptions(saved, parsed.options);
    // Named values turn into their position in the table of choices: single becomes 2, KOI8-R 8,
    // 150% 1 and gif 3. The JPG quality is stored as the number itself.
    EXPECT_EQ(applied.conversionMode, 2);
    EXPECT_EQ(applied.textEncoding, 8);
    EXPECT_EQ(applied.pageZoom, 1);
    EXPECT_EQ(applied.imageFormat, 3);
    EXPECT_EQ(applied.jpgQuality, 85);
    EXPECT_EQ(applied.jpgGray, 1);
    EXPECT_EQ(applied.outputPathChoice, 1);
    // The folder is kept as typed; no slash is added and it is not made absolute at this step.
    EXPECT_EQ(applied.savePath, "out");
    EXPECT_EQ(applied.openResult, 1);
}

// Lays a command line without options over saved values; all but one must come through unchanged.
TEST(CliOptions, UnsetOptionsKeepTheSavedOnesButFoldersOpenOnlyWhenAsked) {
    const CliParseResult parsed = ParseCommandLine({"a.pdf"});
    ASSERT_EQ(parsed.error, "");
    ConversionOptions saved;
    saved.conversionMode = 0;
    saved.pageZoom = 5;
    saved.outputPathChoice = 1;
    saved.savePath = "/srv/out/";
    saved.openResult = 1;
    const ConversionOptions applied = ApplyCliOptions(saved, parsed.options);
    EXPECT_EQ(applied.conversionMode, 0);
    EXPECT_EQ(applied.pageZoom, 5);
    EXPECT_EQ(applied.outputPathChoice, 1);
    EXPECT_EQ(applied.savePath, "/srv/out/");
    // The saved 1 does not count here: opening the result has to be asked for with --open on each
    // run.
    EXPECT_EQ(applied.openResult, 0);
}

// Each case changes one value of a command line that is valid otherwise, and a refusal
// must name that option, so no case passes for another reason.
TEST(CliOptions, NumbersKeepToTheirBounds) {
    // Each range is tested at its edges, with the last accepted and the first refused value:
    // threads 1 to 256, jobs 1 to 64, timeout 0 to 86400 seconds, JPG quality 1 to 100. "2x" and
    // "+2" show that the whole text must be digits, without a sign or a unit.
    const struct {
        const char* option;
        const char* value;
        bool valid;
    } cases[] = {
        {"--threads", "1", true},      {"--threads", "256", true},
        {"--threads", "0", false},     {"--threads", "257", false},
        {"--threads", "2x", false},    {"--threads", "+2", false},
        {"--jobs", "1", true},         {"--jobs", "64", true},
        {"--jobs", "0", false},        {"--jobs", "65", false},
        {"--timeout", "0", true},      {"--timeout", "86400", true},
        {"--timeout", "86401", false}, {"--timeout", "-1", false},
        {"--jpg-quality", "1", true},  {"--jpg-quality", "100", true},
        {"--jpg-quality", "0", false}, {"--jpg-quality", "101", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        // The argument after an option is taken as its value even when it starts with a dash, so
        // -1 is refused as a bad number for --timeout and not as an unknown option.
        const CliParseResult parsed = ParseCommandLine({c.option, c.value, "a.pdf"});
        EXPECT_EQ(parsed.error,
                  c.valid ? std::string()
                          : "invalid value '" + std::string(c.value) + "' for " + c.option);
    }
}

TEST(CliOptions, LookAndDensity) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // null: accepted
        // Both numbers are what is expected after laying the options over the saved 1 and 2; in
        // the refused rows they are not read.
        int exactLook;
        int pixelDensity;
    } cases[] = {
        {{}, nullptr, 1, 2},  // the saved choices
        {{"--look", "layout"}, nullptr, 0, 2},
        {{"--look=exact", "--density", "1"}, nullptr, 1, 1},
        {{"--density=2", "--look", "layout"}, nullptr, 0, 2},
        {{"--look", "Exact"}, "invalid value 'Exact' for --look", 0, 0},
        {{"--density", "3"}, "invalid value '3' for --density", 0, 0},
        {{"--density", "2x"}, "invalid value '2x' for --density", 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Added before the trace below, so front() has an element even in the row without options,
        // where it names the file.
        args.push_back("a.pdf");
        const CliParseResult parsed = ParseCommandLine(args);
        SCOPED_TRACE(args.front());
        // A refused command line is not applied; only its message is compared.
        if (c.error) {
            EXPECT_EQ(parsed.error, c.error);
            continue;
        }
        ASSERT_EQ(parsed.error, "");
        ConversionOptions saved;
        // Saved as exact with density 2, so layout and density 1 each show a change, and an option
        // that is left out shows the saved value staying.
        saved.exactLook = 1;
        saved.pixelDensity = 2;
        const ConversionOptions applied = ApplyCliOptions(saved, parsed.options);
        EXPECT_EQ(applied.exactLook, c.exactLook);
        EXPECT_EQ(applied.pixelDensity, c.pixelDensity);
    }
}

TEST(CliOptions, PageRanges) {
    const struct {
        // A single number stands for both ends, so "4" gives 4 and 4, while "3-" leaves the end
        // open. Pages count from 1, a range must have a start, and it may not run backwards: 5-5
        // passes, 5-3 does not.
        const char* text;
        const char* begin;  // null: refused
        const char* end;
    } cases[] = {{"3-5", "3", "5"},         {"3-", "3", ""},           {"4", "4", "4"},
                 {"5-5", "5", "5"},         {"0-2", nullptr, nullptr}, {"-5", nullptr, nullptr},
                 {"a-b", nullptr, nullptr}, {"2-x", nullptr, nullptr}, {"5-3", nullptr, nullptr},
                 {"+2-3", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CliParseResult parsed = ParseCommandLine({"--pages", c.text, "a.pdf"});
        if (!c.begin) {
            const std::string refusal = "invalid value '" + std::string(c.text) + "' for --pages";
            // Only the beginning is compared, so the message may go on with an explanation after
            // the option's name.
            EXPECT_EQ(parsed.error.substr(0, refusal.size()), refusal);
            continue;
        }
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.beginPage, c.begin);
        EXPECT_EQ(parsed.options.endPage, c.end);
    }
}

// A saved choice must not bind a single run: for each one there is an option that selects the
// opposite, and the saved folder stays unless -o is what decides.
TEST(CliOptions, EverySavedChoiceCanBeTurnedBack) {
    struct Case {
        std::vector<std::string> args;
        int savedChoice;
        int gray;
        int choice;
        const char* savePath;
    };
    // Of --color and --gray the later one counts. With -o mine the choice goes from 0 to 1 and the
    // folder becomes mine; followed by --save-to source, the choice is 0 and the folder of -o is
    // dropped, leaving /srv/out/.
    const Case cases[] = {
        {{}, 1, 1, 1, "/srv/out/"},
        {{"--color"}, 1, 0, 1, "/srv/out/"},
        {{"--color", "--gray"}, 0, 1, 0, "/srv/out/"},
        {{"--save-to", "source"}, 1, 1, 0, "/srv/out/"},
        {{"--save-to", "specific"}, 0, 1, 1, "/srv/out/"},
        {{"-o", "mine"}, 0, 1, 1, "mine"},
        {{"-o", "mine", "--save-to", "source"}, 1, 1, 0, "/srv/out/"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("a.pdf");
        const CliParseResult parsed = ParseCommandLine(args);
        ASSERT_EQ(parsed.error, "");
        ConversionOptions saved;
        saved.outputPathChoice = c.savedChoice;
        saved.savePath = "/srv/out/";
        // Gray is saved as on, so the 0 expected after --color can only come from that option.
        saved.jpgGray = 1;
        const ConversionOptions applied = ApplyCliOptions(saved, parsed.options);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(applied.jpgGray, c.gray);
        EXPECT_EQ(applied.outputPathChoice, c.choice);
        EXPECT_EQ(applied.savePath, c.savePath);
    }
}

TEST(CliOptions, ShortFlagsTogetherAndTheUsageFromTheValueTables) {
    // Flags without a value can share one dash; the first letter that needs a value takes the
    // rest, so this reads as -q, -0 and -j 2.
    const CliParseResult parsed = ParseCommandLine({"-q0j2", "a.pdf"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.quiet);
    EXPECT_TRUE(parsed.options.nullSeparated);
    EXPECT_EQ(parsed.options.jobs, 2);

    const std::string usage = UsageText();
    // Taking the names from the tables makes a choice added there fail here until the usage text
    // mentions it. A new table has to be added to this list by hand, and the list compiles only
    // while all these functions return the same type.
    for (auto table : {OutputPathChoices(), OutputModeChoices(), TextEncodingChoices(),
                       PageZoomChoices(), ImageFormatChoices(), OutputLookChoices(),
                       PixelDensityChoices()})
        for (const auto& choice : table) EXPECT_NE(usage.find(choice.name), std::string::npos);
    // Walks the text line by line; end - start is the length without the line break, so a line of
    // exactly 80 bytes still passes.
    for (std::size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
}

TEST(CliOptions, NotesOnAFilesEndInTerminalWords) {
    FileEnd empty;
    empty.kind = FileEndKind::PageRangeMisfit;
    empty.pageCount = 0;
    // Differs from the empty file only in its page count, yet needs other words: 1 page and the
    // range that misses it, instead of no pages at all.
    FileEnd pastTheEnd = empty;
    pastTheEnd.pageCount = 1;
    FileEnd capped;
    capped.kind = FileEndKind::Converted;
    capped.pageCount = 2500;
    capped.pages = {1, 1000, true};
    FileEnd hung;
    hung.kind = FileEndKind::TimedOut;
    hung.jobFolder = "/out/doc/";
    // Adds the second sentence of the note, which names the job folder.
    hung.earlierResultKept = true;

    CliOptions batch;
    batch.timeoutSeconds = 30;
    // Parsed from a real command line because the note quotes the range as the user typed it, here
    // "4-".
    CliOptions pages = ParseCommandLine({"--pages", "4-", "a.pdf"}).options;
    const struct {
        // References to the objects above, which live until the end of the test and so outlast the
        // table.
        const FileEnd& end;
        const CliOptions& cli;
        std::vector<std::string> notes;
    } cases[] = {
        {empty, batch, {"the file has no pages; it was skipped."}},
        {pastTheEnd,
         pages,
         {"the file has 1 page, so --pages 4- does not fit it; it was skipped."}},
        {capped,
         batch,
         {"warning: only pages 1 to 1000 of 2500 were converted; at most 1000 are without "
          "--pages."}},
        {hung,
         batch,
         {"no progress for 30 seconds; the conversion of this file was stopped. The earlier "
          "result in '/out/doc/' was kept."}},
    };
    // Whole lists are compared, so an extra note fails as well as a wrong one.
    for (const auto& c : cases) EXPECT_EQ(FileEndNotes(c.end, c.cli), c.notes);
}

TEST(CliOptions, ReportLineOfAFileNotStarted) {
    FileEnd end;
    // A lone E9 byte followed by a space is not valid UTF-8, and JSON text has to be. The report
    // puts the replacement character, bytes EF BF BD, in its place and escapes the quotes, so the
    // line can still be parsed.
    end.sourcePath = "/in/caf\xE9 \"x\".pdf";  // not UTF-8, and a quote
    end.kind = FileEndKind::NotStarted;
    // A file that was never started still gets each key, in the fixed order: null where there is
    // nothing to tell, but an empty array for the files, so a reader can loop over it without a
    // check.
    EXPECT_EQ(JsonReport::Line(end, {}),
              "{\"path\":\"/in/caf\xEF\xBF\xBD \\\"x\\\".pdf\",\"outcome\":\"not-started\","
              "\"message\":null,\"job_folder\":null,\"files\":[],\"pages\":null,\"seconds\":null}");
}

}  // namespace

}  // namespace vexo
