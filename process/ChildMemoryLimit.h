// A limit on the memory of a converting child, so that a file whose images decode to
// gigabytes ends its own conversion instead of taking the machine's memory. The child sets
// the limit on itself as it starts; an allocation the limit refuses ends the child with
// kMemoryLimitExitStatus, which the parent reports as a file that needed more memory.
#pragma once

namespace vexo {

inline constexpr int kMostMemoryLimitMb = 1 << 20;  // 1 TB
inline constexpr int kDefaultMemoryLimitCapMb = 4096;
// The exit status of a child that ran out of its memory limit.
inline constexpr int kMemoryLimitExitStatus = 97;

// The machine's memory divided among the children that run at once, at most 4 GB.
int DefaultMemoryLimitMb(int childrenAtOnce);

// In the child: from now on it may take at most limitMb more megabytes of memory (heap and
// private mappings) than it holds now, and a failed allocation ends it with
// kMemoryLimitExitStatus after removing its unfinished files. False when the limit could
// not be set.
bool LimitChildMemory(int limitMb);

}  // namespace vexo
