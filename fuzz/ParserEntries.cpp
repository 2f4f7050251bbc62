// SPDX-License-Identifier: GPL-3.0-or-later
// Entries for the small parsers: PNM images, profile files, PDF dates, child lines.
#include <stdio.h>

#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/FuzzEntries.h"
#include "imaging/PnmReader.h"
#include "jobs/setup/ProfileFile.h"
#include "jobs/worker/DocumentInfo.h"
#include "process/ChildMessages.h"
#include "process/ChildProtocol.h"

namespace vexo {

namespace {

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A value that reading gives back unchanged: one line, no blanks at its ends, not quoted.
bool storedAsIs(const std::string& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return false;
    if (blank(value.front()) || blank(value.back())) return false;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return !quoted;
}

}  // namespace

std::string FuzzPnmReader(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer: give it one byte and say the file is empty.
    std::string bytes(asText(data, size));
    if (bytes.empty()) bytes.push_back('\0');
    std::unique_ptr<std::FILE, FileCloser> stream(fmemopen(bytes.data(), bytes.size(), "rb"));
    if (!stream) return {};
    RgbImage image;
    const Expected<void> read = ReadPnm(stream.get(), static_cast<long long>(size), image);
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    if (read && (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected))
        return "an accepted image's pixels do not match its size";
    if (!read && (image.width != 0 || image.height != 0 || !image.pixels.empty()))
        return "a refused image was not emptied";
    return {};
}

std::string FuzzProfileFile(const std::uint8_t* data, std::size_t size) {
    // The bytes up to the first NUL are the file; any after it, the value to set.
    std::string_view input = asText(data, size);
    const std::size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);
    const std::string value(split == std::string_view::npos ? "written" : input.substr(split + 1));

    ProfileFile file = ProfileFile::FromText(text);
    (void)file.intValue("General", "Number", 7);
    const std::string full = file.value("General", "Text").value_or("default");
    const std::string cut = file.stringValue("General", "Text", "default", 5);
    if (cut.size() > 5 || full.compare(0, cut.size(), cut) != 0)
        return "a value cut to 5 bytes is not a prefix of at most 5 bytes";
    file.setValue("General", "Key", value);

    const std::optional<std::string> set = file.value("General", "Key");
    if (!set) return "a key just set cannot be read";
    if (storedAsIs(value) && *set != value) return "a value reads back as \"" + *set + "\"";
    if (ProfileFile::FromText(file.text()).value("General", "Key") != set)
        return "the rewritten file reads the key differently";
    return {};
}

std::string FuzzPdfDate(const std::uint8_t* data, std::size_t size) {
    (void)ConvertPdfDate(std::string(asText(data, size)));
    return {};
}

std::string FuzzChildProtocol(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(asText(data, size));
    // The bytes as a stream from the other side, then each line as a record of every kind.
    LineSplitter lines;
    lines.append(bytes.data(), bytes.size());
    while (auto line = lines.next()) {
        if (auto record = DecodeRecord(*line)) {
            (void)DecodeJob(*record);
            (void)DecodeProgress(*record);
            (void)DecodeOutcome(*record);
        }
    }
    if (bytes.empty()) return {};

    // Round trip: the first byte picks the kind, the rest are fields split at 0x1F.
    constexpr ChildRecord kKinds[] = {
        ChildRecord::Job,      ChildRecord::Answer,  ChildRecord::JobFolder,
        ChildRecord::Status,   ChildRecord::Message, ChildRecord::Progress,
        ChildRecord::Written,  ChildRecord::Caption, ChildRecord::OpenFolder,
        ChildRecord::Finished, ChildRecord::Outcome};
    const ChildRecord kind = kKinds[static_cast<unsigned char>(bytes[0]) % std::size(kKinds)];
    std::vector<std::string> fields;
    for (std::size_t start = 1; start < bytes.size();) {
        std::size_t end = bytes.find('\x1f', start);
        if (end == std::string::npos) end = bytes.size();
        fields.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const std::string line = EncodeRecord(kind, fields);
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1)
        return "an encoded record is not one line";
    const std::optional<ProtocolRecord> decoded =
        DecodeRecord(std::string_view(line).substr(0, line.size() - 1));
    if (!decoded) return "an encoded record does not decode";
    if (decoded->kind != kind) return "the record kind changed in the round trip";
    if (decoded->fields != fields) return "the fields changed in the round trip";
    return {};
}

}  // namespace vexo
