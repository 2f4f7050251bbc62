// SPDX-License-Identifier: GPL-3.0-or-later
// The records of the child exchange that carry more than one text: the job the parent
// sends, the page progress and the file's outcome, to and from their protocol fields.
#pragma once

#include <optional>
#include <string>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/worker/ConversionWorker.h"
#include "platform/ConversionHost.h"
#include "process/ChildMemoryLimit.h"
#include "process/ChildProtocol.h"

namespace vexo {

// The one file a child converts, and everything it needs to know; the child reads no
// settings file of its own.
struct ChildJob {
    std::string sourcePath;
    bool singleJob = false;  // the single-job run with the page range below, else a batch run
    std::string beginPage;
    std::string endPage;
    // Nobody answers message boxes (the child does not wait), and a page range that does
    // not fit the file is reported by the parent in its own words instead of the worker's.
    bool commandLine = false;
    ConversionOptions options;
    int threads = 0;        // threads for the file, up to kMaxFileThreads; 0: all cores
    int memoryLimitMb = 0;  // megabytes beyond what the child holds as it starts; 0: no limit
};

// The most threads one file may be given.
inline constexpr int kMaxFileThreads = 256;

std::string EncodeJob(const ChildJob& job);
std::optional<ChildJob> DecodeJob(const ProtocolRecord& record);

struct ChildProgress {
    ConversionStage stage = ConversionStage::Rendering;
    int done = 0;
    int total = 0;
};

std::string EncodeProgress(const ChildProgress& progress);
std::optional<ChildProgress> DecodeProgress(const ProtocolRecord& record);

struct ChildOutcome {
    FileOutcome outcome = FileOutcome::Failed;
    int pageCount = -1;  // -1 when the document was not opened
    PageRange pages;     // last 0 when no range was converted
};

std::string EncodeOutcome(const ChildOutcome& outcome);
std::optional<ChildOutcome> DecodeOutcome(const ProtocolRecord& record);

}  // namespace vexo
