// What vexo-pdf2html gives back: the paths on standard output (on a terminal never glued
// to the progress line, NUL-separated with -0), the files named by --files-from, and the
// JSON report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "ProcessInfo.h"
#include "TempDir.h"

namespace vexo {

using namespace vexo::testsupport;
using namespace vexo::clitest;

namespace {

// Runs the test build on a pseudo-terminal (standard output and error both) and returns
// every byte it showed there.
std::string RunOnTerminal(const TempDir& dir, const std::vector<std::string>& args,
                          const std::string& environment) {
    const std::string exe = programFolder() + "vexo-pdf2html-testhooks";
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string config = dir.file("config");
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 200;
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        putenv(const_cast<char*>(environment.c_str()));
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EIO once the program has ended
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    close(terminal);
    waitpid(pid, nullptr, 0);
    return shown;
}

// The rows a terminal ends up showing: a carriage return goes back to the row's start,
// "ESC [ K" erases to its end, and later text overwrites earlier.
std::vector<std::string> TerminalRows(const std::string& bytes) {
    std::vector<std::string> rows;
    std::string row;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            rows.push_back(row);
            row.clear();
            column = 0;
        } else if (c == '\033' && bytes.compare(i, 3, "\033[K") == 0) {
            row.erase(column);
            i += 2;
        } else {
            if (column < row.size())
                row[column] = c;
            else
                row += c;
            ++column;
        }
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

TEST(CliTerminal, PathsNeverGlueToTheProgressLine) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("boom.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    const std::string shown = RunOnTerminal(dir, {dir.file("boom.pdf"), dir.file("fine.pdf")},
                                            "VEXO_PDF2HTML_TEST_ABORT_ON=boom.pdf");
    ASSERT_TRUE(Contains(shown, "[1/2] boom.pdf")) << shown;  // the live line was drawn
    ASSERT_TRUE(Contains(shown, "[2/2] fine.pdf")) << shown;
    const std::vector<std::string> rows = TerminalRows(shown);
    // The paths written while the live line stands each stand on a row of their own.
    EXPECT_NE(std::find(rows.begin(), rows.end(), dir.file("fine/fine-1.html")), rows.end())
        << shown;
    for (const auto& row : rows) {
        SCOPED_TRACE(row);
        if (Contains(row, "fine-1.html")) {
            EXPECT_EQ(row, dir.file("fine/fine-1.html"));
        }
        if (Contains(row, "crashed")) {
            EXPECT_EQ(row.rfind(dir.file("boom.pdf: "), 0), 0u);
        }
    }
}

TEST(CliLists, NulEndsEachPathEvenOneWithALineBreak) {
    TempDir dir;
    const std::string name = "two\nlines";
    ASSERT_TRUE(WritePdf(dir.file(name + ".pdf"), 1));
    const CliResult r =
        RunCli(dir, {.args = {"-0", "--mode", "page", "--format", "png", dir.file(name + ".pdf")}});
    EXPECT_EQ(r.status, 0);
    const std::string end(1, '\0');
    EXPECT_EQ(r.out, dir.file(name + "/" + name + "001.png") + end +
                         dir.file(name + "/" + name + "-1.html") + end);
}

TEST(CliLists, FilesFromAListOrStandardInput) {
    struct Case {
        const char* name;
        bool standardInput;
        bool nulSeparated;
    };
    const Case cases[] = {
        {"a file, one path a line", false, false},
        {"standard input, one path a line", true, false},
        {"standard input, NUL-separated", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(WritePdf(dir.file("a.pdf"), 1));
        ASSERT_TRUE(WritePdf(dir.file("b\nc.pdf"), 1));
        ASSERT_TRUE(WritePdf(dir.file("d.pdf"), 1));
        const char separator = c.nulSeparated ? '\0' : '\n';
        std::string list = dir.file("a.pdf") + separator + separator;  // an empty entry too
        if (c.nulSeparated) list += dir.file("b\nc.pdf") + separator;
        std::vector<std::string> args = {"-q", dir.file("d.pdf"), "--files-from"};
        args.push_back(c.standardInput ? "-" : dir.file("list.txt"));
        if (c.nulSeparated) args.push_back("-0");
        ASSERT_TRUE(writeFile(dir.file("list.txt"), list));
        const CliResult r = RunCli(dir, {.args = args, .input = c.standardInput ? list : ""});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fileExists(dir.file("a/a-1.html")));
        EXPECT_TRUE(fileExists(dir.file("d/d-1.html")));
        EXPECT_EQ(fileExists(dir.file("b\nc/b\nc-1.html")), c.nulSeparated);
    }
}

TEST(CliReport, OneJsonLinePerSourceFileAsItEnds) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("good.pdf"), 2));
    ASSERT_TRUE(writeFile(dir.file("text.pdf"), "plain text, not a PDF\n"));
    ASSERT_TRUE(WritePdf(dir.file("boom.pdf"), 1));
    const CliResult r =
        RunCli(dir, {.args = {"-q", "--report", dir.file("report.jsonl"), dir.file("good.pdf"),
                              dir.file("text.pdf"), dir.file("boom.pdf"), dir.file("missing.pdf")},
                     .program = Program::TestHooks,
                     .environment = {"VEXO_PDF2HTML_TEST_ABORT_ON=boom.pdf"}});
    EXPECT_EQ(r.status, 1);
    const std::string report = readFile(dir.file("report.jsonl"));
    std::vector<nlohmann::ordered_json> lines;
    for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(
            nlohmann::ordered_json::parse(report.substr(start, end - start), nullptr, false));
        ASSERT_FALSE(lines.back().is_discarded()) << report;
    }
    ASSERT_EQ(lines.size(), 4u) << report;
    for (const auto& line : lines) {
        std::vector<std::string> keys;
        for (const auto& item : line.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"path", "outcome", "message", "job_folder",
                                                  "files", "pages", "seconds"}));
    }
    const auto& good = lines[0];
    EXPECT_EQ(good["path"], dir.file("good.pdf"));
    EXPECT_EQ(good["outcome"], "converted");
    EXPECT_TRUE(good["message"].is_null());
    EXPECT_EQ(good["job_folder"], dir.file("good/"));
    EXPECT_EQ(good["pages"], 2);
    EXPECT_TRUE(good["seconds"].is_number() && good["seconds"].get<double>() > 0);

    const auto& text = lines[1];
    EXPECT_EQ(text["outcome"], "skipped");
    EXPECT_EQ(text["message"], "Not a valid pdf file!");
    EXPECT_EQ(text["files"], nlohmann::json::array());
    EXPECT_TRUE(text["pages"].is_null());

    const auto& boom = lines[2];
    EXPECT_EQ(boom["outcome"], "failed");
    EXPECT_EQ(boom["files"], nlohmann::json::array());  // nothing of it took its place
    EXPECT_TRUE(Contains(boom["message"].get<std::string>(), "the conversion crashed"));

    const auto& missing = lines[3];
    EXPECT_EQ(missing["outcome"], "skipped");
    EXPECT_EQ(missing["message"], "No such file or directory");
    EXPECT_TRUE(missing["job_folder"].is_null());
    EXPECT_TRUE(missing["seconds"].is_null());
}

}  // namespace

}  // namespace vexo
