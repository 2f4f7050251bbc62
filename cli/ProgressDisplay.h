// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees while files convert: on a terminal one live line on standard error
// (file i of n, page p of N) under the messages; otherwise plain lines, one per status.
// Everything printed, on standard error or output, goes through here, so the live line is
// cleared first and never glued to other text.
#pragma once

#include <string>

namespace vexo {

class ProgressDisplay {
  public:
    ProgressDisplay(int fileCount, bool quiet);

    // A file has started: its number (1-based) and path.
    void fileStarted(int number, const std::string& path);
    // A status text of the file.
    void status(int number, const std::string& path, const std::string& text);
    // Page `done` of `total` in a stage ("rendering", "writing").
    void pageProgress(int number, const std::string& path, const char* stage, int done, int total);
    // A line the user must see, even when quiet.
    void message(const std::string& line);
    // A path for standard output, ended by the terminator, flushed at once. 0 when written,
    // else the error number (EPIPE: the reader has gone).
    int printPath(const std::string& path, char terminator);
    // Clears the live line before the program ends.
    void close();

  private:
    void drawLiveLine(const std::string& text);
    void clearLiveLine();

    int fileCount_;
    bool quiet_;
    bool terminal_;        // standard error is a terminal: the live line is shown
    bool outputTerminal_;  // standard output is one too
    bool liveLineShown_ = false;
    std::string liveText_;
};

}  // namespace vexo
