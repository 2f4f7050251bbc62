// SPDX-License-Identifier: GPL-3.0-or-later
// What a process that did not finish leaves behind, and how it is removed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/ReplacingFile.h"
#include "process/ChildLeftovers.h"

namespace vexo {

using namespace vexo::testsupport;

namespace {

// Checks the clean-up in three steps: matching a name to a process id, removing one process's
// temporaries from a folder, and removing a folder that is empty. ReplacingFile supplies real
// temporaries under this process's id, so the names it makes and the names the removal accepts are
// held together.
TEST(ChildLeftovers, TemporaryNames) {
    // A match needs a final name, a dot, the whole process id, two numbers and .tmp at the very
    // end. Neither 123 nor 234 matches 1234, and "1234--0" lacks its first number.
    const struct {
        const char* name;
        pid_t pid;
        bool ours;
    } cases[] = {
        {"doc-1.html.1234-0-0.tmp", 1234, true},
        {"doc001.png.77-15-3.tmp", 77, true},
        {"doc-1.html.1234-0-0.tmp", 123, false},
        {"doc-1.html.1234-0-0.tmp", 234, false},
        {"doc-1.html.1234-0.tmp", 1234, false},
        {".1234-0-0.tmp", 1234, false},
        {"doc-1.html.1234-0-0.tmpx", 1234, false},
        {"doc-1.html1234-0-0.tmp", 1234, false},
        {"holiday.tmp", 1234, false},
        {"x.1234--0.tmp", 1234, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTemporaryOf(c.name, c.pid), c.ours) << c.name;
}

TEST(ChildLeftovers, OnlyTheProcessesTemporariesGoAndCompleteFilesStay) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("doc-1.html"), "complete"));
    ASSERT_TRUE(writeFile(dir.file("doc-2.html.999999-0-0.tmp"), "another process's"));
    ASSERT_TRUE(writeFile(dir.file("notes.tmp"), "the user's"));
    std::filesystem::create_directory(dir.file("sub.1-0-0.tmp"));
    {
        // Temporaries as the atomic writer names them, of this very process.
        ReplacingFile first(dir.file("doc-2.html"));
        ReplacingFile second(dir.file("doc002.png"));
        ASSERT_TRUE(first.stream() && second.stream());
        // Four entries made by hand and two open temporaries.
        EXPECT_EQ(listFolder(dir.path()).size(), 6u);
        // Counted while both writers are alive, since dropping them uncommitted would remove the
        // temporaries anyway.
        EXPECT_EQ(RemoveTemporariesOf(dir.path().c_str(), getpid()), 2);
    }
    EXPECT_EQ(listFolder(dir.path()),
              (std::vector<std::string>{"doc-1.html", "doc-2.html.999999-0-0.tmp", "notes.tmp",
                                        "sub.1-0-0.tmp"}));
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(RemoveTemporariesOf(dir.file("missing").c_str(), getpid()), 0);
}

TEST(ChildLeftovers, OnlyAnEmptyFolderIsRemoved) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("empty"));
    std::filesystem::create_directory(dir.file("full"));
    ASSERT_TRUE(writeFile(dir.file("full/page.html"), "x"));
    EXPECT_TRUE(RemoveFolderIfEmpty(dir.file("empty/").c_str()));
    EXPECT_FALSE(RemoveFolderIfEmpty(dir.file("full/").c_str()));
    EXPECT_FALSE(fileExists(dir.file("empty")));
    EXPECT_TRUE(fileExists(dir.file("full/page.html")));
}

}  // namespace

}  // namespace vexo
