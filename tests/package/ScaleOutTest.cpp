// SPDX-License-Identifier: GPL-3.0-or-later
// The README's GNU parallel form of converting an archive on many machines, run on this
// machine alone (sshlogin ":"): an interrupted run resumed from its job log converts every
// file once, and the per-job JSON reports account for all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "Command.h"
#include "PdfWriter.h"
#include "TempDir.h"

namespace vexo::packagetest {
namespace {

using testsupport::fileExists;
using testsupport::listFolder;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// The command as the README shows it, with its archive under /srv/.
constexpr const char* kReadmeCommand =
    "parallel -0 --arg-file files.lst -n 100 --sshloginfile hosts.txt \\\n"
    "  --joblog convert.joblog --resume-failed \\\n"
    "  vexo-pdf2html -q --no-settings --save-to source --threads 1 \\\n"
    "  --report /srv/reports/{#}.jsonl {} \\\n"
    "  >> written.lst\n";

bool writePdf(const std::string& path, const std::string& word) {
    testsupport::PdfWriter pdf;
    const std::string font = pdf.addStandardFont("Helvetica");
    pdf.addPage("BT /" + font + " 10 Tf 5 20 Td " + testsupport::pdfShow(word) + " ET", 72, 72);
    return pdf.writeTo(path);
}

TEST(ScaleOut, TheReadmeShowsTheCommandThisTestRuns) {
    const std::string readme = readFile(SourceFolder() + "README.md");
    EXPECT_NE(readme.find(kReadmeCommand), std::string::npos) << kReadmeCommand;
}

TEST(ScaleOut, ParallelConvertsEveryFileOnceAcrossAnInterruption) {
    const TempDir dir;
    const std::string srv = dir.path();  // stands for /srv/
    // 22 files in nested folders, names with spaces and quotes: 6 jobs of 4 files, the last
    // one short.
    std::set<std::string> sources;
    std::filesystem::create_directories(srv + "archive/2019/spring");
    for (int i = 1; i <= 22; ++i) {
        const std::string folder = srv + (i % 3 == 0 ? "archive/2019/spring/" : "archive/");
        const std::string name = (i % 5 == 0 ? "it's no. " : "letter ") + std::to_string(i);
        ASSERT_TRUE(writePdf(folder + name + ".pdf", "Page of " + name));
        sources.insert(folder + name + ".pdf");
    }
    ASSERT_TRUE(writeFile(srv + "hosts.txt", "# this machine, two files at a time\n2/:\n"));

    const std::string command = Replaced(Replaced(kReadmeCommand, "/srv/", srv), "-n 100", "-n 4");
    const std::string script =
        "set -e\n"
        "find " +
        srv +
        "archive -name '*.pdf' -print0 > files.lst\n"
        "mkdir -p " +
        srv +
        "reports\n"
        // Stopped after its first two jobs: only they are in the job log.
        "head -z -n 8 files.lst > first.lst\n" +
        Replaced(command, "--arg-file files.lst", "--arg-file first.lst") +
        "test \"$(tail -n +2 convert.joblog | wc -l)\" = 2\n"
        // The same command again resumes where the log ends.
        + command;
    const CommandResult run = RunCommand({"bash", "-c", script},
                                         {"PATH=" + BuildFolder() + "bin:" + std::getenv("PATH"),
                                          "XDG_CONFIG_HOME=" + dir.file("config")},
                                         srv);
    ASSERT_EQ(run.status, 0) << run.err;

    // Each of the six jobs ran once, and ended well.
    std::map<int, int> runsOfJob;
    const std::vector<std::string> log = Lines(readFile(srv + "convert.joblog"));
    ASSERT_FALSE(log.empty());
    for (std::size_t i = 1; i < log.size(); ++i) {
        std::vector<std::string> fields;
        std::stringstream in(log[i]);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        ASSERT_GE(fields.size(), 9u) << log[i];
        ++runsOfJob[std::stoi(fields[0])];
        EXPECT_EQ(fields[6], "0") << log[i];  // exit status
        EXPECT_EQ(fields[7], "0") << log[i];  // signal
    }
    EXPECT_EQ(runsOfJob, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));

    // The reports, put together, name every source once, converted, with its files.
    EXPECT_EQ(listFolder(srv + "reports").size(), 6u);
    std::map<std::string, int> reported;
    std::set<std::string> written;
    for (const std::string& name : listFolder(srv + "reports")) {
        for (const std::string& line : Lines(readFile(srv + "reports/" + name))) {
            const auto entry = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(entry.is_object()) << name << ": " << line;
            const std::string path = entry.value("path", "");
            ++reported[path];
            EXPECT_EQ(entry.value("outcome", ""), "converted") << line;
            EXPECT_EQ(entry.value("pages", 0), 1) << line;
            ASSERT_TRUE(entry["files"].is_array()) << line;
            EXPECT_FALSE(entry["files"].empty()) << line;
            for (const auto& file : entry["files"]) {
                EXPECT_TRUE(fileExists(file.get<std::string>())) << file;
                written.insert(file.get<std::string>());
            }
        }
    }
    std::map<std::string, int> once;
    for (const std::string& source : sources) once[source] = 1;
    EXPECT_EQ(reported, once);
    // What the jobs listed on their standard output is what the reports say was written.
    const std::vector<std::string> listed = Lines(readFile(srv + "written.lst"));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), written);
    EXPECT_EQ(listed.size(), written.size());
}

}  // namespace
}  // namespace vexo::packagetest
