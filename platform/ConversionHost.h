// What the conversion worker asks of the program around it: the desktop window, the
// command-line converter or a test.
//
// Threads: every call arrives on the worker's thread. In the desktop program each one
// touches the window (status line, message box, busy indicator, dialog, desktop shell), so
// its implementation carries the call over to the window's thread and waits there until it
// is done: every call returns only once it has been carried out (messageBox only once the
// user has dismissed the box), and the worker goes on only then. The window's thread never
// waits for the worker; it learns that the run is over from the worker thread's ended
// notice (WorkerThread), which comes whether or not finish() was called. The calls of one
// run come one at a time, in the order the worker makes them.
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
