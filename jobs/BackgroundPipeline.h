// Writes the backgrounds of one file's page range on several threads. Each rendering thread
// has its own document object and rasteriser and encodes each page it renders straight into
// its final file, so at most one page (or one band of a very large page) per thread is in
// memory and nothing goes to disk in an intermediate format. The calling thread only
// reports, in page order. The core's settings must stay in place until it returns.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "jobs/ImageEncoding.h"
#include "jobs/PageBackground.h"

class PDFDoc;

namespace vexo {

struct BackgroundRun {
    std::string sourcePath;  // opened again by every rendering thread but the first
    int first = 1;
    int last = 0;
    double dpi = 100;
    std::string outputPrefix;  // job folder and title: images are prefix + NNN + extension
    ImageOptions image{2, 75, 0};
    int threads = 1;
    std::size_t bandBytes = kDefaultBandBytes;
};

struct BackgroundEvents {
    // A page's background file is in place (calling thread, page order).
    std::function<void(int page, const std::string& path)> written;
    // A page is through, written or not: progress (calling thread, page order).
    std::function<void(int page)> pageDone;
    // A band of a large page is through: the work goes on (calling thread).
    std::function<void()> bandDone;
};

// The image file name of a page's background: prefix + NNN (its place in the range) + "." +
// the format's extension.
std::string BackgroundImagePath(const BackgroundRun& run, int page);

// The first thread renders on doc; the others open sourcePath for themselves. Returns the
// pages that got no background, in page order. A format outside 0..3 writes nothing.
std::vector<BackgroundFailure> WriteBackgrounds(PDFDoc& doc, const BackgroundRun& run,
                                                const BackgroundEvents& events = {});

}  // namespace vexo
