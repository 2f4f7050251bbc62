// SPDX-License-Identifier: GPL-3.0-or-later
// What a converting child that did not finish leaves in its job folder: the temporaries of
// its atomic writes (ReplacingFile names them "<final name>.<pid>-<n>-<n>.tmp" beside the
// final file), found by name, so that the parent can remove them after a child was killed
// or crashed. Every function here is async-signal-safe: the child's own signal handler
// uses them too.
#pragma once

#include <sys/types.h>

namespace vexo {

// True when the file name is a temporary of process pid.
bool IsTemporaryOf(const char* name, pid_t pid);

// Removes pid's temporaries in folder; complete files stay. Returns how many were removed.
int RemoveTemporariesOf(const char* folder, pid_t pid);

// Removes folder when it is empty; a folder holding anything stays. True when removed.
bool RemoveFolderIfEmpty(const char* folder);

// Removes the files in folder (not the folders in it, and never through a symbolic link at
// folder), then folder itself when that left it empty. For a staging folder of the child's
// own. True when the folder was removed.
bool RemoveFolderWithFiles(const char* folder);

}  // namespace vexo
