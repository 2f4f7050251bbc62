// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced in one step: links replaced rather than followed, earlier files kept on
// failure, temporaries that never outlive the write, and the register that lets a process
// ended by a signal remove them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "platform/ReplacingFile.h"
#include "platform/UnfinishedFiles.h"

namespace vexo {

namespace {

using namespace vexo::testsupport;

bool IsLink(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool Write(ReplacingFile& file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) == bytes.size();
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(ReplacingFile, ALinkAtThePlaceIsReplacedAndItsTargetLeftAlone) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("victim"), "the user's own file"));
    // A mode no new file gets (new files are never executable), so a borrowed one shows.
    ::chmod(dir.file("victim").c_str(), 0700);
    ::symlink(dir.file("victim").c_str(), dir.file("page.html").c_str());

    ASSERT_TRUE(
        ReplaceFileContents(dir.file("page.html"), "new page", ReplacingFile::Durability::Cached));
    EXPECT_EQ(readFile(dir.file("victim")), "the user's own file");
    EXPECT_EQ(ModeOf(dir.file("victim")), 0700u);
    EXPECT_FALSE(IsLink(dir.file("page.html")));
    EXPECT_EQ(readFile(dir.file("page.html")), "new page");
    // The new file has the mode of any new file, not the link target's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir.file("page.html")), 0666u & ~mask);
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"page.html", "victim"}));
}

TEST(ReplacingFile, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("page.html");
    ASSERT_TRUE(writeFile(path, "complete earlier page"));
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.stream());
        ASSERT_TRUE(Write(file, "half a pa"));
        file.abandon("No space left on device");
        EXPECT_EQ(file.failure().path, path);
        EXPECT_EQ(file.failure().reason, "No space left on device");
    }
    {
        ReplacingFile file(path);
        ASSERT_TRUE(Write(file, "never committed"));
    }  // dropped without commit
    EXPECT_EQ(readFile(path), "complete earlier page");
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"page.html"});

    // A folder in the way: the rename fails, the failure names the file, nothing is left.
    std::filesystem::create_directory(dir.file("folder.html"));
    const Expected<void> replaced =
        ReplaceFileContents(dir.file("folder.html"), "x", ReplacingFile::Durability::Cached);
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.failure().path, dir.file("folder.html"));
    EXPECT_EQ(replaced.failure().reason, "Is a directory");
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"folder.html", "page.html"}));
}

TEST(ReplacingFile, ATemporaryIsNamedAfterTheFileAndThisProcess) {
    TempDir dir;
    ReplacingFile file(dir.file("doc.html"));
    ASSERT_TRUE(file.stream());
    const std::vector<std::string> names = listFolder(dir.path());
    ASSERT_EQ(names.size(), 1u);
    // "<final name>.<pid>-<n>-<n>.tmp": the converter's parent finds a killed child's by it.
    const std::string prefix = "doc.html." + std::to_string(::getpid()) + "-";
    ASSERT_EQ(names[0].rfind(prefix, 0), 0u) << names[0];
    unsigned counter = 0, attempt = 0;
    char rest[8] = {};
    EXPECT_EQ(std::sscanf(names[0].c_str() + prefix.size(), "%u-%u%7s", &counter, &attempt, rest),
              3);
    EXPECT_STREQ(rest, ".tmp");
}

TEST(ReplacingFile, ARegularFileKeepsItsPermissions) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("a"), "old"));
    ::chmod(dir.file("a").c_str(), 0640);
    ASSERT_TRUE(ReplaceFileContents(dir.file("a"), "new", ReplacingFile::Durability::Synced));
    EXPECT_EQ(ModeOf(dir.file("a")), 0640u);
}

TEST(UnfinishedFiles, RemovingThemTakesOnlyTheUnfinishedTemporaries) {
    TempDir dir;
    ASSERT_TRUE(ReplaceFileContents(dir.file("done"), "done", ReplacingFile::Durability::Cached));
    ReplacingFile first(dir.file("one")), second(dir.file("two"));
    ASSERT_TRUE(first.stream() && second.stream());
    ASSERT_EQ(listFolder(dir.path()).size(), 3u);

    RemoveUnfinishedTemporaryFiles();
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"done"});
    // The write whose temporary went away fails instead of putting anything in place.
    EXPECT_FALSE(first.commit());
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"done"});
}

// What the converting child process does: a termination signal removes its temporaries.
TEST(UnfinishedFiles, ASignalHandlerRemovesThem) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ResetSignalsToDefaults();
        struct sigaction action {};
        action.sa_handler = [](int) {
            RemoveUnfinishedTemporaryFiles();
            ::_exit(3);
        };
        ::sigaction(SIGTERM, &action, nullptr);
        ReplacingFile page(dir.file("page.html"));
        if (!ReplaceFileContents(dir.file("finished.html"), "x", ReplacingFile::Durability::Cached))
            ::_exit(1);
        ReplacingFile image(dir.file("image.png"));
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"finished.html"});
}

// A forked child inherits the register; it must not remove its parent's temporaries.
TEST(UnfinishedFiles, AForkedChildLeavesItsParentsTemporaries) {
    TempDir dir;
    ReplacingFile file(dir.file("parent.html"));
    ASSERT_TRUE(Write(file, "parent's page"));
    EXPECT_EQ(RunInChildProcess([] {
                  RemoveUnfinishedTemporaryFiles();
                  return 0;
              }),
              0);
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(readFile(dir.file("parent.html")), "parent's page");
}

TEST(FollowSymbolicLinks, EndsWhereTheChainEnds) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    ASSERT_TRUE(writeFile(dir.file("real/Settings.ini"), "x"));
    ::symlink("real/Settings.ini", dir.file("relative").c_str());
    ::symlink(dir.file("relative").c_str(), dir.file("chain").c_str());
    ::symlink("missing.ini", dir.file("dangling").c_str());
    ::symlink("loop", dir.file("loop").c_str());
    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {dir.file("real/Settings.ini"), dir.file("real/Settings.ini")},
        {dir.file("relative"), dir.file("real/Settings.ini")},
        {dir.file("chain"), dir.file("real/Settings.ini")},
        {dir.file("dangling"), dir.file("missing.ini")},
        {dir.file("absent"), dir.file("absent")},
        {dir.file("loop"), dir.file("loop")},
    };
    for (const Case& c : cases) EXPECT_EQ(FollowSymbolicLinks(c.path), c.expected) << c.path;
}

}  // namespace

}  // namespace vexo
