// SPDX-License-Identifier: GPL-3.0-or-later
// How a converting child ends when it is told to (SIGTERM, SIGHUP, or the parent-death
// signal the parent set up, which is SIGTERM): it removes the temporaries of its unfinished
// writes and its staging folder (unless it is moving the staged files into place: the
// signals wait for that, and a child ended during it anyway leaves the folder to be
// completed), and a job folder it made and left empty, then ends with that signal, so the
// parent sees why. Ctrl-C is the parent's to decide: the child ignores SIGINT.
#pragma once

#include <string>

namespace vexo {

// Installs the handlers. A signal ignored when the program started (nohup) stays ignored.
void InstallChildSignalHandlers();

// The job folder whose unfinished files the handler removes, and whether the child is
// the one that makes it (then the handler also removes it when it is left empty).
void SetChildJobFolder(const std::string& jobFolder, bool madeByThisChild);
// Between files: there is no job folder to clean up.
void ClearChildJobFolder();

// Removes the temporaries of unfinished writes and the staging folder, and the job folder
// when this child made it and left it empty. Async-signal-safe: for a child that ends on
// its own terms mid-write.
void RemoveUnfinishedChildFiles();

}  // namespace vexo
