// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgressDisplay.h"

#include <stdio_ext.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vexo {

namespace {

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text cut to the terminal's width, so that it stays on one row the line clearing
// reaches; never inside a UTF-8 sequence.
std::string FitToTerminal(const std::string& text) {
    winsize size{};
    // Where no width can be learned, the text is left whole.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 2) return text;
    std::size_t end = 0;
    // Each code point counts as one column and the last column stays free: a width of 80 lets 79
    // through.
    for (int columns = 0; end < text.size() && columns < size.ws_col - 1; ++columns) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

std::string Counter(int number, int count) {
    return "[" + std::to_string(number) + "/" + std::to_string(count) + "] ";
}

}  // namespace

// The two streams are looked at separately, since either can be redirected without the other.
ProgressDisplay::ProgressDisplay(int fileCount, bool quiet)
    : fileCount_(fileCount),
      quiet_(quiet),
      terminal_(isatty(STDERR_FILENO) == 1),
      outputTerminal_(isatty(STDOUT_FILENO) == 1) {}

void ProgressDisplay::fileStarted(int number, const std::string& path) {
    if (quiet_ || !terminal_) return;
    drawLiveLine(Counter(number, fileCount_) + BaseName(path));
}

// A terminal gets the text on its live line; a redirected stderr gets a lasting line of its own,
// with the full path.
void ProgressDisplay::status(int number, const std::string& path, const std::string& text) {
    if (quiet_) return;
    if (terminal_) {
        drawLiveLine(Counter(number, fileCount_) + text);
    } else {
        std::fprintf(stderr, "%s%s: %s\n", Counter(number, fileCount_).c_str(), path.c_str(),
                     text.c_str());
    }
}

void ProgressDisplay::pageProgress(int number, const std::string& path, const char* stage, int done,
                                   int total) {
    if (quiet_ || !terminal_) return;
    drawLiveLine(Counter(number, fileCount_) + BaseName(path) + ": " + stage + " page " +
                 std::to_string(done) + " of " + std::to_string(total));
}

// Shown even when quiet. Clearing keeps liveText_, so the live line can be drawn again below the
// message.
void ProgressDisplay::message(const std::string& line) {
    clearLiveLine();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!liveText_.empty() && terminal_ && !quiet_) drawLiveLine(liveText_);
}

// Returns 0, or the errno value of the failed write. The flush after each path makes a full disk
// show up at the path it hits.
int ProgressDisplay::printPath(const std::string& path, char terminator) {
    if (outputTerminal_) clearLiveLine();
    // Reset so that an older error is not reported; EIO stands in when the failure sets none.
    errno = 0;
    const bool written = std::fwrite(path.data(), 1, path.size(), stdout) == path.size() &&
                         std::fputc(terminator, stdout) != EOF && std::fflush(stdout) == 0;
    const int error = written ? 0 : (errno != 0 ? errno : EIO);
    // What could not be written is dropped, so that closing the stream does not try again.
    if (!written) __fpurge(stdout);
    if (outputTerminal_ && !liveText_.empty() && terminal_ && !quiet_) drawLiveLine(liveText_);
    return error;
}

// Forgetting the text as well keeps a later message from bringing the live line back.
void ProgressDisplay::close() {
    clearLiveLine();
    liveText_.clear();
}

void ProgressDisplay::drawLiveLine(const std::string& text) {
    // Kept uncut, so that a redraw fits it to the width the terminal has by then.
    liveText_ = text;
    // The carriage return goes to the start of the row and the escape sequence erases the row from
    // there. With no line break, the next drawing lands on the same row.
    std::fprintf(stderr, "\r\033[K%s", FitToTerminal(text).c_str());
    std::fflush(stderr);
    liveLineShown_ = true;
}

void ProgressDisplay::clearLiveLine() {
    // The flag is set only by drawing, which needs a terminal, so no escape sequence gets into a
    // redirected stderr.
    if (!liveLineShown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    liveLineShown_ = false;
}

}  // namespace vexo
