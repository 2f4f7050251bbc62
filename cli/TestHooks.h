// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for a PDF core that crashes, hangs, needs too much memory or works slowly on a
// file, built only into the test program vexo-pdf2html-testhooks; the shipped
// vexo-pdf2html has none of them.
// Each is switched on by an environment variable that holds a part of the source path.
// Those that write, write where a conversion writes, into the job's staging folder:
//   VEXO_PDF2HTML_TEST_ABORT_ON  writes one page file, starts another, then aborts
//   VEXO_PDF2HTML_TEST_HANG_ON   starts writing a page file, then waits forever
//   VEXO_PDF2HTML_TEST_GREEDY_ON starts writing a page file, then takes memory in steps until
//                                the child's memory limit stops it (2 GB at most)
//   VEXO_PDF2HTML_TEST_STALL_ON  writes one page file, then waits forever
//   VEXO_PDF2HTML_TEST_SLOW_ON   reports a page every half second for five seconds, then
//                                converts as usual
#pragma once

#include <string>

#include "process/ChildMessages.h"

namespace vexo {

class ConversionHost;

void TestHookBeforeConversion(const ChildJob& job, const std::string& jobFolder,
                              ConversionHost& host);

}  // namespace vexo
