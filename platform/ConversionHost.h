// SPDX-License-Identifier: GPL-3.0-or-later
// What the conversion worker asks of the program around it.
//
// Where the calls go: each file is converted in a child process (process/ChildMode), whose
// host sends every call to the parent as a record of the child exchange; messageBox waits
// there for the parent's answer. The parent replays the records on a host of its own: the
// desktop program's run (shell/run/ChildProcessRun) calls the window's host
// (WindowConversionHost) from the window's event loop, on the window's thread, whenever a
// child's socket has data; it never waits for a child. Tests run the worker in their own
// process with a recording host.
//
// Threads: the worker makes its calls one at a time, in order, on the thread it was called
// on. messageBox returns once the message was dismissed (in a child: once the parent has
// answered), and the worker goes on only then. A run that is stopped or ended by a message
// does not call finish(); the window learns that a run is over from the run itself
// (ChildProcessRun::ended), however it ended.
#pragma once

#include <string>

namespace vexo {

// The passes over the pages of one file: backgrounds rendered (and encoded), HTML pages
// written, then images an older run left in the intermediate format converted.
enum class ConversionStage { Rendering, Writing, Encoding };

class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    // Shows one line of status text.
    virtual void showStatus(const std::string& text) = 0;
    // Shows a message with an OK button; returns when the user has dismissed it.
    virtual void messageBox(const std::string& text) = 0;
    // Ends the run's display: "Convert Finished.", busy indicator stopped, dialog closed.
    // A run that is stopped or ended by a message does not call it.
    virtual void finish() = 0;
    // Opens a folder in the desktop's file browser; failures are ignored.
    virtual void openFolder(const std::string& path) = 0;
    // An output file (a page, index or background) has been written into its final place.
    virtual void fileWritten(const std::string& path) { (void)path; }
    // Progress inside one file: page `done` of `total` has been rendered, written or
    // converted, told stage after stage (the HTML pages are written while the backgrounds
    // render; their progress follows the backgrounds'). Repeated with the same figures while
    // a very large page goes on.
    virtual void pageProgress(ConversionStage stage, int done, int total) {
        (void)stage;
        (void)done;
        (void)total;
    }
};

}  // namespace vexo
