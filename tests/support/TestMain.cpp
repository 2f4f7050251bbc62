// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: fixed time zone, Qt's offscreen platform unless another
// is asked for, and the leak reports of system libraries suppressed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// fontconfig keeps its parsed configuration for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
