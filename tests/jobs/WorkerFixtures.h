// SPDX-License-Identifier: GPL-3.0-or-later
// Small PDF files and one run of the worker, for the worker's tests.
#pragma once

#include <functional>
#include <string>

#include "RecordingHost.h"
#include "TempDir.h"
#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/worker/ConversionWorker.h"
#include "platform/InMemoryJobList.h"
#include "platform/StopEvent.h"

namespace vexo {

// A PDF of `pages` small pages, each with the word "Page" and its number in Helvetica.
// Pages are one inch square unless stated, so big page counts stay quick.
bool WriteNumberedPdf(const std::string& path, int pages, double sizePoints = 72);

// A PDF whose pages show what backgrounds meet: text only (a flat page, twice), shapes and
// strokes over an inline RGB image, Type 3 text, a page of another size, and a 2 x 2 1-bit
// indexed image stretched over a slide.
bool WriteMixedPdf(const std::string& path);

// One run of the worker: files in a temporary folder, options, list, host.
struct Scenario {
    testsupport::TempDir dir;
    ConversionOptions options;
    ProgramFolders folders;
    InMemoryJobList jobs;
    RecordingHost host;
    StopEvent stop;
    bool single = false;
    int row = 0;
    int threads = 0;  // rendering threads for each file; 0: one per core
    std::function<bool()> resultIsWhole;

    // BMP backgrounds at 50 dpi (the quickest), one file per page, no folder opened.
    Scenario();

    // Writes a numbered PDF into the temporary folder and lists it as a job.
    std::string addPdf(const std::string& name, int pages, bool checked = true);

    RunReport run();

    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::string caption(int r) const { return jobs.jobs()[r].resultCaption; }
};

}  // namespace vexo
