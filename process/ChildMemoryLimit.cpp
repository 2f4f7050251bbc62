// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildMemoryLimit.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>

#include "process/ChildSignals.h"

// Present when the program is built with a sanitizer, whose runtime reports a failed
// allocation itself and then ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

#if defined(__SANITIZE_ADDRESS__)
#define VEXO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_OWN_ALLOCATOR 1
#endif
#endif

namespace {

// Set once the limit is in force; then every allocation the C library refuses is noted.
std::atomic<bool> gWatchingAllocations{false};
std::atomic<bool> gAllocationRefused{false};

}  // namespace

#ifndef VEXO_OWN_ALLOCATOR
namespace {

void* Noted(void* block, bool asked) {
    if (!block && asked && gWatchingAllocations.load(std::memory_order_relaxed))
        gAllocationRefused.store(true, std::memory_order_relaxed);
    return block;
}

}  // namespace

// The C library's allocation functions, wrapped in the converter program so that every
// library's refused allocation is seen, including those whose caller goes on without the
// memory (a decoder that leaves an image out). They hand over to the C library's own
// allocator unchanged. (A sanitizer's runtime has its own allocator, which ends the process
// on a refusal; see OnSanitizerDeath.)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept { return Noted(__libc_malloc(size), size != 0); }
void* calloc(std::size_t count, std::size_t size) noexcept {
    return Noted(__libc_calloc(count, size), count != 0 && size != 0);
}
void* realloc(void* block, std::size_t size) noexcept {
    return Noted(__libc_realloc(block, size), size != 0);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return Noted(__libc_memalign(alignment, size), size != 0);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block && size != 0) return ENOMEM;
    *result = block;
    return 0;
}
}
#endif

namespace vexo {

namespace {

constexpr long long kMegabyte = 1024 * 1024;

// The data limit in bytes once set; read by the handlers below.
volatile sig_atomic_t gLimitSet = 0;
long long gLimitBytes = 0;
long long gAllowanceBytes = 0;

// The child's private writable memory now ("VmData"), in bytes; -1 when it cannot be read.
// Async-signal-safe: plain system calls and no allocation.
long long DataBytesNow() {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[4096];
    std::size_t size = 0;
    ssize_t n;
    while (size < sizeof text - 1 && (n = read(fd, text + size, sizeof text - 1 - size)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    text[size] = '\0';
    const char* line = std::strstr(text, "\nVmData:");
    if (!line) return -1;
    line += 8;
    while (*line == ' ' || *line == '\t') ++line;
    long long kilobytes = 0;
    if (*line < '0' || *line > '9') return -1;
    for (; *line >= '0' && *line <= '9'; ++line) kilobytes = kilobytes * 10 + (*line - '0');
    return kilobytes * 1024;
}

// Whether the child stands at its limit: less than a quarter of its allowance is left.
bool AtTheLimit() {
    if (!gLimitSet) return false;
    const long long data = DataBytesNow();
    return data >= 0 && gLimitBytes - data < gAllowanceBytes / 4;
}

[[noreturn]] void EndForLackOfMemory() {
    RemoveUnfinishedChildFiles();
    _exit(kMemoryLimitExitStatus);
}

// operator new found no memory.
void OnNewFailed() { EndForLackOfMemory(); }

// The PDF core, and the C++ runtime after an allocation failure nobody caught, abort. An
// abort right after the system refused memory, or at the limit, is the limit's doing.
void OnAbort(int signalNumber) {
    const int error = errno;
    if (error == ENOMEM || AtTheLimit()) EndForLackOfMemory();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// A sanitizer's runtime ends the process itself on a failed allocation.
void OnSanitizerDeath() {
    if (AtTheLimit()) EndForLackOfMemory();
}

}  // namespace

bool LimitChildMemory(int limitMb) {
    if (limitMb <= 0) return false;
    // RLIMIT_DATA, not RLIMIT_AS: the address space also counts what is only reserved and
    // never used (the C library's per-thread heaps reserve 64 MB each, a sanitizer's shadow
    // terabytes), so a limit on it would end children that use little. Counted from what
    // the child holds now, so a sanitizer build's own mappings are not part of the file's
    // share, nor is what the child keeps from the files it converted before. The free space
    // at the top of the heap (the reserve the child grew it by) is address space, not
    // memory it holds: the file's share comes out of it.
    const long long freeAtTop = static_cast<long long>(mallinfo2().keepcost);
    const long long now = std::max(0LL, DataBytesNow() - freeAtTop);
    const long long allowance = static_cast<long long>(limitMb) * kMegabyte;
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) != 0) return false;
    // The limit the child started with (the user's, or none) is the one it comes back to.
    static const rlim_t started = limit.rlim_cur;
    const rlim_t wanted = static_cast<rlim_t>(now + allowance);
    // A lower limit the user set stays.
    limit.rlim_cur = started == RLIM_INFINITY || started > wanted ? wanted : started;
    if (setrlimit(RLIMIT_DATA, &limit) != 0) return false;
    gLimitBytes = static_cast<long long>(limit.rlim_cur);
    gAllowanceBytes = std::max(0LL, gLimitBytes - now);
    gLimitSet = 1;
    gWatchingAllocations.store(true);

    std::set_new_handler(OnNewFailed);
    struct sigaction action {};
    action.sa_handler = OnAbort;
    sigfillset(&action.sa_mask);
    sigaction(SIGABRT, &action, nullptr);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(OnSanitizerDeath);
    return true;
}

bool ChildMemoryWasRefused() { return gAllocationRefused.load(); }

}  // namespace vexo
