// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric locale with a decimal comma, set for one test, as Qt sets the user's locale
// for the whole process once it starts. The locale is generated with localedef (Debian
// package "locales") into a temporary folder, so the machine needs none installed.
#pragma once

#include <memory>
#include <string>

#include "TempDir.h"

namespace vexo::testsupport {

class ScopedCommaLocale {
  public:
    ScopedCommaLocale();  // see active()
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // True when de_DE.UTF-8 is the LC_NUMERIC locale and its decimal point is a comma;
    // otherwise problem() says why.
    bool active() const { return active_; }
    const std::string& problem() const { return problem_; }

  private:
    TempDir folder_;
    std::string previousLocale_;
    std::unique_ptr<std::string> previousLocPath_;
    bool active_ = false;
    std::string problem_;
};

}  // namespace vexo::testsupport
