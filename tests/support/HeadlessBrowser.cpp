// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessBrowser.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

#include "TempDir.h"

namespace vexo::testsupport {

namespace {

// Scripts get this much virtual time; it passes only while the page waits for nothing.
constexpr const char* kVirtualTimeBudget = "60000";

// The search goes on behind the inserted text, so a replacement that contains from is not expanded
// again. from must not be empty: an empty one is found at every position and the loop would not
// end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

bool BrowserInstalled() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// Bytes are taken as unsigned, so those above 0x7F index the digit table correctly: a space
// becomes %20, the UTF-8 bytes C3 A9 become %C3%A9. A single quote turns into %27, which lets
// callers put the URL in single quotes in a shell command.
std::string FileUrl(const std::string& path) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    return url;
}

HeadlessBrowser::HeadlessBrowser(std::string workFolder, BrowserSettings settings)
    : workFolder_(std::move(workFolder)), settings_(settings) {}

// Prepares the profile on disk and returns the shell command without running it. arguments go in
// last and unquoted, so callers quote their paths and can append redirections.
std::string HeadlessBrowser::command(const std::string& arguments) {
    // A fresh profile each time, holding the reader's preferences.
    const std::string profile = workFolder_ + "browser-profile-" + std::to_string(++runs_);
    ::mkdir(profile.c_str(), 0700);
    ::mkdir((profile + "/Default").c_str(), 0700);
    if (settings_.minimumFontSize > 0) {
        const std::string size = std::to_string(settings_.minimumFontSize);
        writeFile(profile + "/Default/Preferences",
                  "{\"webkit\":{\"webprefs\":{\"minimum_font_size\":" + size +
                      ",\"minimum_logical_font_size\":" + size + "}}}");
    }
    // A browser that hangs is ended after 300 seconds, and timeout then gives a non-zero status,
    // which callers treat as a failed run.
    return "timeout 300 chromium --headless --no-sandbox --disable-gpu --no-first-run "
           "--disable-background-networking --disable-component-update --disable-sync "
           "--hide-scrollbars --allow-file-access-from-files --user-data-dir='" +
           profile + "' --force-device-scale-factor=" + std::to_string(settings_.scale) +
           " --virtual-time-budget=" + kVirtualTimeBudget + " " + arguments;
}

std::optional<std::string> HeadlessBrowser::pageResult(const std::string& pagePath,
                                                       std::string& problem) {
    // command() raises runs_ only afterwards, hence the + 1: the first run writes dom-1.html
    // beside browser-profile-1.
    const std::string dump = workFolder_ + "dom-" + std::to_string(runs_ + 1) + ".html";
    const std::string run =
        command("--dump-dom '" + FileUrl(pagePath) + "' > '" + dump + "' 2>/dev/null");
    if (std::system(run.c_str()) != 0) {
        problem = "the browser failed: " + run;
        return std::nullopt;
    }
    const std::string dom = readFile(dump);
    const std::string open = "<pre id=\"result\">";
    const std::size_t start = dom.find(open);
    // A missing start carries over into end, so the one check below covers both tags.
    const std::size_t end = start == std::string::npos ? start : dom.find("</pre>", start);
    if (end == std::string::npos) {
        problem = "no result in the page the browser gave: " + dom.substr(0, 2000);
        return std::nullopt;
    }
    std::string text = dom.substr(start + open.size(), end - start - open.size());
    // &amp; must come last. The markup &amp;lt; stands for the text &lt;, and reading &amp; first
    // would turn it into a bare <.
    text = replaceAll(replaceAll(replaceAll(text, "&lt;", "<"), "&gt;", ">"), "&amp;", "&");
    return text;
}

bool HeadlessBrowser::screenshot(const std::string& pagePath, int width, int height,
                                 const std::string& pngPath) {
    // Headless Chromium now and then ends without writing its screenshot, more often on a
    // loaded machine: a run that left none is tried again, each with a fresh profile.
    constexpr int kAttempts = 3;
    // Any earlier picture is deleted before each try, so a file found afterwards comes from this
    // run.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ::remove(pngPath.c_str());
        const std::string run = command(
            "--run-all-compositor-stages-before-draw --window-size=" + std::to_string(width) +
            "," + std::to_string(height) + " --screenshot='" + pngPath + "' '" +
            FileUrl(pagePath) + "' >/dev/null 2>&1");
        // The exit status alone is not enough, since a run can succeed and leave no file.
        if (std::system(run.c_str()) == 0 && fileExists(pngPath)) return true;
    }
    return false;
}

}  // namespace vexo::testsupport
