// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericLocale.h"

#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace vexo::testsupport {

// Makes a decimal-comma locale current for the life of the object. The constructor saves
// LC_NUMERIC and LOCPATH before it changes either, and each early return leaves active_ false with
// the reason in problem_. The destructor restores both settings however far the constructor got,
// and folder_ is removed only after that.
ScopedCommaLocale::ScopedCommaLocale() {
    previousLocale_ = std::setlocale(LC_NUMERIC, nullptr);
    // A null pointer records that LOCPATH was unset, which an empty string could not.
    if (const char* locPath = std::getenv("LOCPATH"))
        previousLocPath_ = std::make_unique<std::string>(locPath);
    const std::string command =
        "localedef -c -i de_DE -f UTF-8 '" + folder_.path() + "de_DE.UTF-8' >/dev/null 2>&1";
    // localedef reports warnings with status 1; the locale is written all the same.
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        problem_ = "localedef (Debian package locales) could not make de_DE.UTF-8";
        return;
    }
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        problem_ = "de_DE.UTF-8 was made but cannot be set";
        return;
    }
    active_ = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    if (!active_) problem_ = "de_DE.UTF-8 has no decimal comma";
}

ScopedCommaLocale::~ScopedCommaLocale() {
    std::setlocale(LC_NUMERIC, previousLocale_.c_str());
    if (previousLocPath_)
        ::setenv("LOCPATH", previousLocPath_->c_str(), 1);
    else
        ::unsetenv("LOCPATH");
}

}  // namespace vexo::testsupport
