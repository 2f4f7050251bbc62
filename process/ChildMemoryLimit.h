// SPDX-License-Identifier: GPL-3.0-or-later
// A limit on the memory of a converting child, so that a file whose images decode to
// gigabytes ends its own conversion instead of taking the machine's memory. The child sets
// the limit on itself as it starts; a child that met it ends with kMemoryLimitExitStatus,
// which the parent reports as a file that needed more memory.
#pragma once

namespace vexo {

inline constexpr int kMostMemoryLimitMb = 1 << 20;  // 1 TB
inline constexpr int kDefaultMemoryLimitCapMb = 4096;
// The exit status of a child that met its memory limit.
inline constexpr int kMemoryLimitExitStatus = 97;

// The machine's memory divided among the children that run at once, at most 4 GB.
int DefaultMemoryLimitMb(int childrenAtOnce);

// In the child: from now on it may take at most limitMb more megabytes of memory (heap and
// private mappings) than it holds now. Called again for each file. An allocation the limit refuses where nothing can
// go on (the PDF core aborts, a C++ allocation fails) ends the child at once with
// kMemoryLimitExitStatus, after removing its unfinished files. False when the limit could
// not be set.
bool LimitChildMemory(int limitMb);

// Whether the limit refused an allocation that the code asking for it went on without (a
// decoder that gives up on an image): the result is then not whole.
bool ChildMemoryWasRefused();

}  // namespace vexo
