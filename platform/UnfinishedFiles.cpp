// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UnfinishedFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace vexo {

namespace {

constexpr int kSlots = 128;
constexpr std::size_t kMaxPathBytes = 4096;  // the system's own limit for a path

// A path guarded by a sequence count: odd while it is being changed. A signal handler
// copies it, and uses the copy only when the count was even and unchanged around the copy.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<unsigned> sequence{0};
    std::atomic<pid_t> owner{0};
    std::atomic<char> path[kMaxPathBytes]{};
};

Slot gSlots[kSlots];

static_assert(std::atomic<char>::is_always_lock_free &&
                  std::atomic<unsigned>::is_always_lock_free &&
                  std::atomic<pid_t>::is_always_lock_free,
              "the signal handler may only use lock-free atomics");

void store(Slot& slot, const char* path, std::size_t length, pid_t owner) {
    slot.sequence.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (std::size_t i = 0; i < length; ++i) slot.path[i].store(path[i], std::memory_order_relaxed);
    slot.path[length].store('\0', std::memory_order_relaxed);
    slot.owner.store(owner, std::memory_order_relaxed);
    slot.sequence.fetch_add(1, std::memory_order_release);
}

}  // namespace

void UnfinishedFile::set(const std::string& path) {
    if (path.size() >= kMaxPathBytes) {
        clear();
        return;
    }
    if (slot_ < 0) {
        for (int i = 0; i < kSlots && slot_ < 0; ++i) {
            bool expected = false;
            if (gSlots[i].taken.compare_exchange_strong(expected, true, std::memory_order_acquire))
                slot_ = i;
        }
        if (slot_ < 0) return;
    }
    store(gSlots[slot_], path.c_str(), path.size(), ::getpid());
}

void UnfinishedFile::clear() {
    if (slot_ < 0) return;
    store(gSlots[slot_], "", 0, 0);
    gSlots[slot_].taken.store(false, std::memory_order_release);
    slot_ = -1;
}

void RemoveUnfinishedTemporaryFiles() {
    // A forked child inherits its parent's register: only this process's own files go.
    const pid_t self = ::getpid();
    char path[kMaxPathBytes];
    for (Slot& slot : gSlots) {
        const unsigned before = slot.sequence.load(std::memory_order_acquire);
        if (before % 2 != 0) continue;  // being changed: the file does not exist yet or any more
        const pid_t owner = slot.owner.load(std::memory_order_relaxed);
        std::size_t length = 0;
        while (length + 1 < kMaxPathBytes &&
               (path[length] = slot.path[length].load(std::memory_order_relaxed)) != '\0')
            ++length;
        path[length] = '\0';
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(std::memory_order_relaxed) != before) continue;
        if (owner == self && length > 0) ::unlink(path);
    }
}

}  // namespace vexo
