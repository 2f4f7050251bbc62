// SPDX-License-Identifier: GPL-3.0-or-later
// vexo-pdf2html: converts PDF files into HTML pages from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/BatchRunner.h"
#include "cli/CliOptions.h"
#include "cli/FileListInput.h"
#include "cli/JsonReport.h"
#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramStart.h"
#include "process/ChildMode.h"
#ifdef VEXO_TEST_HOOKS
#include "cli/TestHooks.h"
#endif

using namespace vexo;

namespace {

// Runs the program either as a child serving its parent or as the command line front end. The
// front end settles everything that can fail early, in order: options, file list, report,
// settings, output folder; only then does it start the batch, whose result is the exit status.
// Fail prints a line and hands back the status it was given, so an error path can return it
// directly: 2 for unusable arguments, list or report path, 1 for output that cannot be written.
int Fail(int status, const std::string& text) {
    std::fprintf(stderr, "vexo-pdf2html: %s\n", text.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef VEXO_TEST_HOOKS
    const BeforeConversionHook hook = TestHookBeforeConversion;
#else
    const BeforeConversionHook hook;
#endif
    // Tested before the options are parsed, and only as the sole argument, so the child never
    // touches the list, report or settings steps below.
    if (argc == 2 && std::strcmp(argv[1], kChildModeArgument) == 0) return RunChildMode(hook);

    const CliParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
        return Fail(2, parsed.error + "\nTry 'vexo-pdf2html --help' for more information.");
    const CliOptions& cli = parsed.options;
    if (cli.help || cli.version) {
        // The first failed write's reason stays in errno: a long text fails while written.
        errno = 0;
        if (cli.help)
            std::fputs(UsageText().c_str(), stdout);
        else
            std::printf("vexo-pdf2html %s\n", VEXO_VERSION);
        // The three tests catch different moments: fflush what is still buffered, ferror a write
        // that failed earlier, fclose an error reported only at closing. EIO stands in when errno
        // was left at 0.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0)
            return Fail(1, std::string("cannot write to standard output: ") +
                               std::strerror(errno != 0 ? errno : EIO));
        return 0;
    }

    std::vector<std::string> files = cli.files;
    if (cli.filesFrom) {
        const Expected<std::vector<std::string>> listed =
            ReadFileList(*cli.filesFrom, cli.nullSeparated);
        if (!listed)
            return Fail(2, "cannot read the file list '" + *cli.filesFrom +
                               "': " + listed.failure().reason);
        // Listed files follow those from the command line; duplicates are kept.
        files.insert(files.end(), listed->begin(), listed->end());
    }

    std::unique_ptr<JsonReport> report;
    if (cli.reportPath) {
        // Never over a file the run reads: a source, or the list just read.
        std::vector<std::string> keep = files;
        if (cli.filesFrom && *cli.filesFrom != "-") keep.push_back(*cli.filesFrom);
        JsonReport::Opening opening = JsonReport::Open(*cli.reportPath, keep);
        // A refusal is tested first because it exits with 2; a missing report without refusal is a
        // write failure and exits with 1.
        if (opening.refused)
            return Fail(2, "the report '" + *cli.reportPath + "' " + opening.error +
                               "; nothing was converted.");
        if (!opening.report)
            return Fail(1, "cannot write the report '" + *cli.reportPath + "': " + opening.error);
        report = std::move(opening.report);
    }

    // Fail is called with 0 below just to print: its result is dropped and the run goes on.
    const ProgramStart start = StartProgram(!cli.noSettings);
    // Notes are warnings: shown even with --quiet.
    for (const std::string& note : start.notes) Fail(0, note);
    const ConversionOptions options = ApplyCliOptions(start.options, cli);
    if (options.outputPathChoice == 1 && cli.outputDir) {
        // An existing folder is no error here, and missing parents are created too.
        std::error_code error;
        std::filesystem::create_directories(*cli.outputDir, error);
        if (error)
            return Fail(
                1, "cannot create the output folder '" + *cli.outputDir + "': " + error.message());
    }
    // The report stays owned by main and outlives the call; the pointer is null when none was
    // asked for.
    return RunBatch(cli, options, start.folders, std::move(files), report.get(),
                    [hook](int socket) { return ServeParent(socket, hook); });
}
