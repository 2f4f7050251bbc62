// SPDX-License-Identifier: GPL-3.0-or-later
// A job folder changes whole or not at all: a job writes its files into a staging folder
// inside the job folder, and only once the whole job has succeeded are they moved into
// place, each by a rename, backgrounds before the pages that show them and the index and
// frameset last; files of an earlier result of the title that the job did not write go
// after that. A job that fails, stops or dies leaves the earlier result as it was.
//
// The staging folder is hidden and named ".vexo-staging-<pid>" after the process that
// writes it; its files carry their final names, so they fit wherever the final names fit.
// The writer holds a lock on it (flock) for as long as it lives, so a staging folder whose
// lock is free was left by a process that is gone. Before the first rename the list of
// moves is written into the folder: a folder left with that list is completed by whoever
// finds it, one left without it is removed, so a job killed while its files are moved is
// put in place whole all the same.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Failure.h"

namespace vexo {

// ".vexo-staging-<pid>".
std::string StagingFolderName(pid_t pid);

class StagingFolder {
  public:
    // Makes the staging folder in jobFolder (an existing folder, ending with '/'). When it
    // cannot be made, failure() says why, naming the job folder.
    explicit StagingFolder(std::string jobFolder);
    ~StagingFolder();  // discards whatever was not moved into place
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::optional<Failure>& failure() const { return failure_; }
    const std::string& jobFolder() const { return jobFolder_; }
    const std::string& path() const { return path_; }  // ends with '/'
    // The final place of a path in the staging folder; any other path as it is.
    std::string finalPathOf(const std::string& path) const;

    struct Moves {
        std::vector<std::string> moved;       // final paths, in the order they were moved
        std::vector<Failure> failures;        // nothing was moved when a check failed
    };
    // Moves every staged file into the job folder. firstPage is the range's first page,
    // which pairs each page with its background. With replaceResult, result files of title
    // in the job folder that this job did not write are removed afterwards; the names in
    // removeAfter (files of the job folder that staged files take the place of) are
    // removed too. A target that cannot be replaced (a folder in the way) fails the whole
    // move before anything is changed. onMoved gets each file's final path once it is in
    // place. The end signals wait until the moves, the calls and the removal of the staging
    // folder are through.
    [[nodiscard]] Moves commit(const std::string& title, int firstPage, bool replaceResult,
                               const std::vector<std::string>& removeAfter = {},
                               const std::function<void(const std::string& path)>& onMoved = {});

    // Removes the staging folder with everything in it.
    void discard();

  private:
    std::string jobFolder_;
    std::string name_;
    std::string path_;
    int jobFd_ = -1;
    int fd_ = -1;  // the staging folder, locked
    std::optional<Failure> failure_;
};

enum class StagingRecovery {
    None,       // no staging folder of that name
    InUse,      // its writer still holds it
    Discarded,  // its moves had not begun: removed, the job folder as it was
    Completed,  // its moves had begun: finished, then removed
};

// Puts in order the staging folder that process pid left in jobFolder.
StagingRecovery RecoverStagingFolder(const std::string& jobFolder, pid_t pid);

// Recovers every staging folder in jobFolder whose process is gone; those of a live
// process are left alone.
void SweepAbandonedStagingFolders(const std::string& jobFolder);

// True while this process moves staged files into place. Async-signal-safe.
bool StagedMovesInProgress();

}  // namespace vexo
