// SPDX-License-Identifier: GPL-3.0-or-later
// Headless Chromium for tests that look at output pages the way a reader's browser does.
// Every call starts the browser on a page file with a fresh profile and ends it. Pages are
// given time in the browser's virtual time, which runs only while the page is idle: the
// page's own load events and scripts order the work, never the machine's speed.
#pragma once

#include <optional>
#include <string>

namespace vexo::testsupport {

// True when the chromium command is there (Debian's package chromium).
bool BrowserInstalled();

// A file:// URL for an absolute path: each byte outside the unreserved ones and "/" as %XX.
std::string FileUrl(const std::string& path);

struct BrowserSettings {
    int minimumFontSize = 0;  // the reader's "minimum font size" preference in pixels; 0: none
    int scale = 1;            // device pixels per CSS pixel
};

class HeadlessBrowser {
  public:
    // Profiles and the browser's output go below workFolder (ending with '/').
    HeadlessBrowser(std::string workFolder, BrowserSettings settings = {});

    // The text of the page's element <pre id="result"> once the page has loaded and its
    // scripts have run, with the markup's entities read back; empty with `problem` set when
    // the browser failed or the page wrote no result.
    std::optional<std::string> pageResult(const std::string& pagePath, std::string& problem);

    // A PNG of the page's first width x height CSS pixels (times the scale), once it and
    // everything in it has loaded. False when the browser wrote none in three tries.
    bool screenshot(const std::string& pagePath, int width, int height,
                    const std::string& pngPath);

  private:
    std::string command(const std::string& arguments);

    std::string workFolder_;
    BrowserSettings settings_;
    int runs_ = 0;
};

}  // namespace vexo::testsupport
