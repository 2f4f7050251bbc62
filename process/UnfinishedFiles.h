// What a converting process that did not finish leaves in its job folder: the temporaries of
// its atomic writes (ReplacingFile names them "<final name>.<pid>-<n>-<n>.tmp" beside the
// final file). Every function here is async-signal-safe, so a child's signal handler can
// use it as well as the parent after a child was killed or crashed.
#pragma once

#include <sys/types.h>

namespace vexo {

// True when the file name is a temporary of process pid.
bool IsTemporaryOf(const char* name, pid_t pid);

// Removes pid's temporaries in folder; complete files stay. Returns how many were removed.
int RemoveTemporariesOf(const char* folder, pid_t pid);

// Removes folder when it is empty; a folder holding anything stays. True when removed.
bool RemoveFolderIfEmpty(const char* folder);

}  // namespace vexo
