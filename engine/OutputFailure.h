// A file that could not be created or written, with the system's reason.
#pragma once

#include <string>

struct OutputFailure {
    std::string path;
    std::string reason;
};
