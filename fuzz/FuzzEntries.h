// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzing entry functions: each feeds arbitrary bytes to one of our parsers and checks
// what must hold whatever the bytes. Shared by the libFuzzer programs and the replay test
// of saved crash inputs, so both run the very same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vexo {

// An empty text when every check held, else what went wrong.
using FuzzEntryFunction = std::string (*)(const std::uint8_t* data, std::size_t size);

struct FuzzEntry {
    const char* name;  // the libFuzzer program's name, also its regression folder's name
    FuzzEntryFunction run;
};

// PNM image reading (PnmReader).
std::string FuzzPnmReader(const std::uint8_t* data, std::size_t size);
// Profile file reading, then setting a key and reading the rewritten text back.
std::string FuzzProfileFile(const std::uint8_t* data, std::size_t size);
// PDF date conversion.
std::string FuzzPdfDate(const std::uint8_t* data, std::size_t size);
// The child exchange: raw bytes split into lines and decoded as records of every kind,
// and the encode-then-decode round trip.
std::string FuzzChildProtocol(const std::uint8_t* data, std::size_t size);
// The bytes as a PDF file, its first pages displayed through the HTML device in every
// output mode into a temporary folder.
std::string FuzzHtmlDevice(const std::uint8_t* data, std::size_t size);

// Every entry, by name.
std::span<const FuzzEntry> FuzzEntries();
// The entry of that name; null when there is none.
const FuzzEntry* FindFuzzEntry(const std::string& name);

}  // namespace vexo
