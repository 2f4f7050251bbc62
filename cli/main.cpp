// vexo-pdf2html: converts PDF files into HTML pages from the command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/BatchRunner.h"
#include "cli/CliOptions.h"
#include "jobs/ConversionOptions.h"
#include "jobs/ProgramStart.h"

using namespace vexo;

int main(int argc, char** argv) {
    const CliParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr,
                     "vexo-pdf2html: %s\nTry 'vexo-pdf2html --help' for more information.\n",
                     parsed.error.c_str());
        return 2;
    }
    const CliOptions& cli = parsed.options;
    if (cli.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (cli.version) {
        std::printf("vexo-pdf2html %s\n", VEXO_VERSION);
        return 0;
    }

    const ProgramStart start = StartProgram();
    // Notes are warnings: shown even with --quiet.
    for (const std::string& note : start.notes)
        std::fprintf(stderr, "vexo-pdf2html: %s\n", note.c_str());
    const ProgramFolders& folders = start.folders;
    const ConversionOptions options = ApplyCliOptions(start.options, cli);
    if (cli.outputDir) {
        std::error_code error;
        std::filesystem::create_directories(*cli.outputDir, error);
        if (error) {
            std::fprintf(stderr, "vexo-pdf2html: cannot create the output folder '%s': %s\n",
                         cli.outputDir->c_str(), error.message().c_str());
            return 1;
        }
    }
    return RunBatch(cli, options, folders);
}
