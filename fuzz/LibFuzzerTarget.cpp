// SPDX-License-Identifier: GPL-3.0-or-later
// One libFuzzer program: the entry named by VEXO_FUZZ_TARGET, aborting when a check fails.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzEntries.h"

using namespace vexo;

using namespace vexo;

// fontconfig keeps its parsed configuration for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzEntry* const kEntry = FindFuzzEntry(VEXO_FUZZ_TARGET);
    if (!kEntry) std::abort();
    const std::string failure = kEntry->run(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", VEXO_FUZZ_TARGET, failure.c_str());
        std::abort();
    }
    return 0;
}
