// SPDX-License-Identifier: GPL-3.0-or-later
// What vexo-pdf2html gives back: the paths on standard output (on a terminal never glued
// to the progress line, NUL-separated with -0), the files named by --files-from, and the
// JSON report; and what becomes of the run when they cannot be written or read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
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
        ResetSignalsToDefaults();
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

// The report's lines as "path outcome", in order; a line that is no JSON fails the test.
std::vector<std::string> ReportOutcomes(const std::string& report) {
    std::vector<std::string> outcomes;
    for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const auto line = nlohmann::json::parse(report.substr(start, end - start), nullptr, false);
        EXPECT_FALSE(line.is_discarded()) << report;
        if (line.is_discarded()) continue;
        outcomes.push_back(line["path"].get<std::string>() + " " +
                           line["outcome"].get<std::string>());
    }
    return outcomes;
}

// Scripts trust the status: paths or a report that could not be written are an error,
// though the conversions themselves are kept.
TEST(CliOutputs, AFailedWriteOfThePathsOrTheReportIsAnError) {
    struct Case {
        const char* name;
        bool reportReaderGone;  // the report is a pipe whose reader leaves at once
        bool stdoutOnFullDevice;
        const char* told;
    };
    const Case cases[] = {
        {"report", true, false, "': Broken pipe\n"},
        {"paths", false, true,
         "vexo-pdf2html: cannot write the paths to standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(WritePdf(dir.file("a.pdf"), 2));
        ASSERT_TRUE(WritePdf(dir.file("b.pdf"), 1));
        const std::string fifo = dir.file("report.fifo");
        std::vector<std::string> args = {"-q", dir.file("a.pdf"), dir.file("b.pdf")};
        if (c.reportReaderGone) {
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            args.insert(args.begin(), {"--report", fifo});
        }
        // The reader's open returns once the converter holds the report open, before the
        // first file's line: that file takes five seconds, the reader leaves at once.
        const CliResult r = RunCli(
            dir, {.args = args,
                  .program = Program::TestHooks,
                  .environment = c.reportReaderGone
                                     ? std::vector<std::string>{"VEXO_PDF2HTML_TEST_SLOW_ON=/a.pdf"}
                                     : std::vector<std::string>{},
                  .during =
                      [&](pid_t) {
                          if (!c.reportReaderGone) return;
                          const int reader = ::open(fifo.c_str(), O_RDONLY);
                          EXPECT_GE(reader, 0);
                          if (reader >= 0) ::close(reader);
                      },
                  .stdoutPath = c.stdoutOnFullDevice ? "/dev/full" : ""});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, c.told)) << r.err;
        // Told once, however many writes failed.
        EXPECT_EQ(r.err.find(c.told), r.err.rfind(c.told)) << r.err;
        EXPECT_TRUE(fileExists(dir.file("a/a-2.html")));
        EXPECT_TRUE(fileExists(dir.file("b/b-1.html")));
    }
    TempDir dir;
    const CliResult help = RunCli(dir, {.args = {"--help"}, .stdoutPath = "/dev/full"});
    EXPECT_EQ(help.status, 1);
    EXPECT_TRUE(Contains(help.err, "cannot write to standard output: No space left on device"));
}

// `vexo-pdf2html … | head -1`: the reader going away stops the run as a first Ctrl-C does.
// Here the reader is gone before the first path, so that the file in progress is surely the
// first one.
TEST(CliOutputs, AClosedStandardOutputStopsTheRunAsCtrlCDoes) {
    TempDir dir;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(WritePdf(dir.file(std::string(name) + ".pdf"), 3));
    const CliResult r =
        RunCli(dir, {.args = {"--report", dir.file("report.jsonl"), dir.file("a.pdf"),
                              dir.file("b.pdf"), dir.file("c.pdf")},
                     .closedStdout = true});
    EXPECT_EQ(r.status, 128 + SIGPIPE) << r.err;
    EXPECT_TRUE(Contains(r.err,
                         "standard output was closed; stopping after the files in "
                         "progress.\n"))
        << r.err;
    // The file in progress ended cleanly and whole; the report accounts for every file.
    EXPECT_EQ(listFolder(dir.file("a")),
              (std::vector<std::string>{"a-1.html", "a-2.html", "a-3.html", "a001.png", "a002.png",
                                        "a003.png"}));
    EXPECT_FALSE(fileExists(dir.file("b")));
    EXPECT_EQ(ReportOutcomes(readFile(dir.file("report.jsonl"))),
              (std::vector<std::string>{dir.file("a.pdf") + " converted",
                                        dir.file("b.pdf") + " not-started",
                                        dir.file("c.pdf") + " not-started"}));
    EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
}

