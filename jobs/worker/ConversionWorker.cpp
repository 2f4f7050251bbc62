// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/ConversionWorker.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "jobs/worker/FileConversion.h"
#include "jobs/worker/FormatText.h"
#include "jobs/worker/WorkerMessages.h"
#include "platform/ConversionHost.h"
#include "platform/JobList.h"
#include "platform/StopEvent.h"

namespace vexo {

int UsableCores() {
    // The cores this process may run on: a cpuset of a batch system or taskset counts, not
    // every core of the machine.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int ThreadsPerFile(int asked, int files) {
    if (asked > 0) return asked;
    return std::max(1, UsableCores() / std::max(files, 1));
}

namespace {

// A file that failed, or whose empty folder was removed, has no result to show.
bool HasResult(const FileReport& file) {
    return file.outcome != FileOutcome::Failed && !file.jobFolderRemoved;
}

bool ShouldOpenFolder(const WorkerContext& context, const FileReport& file) {
    return context.options.openResult == 1 && HasResult(file);
}

// Tells the user how many files of a batch failed, so a run where files failed never ends
// with the success text alone. A run of one file has told its failure already.
void TellFailedFiles(const WorkerContext& context, const RunReport& report) {
    if (report.files.size() < 2) return;
    int failed = 0;
    for (const auto& file : report.files)
        if (file.outcome == FileOutcome::Failed) ++failed;
    if (failed > 0)
        context.host.messageBox(
            FormatText(kFilesFailedSummary, failed, static_cast<int>(report.files.size())));
}

}  // namespace

RunReport ConvertCheckedJobs(const WorkerContext& context) {
    RunReport report;
    const std::vector<std::string> paths = context.jobs.checkedJobPaths();
    if (paths.empty()) return report;

    for (const std::string& path : paths) {
        if (context.stopEvent.isSignalled()) {
            report.stopped = true;
            return report;
        }
        FileReport file = ConvertFile(context, {path, RunKind::Batch, -1});
        report.files.push_back(file);
        if (file.outcome == FileOutcome::RunEnded) return report;
        if (ShouldOpenFolder(context, file)) context.host.openFolder(file.jobFolder);
        if (HasResult(file)) {
            const int row = context.jobs.rowOfPath(path);
            if (row >= 0) context.jobs.setResultCaption(row, kOpenResultCaption);
        }
    }
    TellFailedFiles(context, report);
    context.host.finish();
    report.finished = true;
    return report;
}

RunReport ConvertSingleJob(const WorkerContext& context, int row) {
    RunReport report;
    if (row == -1) return report;
    if (context.stopEvent.isSignalled()) {
        report.stopped = true;
        return report;
    }
    const std::vector<std::string> paths = context.jobs.jobPaths();
    if (row < 0 || row >= static_cast<int>(paths.size())) return report;

    FileReport file = ConvertFile(context, {paths[row], RunKind::SingleJob, row});
    report.files.push_back(file);
    if (file.outcome == FileOutcome::RunEnded) return report;
    // "Convert Finished." is shown before the folder opens; finish() then closes the dialog.
    context.host.showStatus(kConvertFinished);
    if (ShouldOpenFolder(context, file)) context.host.openFolder(file.jobFolder);
    context.host.finish();
    report.finished = true;
    return report;
}

}  // namespace vexo
