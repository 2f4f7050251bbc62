// SPDX-License-Identifier: GPL-3.0-or-later
// The references between output files, loaded by a real browser (headless Chromium): for
// sources whose names hold non-ASCII letters, "#" or "%", the frameset's frames, the index
// links and every page's background image must resolve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessBrowser.h"
#include "TempDir.h"
#include "WorkerFixtures.h"

namespace vexo {

namespace {

using namespace vexo::testsupport;

// A page above the job folders that loads each frameset (its URL made by the browser's
// own encoder), then every page its index links to, and reports each page's title and
// whether all its images loaded.
std::string CheckPage(const std::vector<std::string>& titles) {
    std::string list;
    for (const std::string& title : titles) list += "\"" + title + "\",";
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="result">PENDING</pre><script>
const lines = [];
function frame(url) {
  return new Promise(resolve => {
    const f = document.createElement('iframe');
    f.onload = () => resolve(f);
    f.src = url;
    document.body.appendChild(f);
  });
}
function page(doc) {
  const images = Array.from(doc.images);
  const loaded = images.length > 0 && images.every(i => i.complete && i.naturalWidth > 0);
  return doc.title + (loaded ? ' images loaded' : ' images missing');
}
(async () => {
  for (const title of [)" +
           list + R"(]) {
    try {
      const name = encodeURIComponent(title);
      const frameset = (await frame(name + '/' + name + '.html')).contentWindow;
      lines.push(title + ' contents: ' + page(frameset.frames[1].document));
      for (const link of frameset.frames[0].document.querySelectorAll('a'))
        lines.push(title + ' link: ' + page((await frame(link.href)).contentDocument));
    } catch (e) { lines.push(title + ' error: ' + e); }
  }
  document.getElementById('result').textContent = lines.join('\n');
})();
</script></body></html>
)";
}

// The text of the check page's result element after the browser has run it.
std::string RunInBrowser(const TempDir& dir, const std::string& pagePath) {
    const std::string dump = dir.file("dom.txt");
    const std::string command =
        "timeout 300 chromium --headless --no-sandbox --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--user-data-dir='" +
        dir.file("browser-profile") +
        "' --allow-file-access-from-files --virtual-time-budget=20000 --dump-dom '" +
        FileUrl(pagePath) + "' > '" + dump + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "the browser failed";
    const std::string dom = readFile(dump);
    const std::string open = "<pre id=\"result\">";
    const std::size_t start = dom.find(open);
    if (start == std::string::npos) return "no result in: " + dom;
    return dom.substr(start + open.size(), dom.find("</pre>", start) - start - open.size());
}

TEST(BrowserReferences, ResolveForAnySourceName) {
    ASSERT_EQ(std::system("command -v chromium >/dev/null"), 0)
        << "headless Chromium (Debian package chromium) is needed; see scripts/install-deps.sh";
    const std::vector<std::string> titles = {"R\xC3\xA9sum\xC3\xA9", "a#b", "p%41q",
                                             "plain-name_1.0"};
    Scenario s;
    s.options.conversionMode = 0;  // frameset, index and page files
    s.options.imageFormat = 2;
    s.options.textEncoding = 0;  // the pages declare ISO-8859-1; the names are UTF-8
    for (const std::string& title : titles) s.addPdf(title + ".pdf", 2);
    s.run();
    ASSERT_TRUE(s.host.messages.empty()) << s.host.messages.front();

    const std::string check = s.dir.file("check.html");
    ASSERT_TRUE(writeFile(check, CheckPage(titles)));
    std::string expected;
    for (const std::string& title : titles)
        expected += title + " contents: Page 1 images loaded\n" + title +
                    " link: Page 1 images loaded\n" + title + " link: Page 2 images loaded\n";
    expected.pop_back();
    EXPECT_EQ(RunInBrowser(s.dir, check), expected);
}

}  // namespace

}  // namespace vexo
