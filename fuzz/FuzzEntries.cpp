// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzEntries.h"

#include <array>

namespace vexo {

namespace {

// Keeps the entries in one constant table, which FuzzEntries() exposes whole and FindFuzzEntry()
// searches by name.
constexpr std::array<FuzzEntry, 5> kEntries{{
    {"fuzz_pnm_reader", FuzzPnmReader},
    {"fuzz_profile_file", FuzzProfileFile},
    {"fuzz_pdf_date", FuzzPdfDate},
    {"fuzz_child_protocol", FuzzChildProtocol},
    {"fuzz_html_device", FuzzHtmlDevice},
}};

}  // namespace

std::span<const FuzzEntry> FuzzEntries() { return kEntries; }

// Compares full names, case included; the result points into the table and stays valid throughout
// the run.
const FuzzEntry* FindFuzzEntry(const std::string& name) {
    for (const FuzzEntry& entry : kEntries)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace vexo
