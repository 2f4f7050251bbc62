// SPDX-License-Identifier: GPL-3.0-or-later
// The staging folder on its own: the order of the moves and what they remove, a folder in
// the way, and what a writer that died leaves, before and during its moves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "jobs/worker/StagingFolder.h"

namespace vexo {

namespace {

using namespace vexo::testsupport;
using Names = std::vector<std::string>;

// Fills a job folder with files that hold "old", writes a new result into the staging folder's
// path and checks what the job folder holds once the StagingFolder object or its process is gone.
// Contents maps file names to texts, so two snapshots compare in one step. The staging folder lies
// inside the job folder and shows up in its listing, so the final checks come after the writer's
// scope has ended. The killed writers run in a child process, as the signal would otherwise end
// the test program itself.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : listFolder(folder)) contents[name] = readFile(folder + name);
    return contents;
}

TEST(StagingFolder, MovesBackgroundsBeforeTheirPagesThenRemovesOnlyTheEarlierResult) {
    TempDir dir;
    // The slash at the end matters: file names are appended to job directly, and job.size() later
    // cuts the folder off a path.
    const std::string job = dir.file("doc/");
    ::mkdir(job.c_str(), 0777);
    // Of these 15 files, eight go: pages 1 and 4, the four PNG backgrounds, doc005.ppm, and
    // stray.pgm, which is named to commit. Four are replaced under their own names. doc-01.html,
    // notes.txt and other-1.html stay, because a name that merely resembles a page of "doc" is no
    // part of its result.
    for (const char* name : {"doc-1.html", "doc-2.html", "doc-3.html", "doc-4.html", "doc001.png",
                             "doc002.png", "doc003.png", "doc004.png", "doc.html", "doc_ind.html",
                             "doc005.ppm", "doc-01.html", "notes.txt", "other-1.html", "stray.pgm"})
        ASSERT_TRUE(writeFile(job + name, "old"));
    Names order;
    {
        // The inner block ends the writer's life before the folder is listed, so a staging folder
        // left behind would appear as an extra name.
        StagingFolder staging(job);
        ASSERT_FALSE(staging.failure());
        // Written almost backwards, so the expected order cannot come from the order of creation.
        // Each file holds its own name, which later shows that doc-2.html is the new one.
        for (const char* name : {"doc_ind.html", "doc.html", "doc-3.html", "doc-2.html",
                                 "doc002.jpg", "doc001.jpg", "stray.png"})
            ASSERT_TRUE(writeFile(staging.path() + name, name));
        // The first page is 2, so doc001.jpg belongs to doc-2.html and has to arrive just before
        // it. The callback records the order of the moves as bare names.
        const auto moves = staging.commit(
            "doc", 2, true, {"stray.pgm"},
            [&](const std::string& path) { order.push_back(path.substr(job.size())); });
        EXPECT_TRUE(moves.failures.empty());
        EXPECT_EQ(moves.moved.size(), 7u);
    }
    // Pages 2 and 3 show backgrounds 001 and 002; the index and the frameset lead to them.
    EXPECT_EQ(order, (Names{"stray.png", "doc001.jpg", "doc-2.html", "doc002.jpg", "doc-3.html",
                            "doc_ind.html", "doc.html"}));
    EXPECT_EQ(listFolder(job),
              (Names{"doc-01.html", "doc-2.html", "doc-3.html", "doc.html", "doc001.jpg",
                     "doc002.jpg", "doc_ind.html", "notes.txt", "other-1.html", "stray.png"}));
    EXPECT_EQ(readFile(job + "doc-2.html"), "doc-2.html");
    EXPECT_EQ(readFile(job + "notes.txt"), "old");
}

// doc-1.html could be moved without trouble, so finding its old text afterwards shows that the
// obstacle was found before the first move, not when its turn came.
TEST(StagingFolder, AFolderInTheWayStopsTheMovesBeforeTheyBegin) {
    TempDir dir;
    const std::string job = dir.file("doc/");
    ::mkdir(job.c_str(), 0777);
    ASSERT_TRUE(writeFile(job + "doc-1.html", "old"));
    ::mkdir((job + "doc-2.html").c_str(), 0777);
    {
        StagingFolder staging(job);
        ASSERT_TRUE(writeFile(staging.path() + "doc-1.html", "new"));
        ASSERT_TRUE(writeFile(staging.path() + "doc-2.html", "new"));
        const auto moves = staging.commit("doc", 1, true);
        EXPECT_TRUE(moves.moved.empty());
        ASSERT_EQ(moves.failures.size(), 1u);
        // The failure names the target in the job folder, not the file in the staging folder.
        EXPECT_EQ(moves.failures[0].path, job + "doc-2.html");
        EXPECT_EQ(moves.failures[0].reason, "Is a directory");
        // A writer that lives holds its folder.
        EXPECT_EQ(RecoverStagingFolder(job, ::getpid()), StagingRecovery::InUse);
    }
    EXPECT_EQ(listFolder(job), (Names{"doc-1.html", "doc-2.html"}));
    EXPECT_EQ(readFile(job + "doc-1.html"), "old");
}

// A writer killed before its moves leaves the earlier result; one killed during them leaves
// the new result to be completed. Either way the next writer into the folder sweeps up.
TEST(StagingFolder, WhatAKilledWriterLeftIsPutInOrder) {
    // Both rounds start from the same files in a fresh folder and differ just in the moment of the
    // kill.
    for (const bool duringMoves : {false, true}) {
        SCOPED_TRACE(duringMoves ? "during the moves" : "before the moves");
        TempDir dir;
        const std::string job = dir.file("doc/");
        ::mkdir(job.c_str(), 0777);
        for (const char* name : {"doc-1.html", "doc-2.html", "doc-3.html", "doc001.png",
                                 "doc002.png", "doc003.png", "notes.txt"})
            ASSERT_TRUE(writeFile(job + name, "old"));
        const auto earlier = Contents(job);

        const int status = RunInChildProcess([&] {
            StagingFolder staging(job);
            // Page 3 and its background are missing from the new result, so completing it must
            // also remove the old doc-3.html and doc003.png.
            for (const char* name : {"doc-1.html", "doc-2.html", "doc001.png", "doc002.png"})
                writeFile(staging.path() + name, "new");
            // SIGKILL cannot be caught, so no destructor runs and the staging folder stays on
            // disk.
            if (!duringMoves) raise(SIGKILL);
            int moved = 0;
            (void)staging.commit("doc", 1, true, {}, [&](const std::string&) {
                // The second of four files is a point partway through: the sweep still has work to
                // finish.
                if (++moved == 2) raise(SIGKILL);
            });
            return 0;
        });
        // Shows that the child died by the signal; had it run to its end, the status would be 0.
        ASSERT_EQ(status, 128 + SIGKILL);
        // Seven earlier files and the staging folder make eight in both rounds: the new files take
        // names that exist already, and the old page 3 has not been removed yet.
        ASSERT_EQ(listFolder(job).size(), earlier.size() + 1);  // its staging folder

        SweepAbandonedStagingFolders(job);
        if (duringMoves) {
            EXPECT_EQ(Contents(job), (std::map<std::string, std::string>{{"doc-1.html", "new"},
                                                                         {"doc-2.html", "new"},
                                                                         {"doc001.png", "new"},
                                                                         {"doc002.png", "new"},
                                                                         {"notes.txt", "old"}}));
        } else {
            EXPECT_EQ(Contents(job), earlier);
        }
    }
}

}  // namespace

}  // namespace vexo
