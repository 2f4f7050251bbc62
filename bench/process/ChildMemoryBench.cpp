// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of one converting child over many files: a batch whose child is never replaced
// converts the files given (repeated to the count asked), and the child's resident memory is
// read after every file. Prints it every `step` files, then its peak and the resident
// memory at the first and last tenth of the run, so a child that grows shows.
// Usage: process_child_memory CONVERTER OUTPUT-FOLDER COUNT STEP FILE...
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process/ConversionBatch.h"

using namespace vexo;

namespace {

// A value in kB from /proc/<pid>/status, 0 when it cannot be read.
long StatusKb(int pid, const char* field) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* status = std::fopen(path.c_str(), "re");
    if (!status) return 0;
    char line[256];
    long kb = 0;
    const std::string prefix = std::string(field) + ":";
    while (std::fgets(line, sizeof line, status))
        if (std::string(line).rfind(prefix, 0) == 0) kb = std::atol(line + prefix.size());
    std::fclose(status);
    return kb;
}

class MemoryLog : public BatchListener {
  public:
    explicit MemoryLog(int step) : step_(step) {}

    std::vector<long> resident;  // after each file
    std::vector<int> children;
    int failed = 0;

    void fileStarted(int, const std::string&) override {}
    void status(int, const std::string&) override {}
    void pageProgress(int, const ChildProgress&) override {}
    void messageBox(int, const std::string&) override {}
    void fileWritten(int, const std::string&) override {}
    void captionSet(int, const std::string&) override {}
    void openFolder(int, const std::string&) override {}
    void finished(int) override {}
    void fileEnded(int index, const FileEnd& end) override {
        if (end.kind != FileEndKind::Converted) ++failed;
        if (std::find(children.begin(), children.end(), end.childPid) == children.end())
            children.push_back(end.childPid);
        resident.push_back(StatusKb(end.childPid, "VmRSS"));
        peak_ = std::max(peak_, StatusKb(end.childPid, "VmHWM"));
        if ((index + 1) % step_ == 0)
            std::printf("  after %5d files: resident %7.1f MB\n", index + 1,
                        resident.back() / 1024.0);
    }
    long peak() const { return peak_; }

  private:
    int step_;
    long peak_ = 0;
};

double MeanMb(const std::vector<long>& values, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(values[i]);
    return to > from ? sum / static_cast<double>(to - from) / 1024 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: process_child_memory CONVERTER OUTPUT-FOLDER COUNT STEP FILE...\n");
        return 2;
    }
    const int count = std::atoi(argv[3]);
    const int step = std::max(1, std::atoi(argv[4]));
    std::vector<std::string> files;
    for (int i = 0; static_cast<int>(files.size()) < count; ++i)
        files.push_back(argv[5 + i % (argc - 5)]);

    BatchSettings settings;
    settings.converterPath = argv[1];
    settings.options.outputPathChoice = 1;
    settings.options.savePath = argv[2];
    settings.options.openResult = 0;
    settings.options.imageFormat = 2;  // png
    settings.options.pageZoom = 2;     // 100 %
    settings.commandLine = true;
    settings.threadsPerFile = 1;
    settings.filesPerChild = 0;  // one child for them all
    settings.childPeakResidentKb = 0;
    MemoryLog log(step);
    std::printf("one child converting %d files:\n", count);
    ConversionBatch batch(settings, files, log);
    batch.advance();
    while (!batch.done()) {
        std::vector<pollfd> fds;
        for (int fd : batch.watchedFds()) fds.push_back({fd, POLLIN, 0});
        poll(fds.data(), fds.size(), batch.msUntilDeadline());
        batch.advance();
    }
    const std::size_t tenth = std::max<std::size_t>(1, log.resident.size() / 10);
    std::printf(
        "children %zu, files not converted %d; resident: first tenth %.1f MB, last tenth %.1f MB; "
        "peak %.1f MB\n",
        log.children.size(), log.failed, MeanMb(log.resident, 0, tenth),
        MeanMb(log.resident, log.resident.size() - tenth, log.resident.size()),
        log.peak() / 1024.0);
    return log.failed == 0 ? 0 : 1;
}