// A report over a file the run reads would destroy it: refused, whatever name reaches that
// file, and so are places that are no file; nothing is converted.
TEST(CliReport, NeverOverwritesAFileTheRunReadsNorGoesWhereNoFileIs) {
    struct Case {
        const char* name;
        std::string report;  // relative to the folder
        bool fromList;
        const char* told;
    };
    const Case cases[] = {
        {"the source itself", "doc.pdf", false, "is the same file as '"},
        {"the source by a link", "link.pdf", false, "is the same file as '"},
        {"the source by a hard link", "hard.jsonl", false, "is the same file as '"},
        {"the file list", "list.txt", true, "is the same file as '"},
        {"a folder", "folder", false, "is a folder"},
        {"a device", "/dev/full", false, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1));
        const std::string pdf = readFile(dir.file("doc.pdf"));
        ASSERT_EQ(::symlink(dir.file("doc.pdf").c_str(), dir.file("link.pdf").c_str()), 0);
        ASSERT_EQ(::link(dir.file("doc.pdf").c_str(), dir.file("hard.jsonl").c_str()), 0);
        ASSERT_TRUE(writeFile(dir.file("list.txt"), dir.file("doc.pdf") + "\n"));
        std::filesystem::create_directory(dir.file("folder"));
        const std::string report = c.report[0] == '/' ? c.report : dir.file(c.report);
        std::vector<std::string> args = {"--report", report};
        if (c.fromList)
            args.insert(args.end(), {"--files-from", dir.file("list.txt")});
        else
            args.push_back(dir.file("doc.pdf"));
        const CliResult r = RunCli(dir, {.args = args});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(Contains(r.err, "vexo-pdf2html: the report '" + report + "' " + c.told))
            << r.err;
        EXPECT_EQ(readFile(dir.file("doc.pdf")), pdf);
        EXPECT_EQ(readFile(dir.file("list.txt")), dir.file("doc.pdf") + "\n");
        EXPECT_FALSE(fileExists(dir.file("doc")));
    }
}

// What is no list of paths ends the run before anything is converted, at once and without
// filling the memory: /dev/zero read either way, an entry longer than a path may be.
TEST(CliLists, WhatIsNoListIsRefusedBeforeAnythingIsConverted) {
    struct Case {
        const char* name;
        bool nulSeparated;
        bool fromZero;
        const char* told;
    };
    const Case cases[] = {
        {"/dev/zero, lines", false, true, "line 1 holds a NUL byte"},
        {"/dev/zero, NUL-separated", true, true, "entries 1 to 4097 are all empty"},
        {"an over-long line", false, false, "line 2 is longer than a path may be (4095 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1));
        ASSERT_TRUE(writeFile(dir.file("list.txt"),
                              dir.file("doc.pdf") + "\n" + std::string(5000, 'a') + "\n"));
        const std::string list = c.fromZero ? "/dev/zero" : dir.file("list.txt");
        std::vector<std::string> args = {dir.file("doc.pdf"), "--files-from", list};
        if (c.nulSeparated) args.push_back("-0");
        const CliResult r = RunCli(dir, {.args = args});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(
            Contains(r.err, "vexo-pdf2html: cannot read the file list '" + list + "': " + c.told))
            << r.err;
        EXPECT_FALSE(fileExists(dir.file("doc")));
    }
}

}  // namespace

}  // namespace vexo
