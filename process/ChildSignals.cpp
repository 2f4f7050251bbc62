// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "jobs/worker/StagingFolder.h"
#include "platform/UnfinishedFiles.h"
#include "process/ChildLeftovers.h"

namespace vexo {

namespace {

// Filled before the handler may read it; the flag publishes it.
char gJobFolder[4096];
char gStagingFolder[4096];
std::atomic<bool> gJobFolderSet{false};
std::atomic<bool> gRemoveEmptyFolder{false};

void OnEndSignal(int signalNumber) {
    RemoveUnfinishedChildFiles();
    // End with the signal itself: it is blocked while the handler runs, so it is delivered
    // (with its default action) as soon as the handler returns.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void HandleUnlessIgnored(int signalNumber) {
    struct sigaction previous {};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigfillset(&action.sa_mask);  // one cleanup at a time, whichever signal came first
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void RemoveUnfinishedChildFiles() {
    RemoveUnfinishedTemporaryFiles();
    // While the staged files are moved into place, the folder is left to be completed.
    if (gJobFolderSet.load() && !StagedMovesInProgress()) {
        RemoveFolderWithFiles(gStagingFolder);
        RemoveTemporariesOf(gJobFolder, getpid());
        if (gRemoveEmptyFolder.load()) RemoveFolderIfEmpty(gJobFolder);
    }
}

void InstallChildSignalHandlers() {
    signal(SIGINT, SIG_IGN);
    // A parent gone mid-write shows as a failed write, not as a death without cleanup.
    signal(SIGPIPE, SIG_IGN);
    HandleUnlessIgnored(SIGTERM);
    HandleUnlessIgnored(SIGHUP);
}

void SetChildJobFolder(const std::string& jobFolder, bool madeByThisChild) {
    const std::string staging = jobFolder + StagingFolderName(getpid());
    if (staging.size() >= sizeof gStagingFolder) return;
    gJobFolderSet.store(false);
    std::memcpy(gJobFolder, jobFolder.c_str(), jobFolder.size() + 1);
    std::memcpy(gStagingFolder, staging.c_str(), staging.size() + 1);
    gRemoveEmptyFolder.store(madeByThisChild);
    gJobFolderSet.store(true);
}

void ClearChildJobFolder() { gJobFolderSet.store(false); }

}  // namespace vexo
