// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/SourceDocument.h"

#include <PDFDoc.h>
#include <Stream.h>
#include <fcntl.h>
#include <goo/GooString.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vexo {

std::shared_ptr<const std::string> ReadSourceBytes(const std::string& path, std::size_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    std::shared_ptr<std::string> bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<unsigned long long>(info.st_size) <= maxBytes) {
        bytes = std::make_shared<std::string>(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // A file that changed size while it was read is left to the core's reader.
        if (done != bytes->size()) bytes.reset();
    }
    close(fd);
    return bytes;
}

std::unique_ptr<PDFDoc> OpenSourceDocument(const std::string& path,
                                           const std::shared_ptr<const std::string>& bytes) {
    if (!bytes) return std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
    // The document owns the stream; the stream only reads the bytes, which outlive it.
    return std::make_unique<PDFDoc>(
        new MemStream(bytes->data(), 0, static_cast<Goffset>(bytes->size()), Object(objNull)));
}

}  // namespace vexo
