// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/JobFileCheck.h"

#include <PDFDoc.h>
#include <fcntl.h>
#include <goo/GooString.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "jobs/setup/CoreSettings.h"
#include "jobs/worker/WorkerMessages.h"

namespace vexo {

namespace {

// The size of the file as opened for reading; 0 when it cannot be opened or queried.
long long FileSize(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat info {};
    const long long size = fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    close(fd);
    return size;
}

}  // namespace

const char* DocumentRefusal(PDFDoc& document) {
    if (!document.isOk()) return kNotValidPdf;
    if (!document.okToCopy()) return kCopyNotAllowed;
    return nullptr;
}

JobFileCheck CheckJobFile(const std::string& path, const std::string& programFolder) {
    JobFileCheck check;
    struct stat info {};
    // Only a regular file is a file here: a pipe or a device could keep the core waiting.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return check;
    check.exists = true;
    check.sizeBytes = FileSize(path);

    EnsureDefaultCoreSettings(programFolder);
    const auto document = std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
    check.message = DocumentRefusal(*document);
    if (!check.message) check.pageCount = document->getNumPages();
    return check;
}

}  // namespace vexo
