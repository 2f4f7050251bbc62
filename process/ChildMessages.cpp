// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildMessages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace vexo {

namespace {

// Reads the whole text as one decimal number within low and high, both included, or gives none.
// The decoders below take every number from the other process through here, so a malformed field
// refuses the record instead of turning into a 0.
std::optional<int> ParseInt(const std::string& text, int low = INT_MIN, int high = INT_MAX) {
    // strtol would return 0 for an empty text and leave end at its terminator, which passes the
    // checks below as a valid zero.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a leftover value would make a good
    // number look bad.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x and is refused. The range is checked on the long, before the cast could
    // cut it down to an int.
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::string Flag(bool value) { return value ? "1" : "0"; }

// The numeric options, in the order the job record carries them after savePath.
constexpr int ConversionOptions::*kNumericOptions[] = {
    &ConversionOptions::outputPathChoice, &ConversionOptions::openResult,
    &ConversionOptions::jpgQuality,       &ConversionOptions::jpgGray,
    &ConversionOptions::imageFormat,      &ConversionOptions::conversionMode,
    &ConversionOptions::pageZoom,         &ConversionOptions::textEncoding,
    &ConversionOptions::exactLook,        &ConversionOptions::pixelDensity,
};
// Also the index of the first numeric option in the record, where DecodeJob starts counting.
constexpr std::size_t kJobTextFields = 6;  // path, single, begin, end, command line, savePath
// After the numeric options: the file's thread count and the child's memory limit.
constexpr std::size_t kJobTrailingFields = 2;

// Lets through only the numbers of the stages named here, so that no ChildProgress carries a stage
// its receiver does not know.
std::optional<ConversionStage> StageFromNumber(int number) {
    switch (static_cast<ConversionStage>(number)) {
        case ConversionStage::Rendering:
        case ConversionStage::Writing:
        case ConversionStage::Encoding:
            return static_cast<ConversionStage>(number);
    }
    return std::nullopt;
}

}  // namespace

// The order of the fields is the whole contract with DecodeJob, as they carry no names: a change
// here needs the same change there.
std::string EncodeJob(const ChildJob& job) {
    std::vector<std::string> fields = {job.sourcePath, Flag(job.singleJob),   job.beginPage,
                                       job.endPage,    Flag(job.commandLine), job.options.savePath};
    // Both directions walk the same table, so an option added to it is written, read and counted
    // without further edits.
    for (auto member : kNumericOptions) fields.push_back(std::to_string(job.options.*member));
    fields.push_back(std::to_string(job.threads));
    fields.push_back(std::to_string(job.memoryLimitMb));
    return EncodeRecord(ChildRecord::Job, fields);
}

std::optional<ChildJob> DecodeJob(const ProtocolRecord& record) {
    constexpr std::size_t kFields =
        kJobTextFields + std::size(kNumericOptions) + kJobTrailingFields;
    // With ten numeric options this is 6 + 10 + 2 = 18 fields. The exact count is settled first
    // because everything below indexes without looking again.
    if (record.kind != ChildRecord::Job || record.fields.size() != kFields) return std::nullopt;
    const auto& f = record.fields;
    const auto single = ParseInt(f[1], 0, 1), commandLine = ParseInt(f[4], 0, 1);
    if (f[0].empty() || !single || !commandLine) return std::nullopt;
    ChildJob job{f[0], *single == 1, f[2], f[3], *commandLine == 1, {}};
    job.options.savePath = f[5];
    std::size_t next = kJobTextFields;
    for (auto member : kNumericOptions) {
        // Only has to fit an int; no option's own range is checked here.
        const auto value = ParseInt(f[next++]);
        if (!value) return std::nullopt;
        job.options.*member = *value;
    }
    // By now next has moved past the options: threads are at index 16, the memory limit at 17.
    const auto threads = ParseInt(f[next++], 0, kMaxFileThreads);
    const auto memoryLimit = ParseInt(f[next], 0, kMostMemoryLimitMb);
    if (!threads || !memoryLimit) return std::nullopt;
    job.threads = *threads;
    job.memoryLimitMb = *memoryLimit;
    return job;
}

std::string EncodeProgress(const ChildProgress& progress) {
    return EncodeRecord(ChildRecord::Progress,
                        {std::to_string(static_cast<int>(progress.stage)),
                         std::to_string(progress.done), std::to_string(progress.total)});
}

std::optional<ChildProgress> DecodeProgress(const ProtocolRecord& record) {
    if (record.kind != ChildRecord::Progress || record.fields.size() != 3) return std::nullopt;
    const auto stage = ParseInt(record.fields[0]);
    // Neither count may be negative, but the two are not compared with each other.
    const auto done = ParseInt(record.fields[1], 0), total = ParseInt(record.fields[2], 0);
    if (!stage || !done || !total || !StageFromNumber(*stage)) return std::nullopt;
    return ChildProgress{*StageFromNumber(*stage), *done, *total};
}

std::string EncodeOutcome(const ChildOutcome& outcome) {
    return EncodeRecord(ChildRecord::Outcome,
                        {std::to_string(static_cast<int>(outcome.outcome)),
                         std::to_string(outcome.pageCount), std::to_string(outcome.pages.first),
                         std::to_string(outcome.pages.last), Flag(outcome.pages.capped)});
}

std::optional<ChildOutcome> DecodeOutcome(const ProtocolRecord& record) {
    if (record.kind != ChildRecord::Outcome || record.fields.size() != 5) return std::nullopt;
    const auto& f = record.fields;
    // The upper bound keeps the cast below within the known outcomes; one numbered above RunEnded
    // would be refused here.
    const auto outcome = ParseInt(f[0], 0, static_cast<int>(FileOutcome::RunEnded));
    // The page count may be -1, the value of a document that was not opened; a lower bound of 0
    // would lose that file's outcome.
    const auto pageCount = ParseInt(f[1], -1), first = ParseInt(f[2], 0), last = ParseInt(f[3], 0),
               capped = ParseInt(f[4], 0, 1);
    if (!outcome || !pageCount || !first || !last || !capped) return std::nullopt;
    return ChildOutcome{static_cast<FileOutcome>(*outcome), *pageCount,
                        PageRange{*first, *last, *capped == 1}};
}

}  // namespace vexo
