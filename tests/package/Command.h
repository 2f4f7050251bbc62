// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an outside program (cmake, cpack, dpkg-deb, parallel, the installed converter) the way
// a user's shell would, and keeps what it printed.
#pragma once

#include <string>
#include <vector>

namespace vexo::packagetest {

struct CommandResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs command[0], looked up on PATH, with the other entries as its arguments, in folder
// (the test's own when empty), with extra "NAME=value" entries in its environment and no
// standard input.
CommandResult RunCommand(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment = {},
                         const std::string& folder = {});

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);
// The text without the line breaks and spaces at its end.
std::string Trimmed(std::string text);
// The text with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// The build tree's paths, given by the build.
std::string BuildFolder();   // ending with '/'
std::string SourceFolder();  // ending with '/'

}  // namespace vexo::packagetest
