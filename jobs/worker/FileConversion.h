// SPDX-License-Identifier: GPL-3.0-or-later
// Converts one source PDF into its job folder: checks, backgrounds, HTML, re-encoding.
#pragma once

#include <string>

#include "jobs/worker/ConversionWorker.h"

namespace vexo {

enum class RunKind { Batch, SingleJob };

struct FileRequest {
    std::string sourcePath;
    RunKind kind = RunKind::Batch;
    int row = -1;  // the row whose page range a single-job run uses
};

FileReport ConvertFile(const WorkerContext& context, const FileRequest& request);

}  // namespace vexo
