// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's run stands on: the order of the host calls at the end of a run and the
// page progress the worker reports. How a window run in child processes tells its end is
// tested with the window (tests/shell/run/WindowSeamsTest.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorkerFixtures.h"

namespace vexo {

namespace {

const std::string kConverting = "status Converting doc.pdf, please wait a moment...";

struct OrderCase {
    const char* name;
    bool single;
    int openResult;
    std::function<std::vector<std::string>(const Scenario&)> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class HostCallOrder : public ::testing::TestWithParam<OrderCase> {};

// A single-job run shows "Convert Finished." before it opens the folder, then closes the
// dialog; a batch run opens each folder after its file and finishes once.
TEST_P(HostCallOrder, AtTheEndOfARun) {
    Scenario s;
    s.addPdf("doc.pdf", 1);
    s.single = GetParam().single;
    s.options.openResult = GetParam().openResult;
    s.run();
    EXPECT_EQ(s.host.calls, GetParam().expected(s));
}

const OrderCase kOrderCases[] = {
    {"SingleJobOpeningItsFolder", true, 1,
     [](const Scenario& s) {
         return std::vector<std::string>{kConverting, "status Convert Finished.",
                                         "open " + s.dir.file("doc/"), "finish"};
     }},
    {"SingleJobWithoutOpening", true, 0,
     [](const Scenario&) {
         return std::vector<std::string>{kConverting, "status Convert Finished.", "finish"};
     }},
    {"Batch", false, 1,
     [](const Scenario& s) {
         return std::vector<std::string>{kConverting, "open " + s.dir.file("doc/"), "finish"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Worker, HostCallOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rendering counts the pages of the range 1..n, then writing counts them again, whatever
// the range's first page.
TEST(WorkerProgress, RenderingThenWritingForAPageRange) {
    Scenario s;
    s.addPdf("doc.pdf", 7);
    s.jobs.jobs()[0].beginPageText = "4";
    s.jobs.jobs()[0].endPageText = "6";
    s.single = true;
    s.run();
    EXPECT_EQ(s.host.progress,
              (std::vector<std::string>{"rendering 1/3", "rendering 2/3", "rendering 3/3",
                                        "writing 1/3", "writing 2/3", "writing 3/3"}));
}

}  // namespace

}  // namespace vexo
