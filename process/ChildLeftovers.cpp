// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildLeftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vexo {

namespace {

// The entry layout getdents64 fills in (not declared by the C library).
struct DirectoryEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Calls each(entry) for every entry of an open directory, read with getdents64 into a buffer
// on the stack: no allocation, so safe in a signal handler.
template <class Each>
void ForEachEntry(int directory, Each each) {
    alignas(DirectoryEntry) char buffer[4096];
    while (true) {
        const long size = syscall(SYS_getdents64, directory, buffer, sizeof buffer);
        if (size <= 0) return;
        for (long at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            each(*entry);
            at += entry->length;
        }
    }
}

// Steps back over the decimal digits that end at `end`; null when there are none.
const char* DigitsBefore(const char* begin, const char* end, unsigned long* value) {
    const char* p = end;
    while (p > begin && p[-1] >= '0' && p[-1] <= '9') --p;
    if (p == end || end - p > 19) return nullptr;
    unsigned long number = 0;
    for (const char* q = p; q < end; ++q) number = number * 10 + static_cast<unsigned>(*q - '0');
    *value = number;
    return p;
}

}  // namespace

bool IsTemporaryOf(const char* name, pid_t pid) {
    const std::size_t length = std::strlen(name);
    constexpr const char* kSuffix = ".tmp";
    if (length < 4 || std::strcmp(name + length - 4, kSuffix) != 0) return false;
    const char* p = name + length - 4;
    unsigned long number = 0;
    for (int field = 0; field < 2; ++field) {  // "-<attempt>", then "-<counter>"
        p = DigitsBefore(name, p, &number);
        if (!p || p == name || *--p != '-') return false;
    }
    p = DigitsBefore(name, p, &number);  // ".<pid>" after the final name
    return p && p - name >= 2 && p[-1] == '.' && number == static_cast<unsigned long>(pid);
}

int RemoveTemporariesOf(const char* folder, pid_t pid) {
    const int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return 0;
    int removed = 0;
    ForEachEntry(directory, [&](const DirectoryEntry& entry) {
        if (entry.type != DT_DIR && IsTemporaryOf(entry.name, pid) &&
            unlinkat(directory, entry.name, 0) == 0)
            ++removed;
    });
    close(directory);
    return removed;
}

bool RemoveFolderIfEmpty(const char* folder) { return rmdir(folder) == 0; }

bool RemoveFolderWithFiles(const char* folder) {
    const int directory = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) return false;
    ForEachEntry(directory, [&](const DirectoryEntry& entry) {
        if (entry.type != DT_DIR) unlinkat(directory, entry.name, 0);
    });
    close(directory);
    return rmdir(folder) == 0;
}

}  // namespace vexo
