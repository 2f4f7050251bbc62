// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF core makes a page's fonts afresh for every page it displays, and each time it
// inflates every embedded font program and ToUnicode map of the page again: on a text
// document that is a good part of both passes. Held, each such stream is inflated once per
// document object and kept in the document's cross-reference table as its plain bytes, so
// the core reads the same bytes from memory on every later page.
#pragma once

#include <Object.h>

#include <cstddef>
#include <set>

class Page;
class XRef;

namespace vexo {

class HeldFontPrograms {
  public:
    explicit HeldFontPrograms(XRef* xref) : xref_(xref) {}
    HeldFontPrograms(const HeldFontPrograms&) = delete;
    HeldFontPrograms& operator=(const HeldFontPrograms&) = delete;

    // Holds the font programs and ToUnicode maps of the page's own fonts, before it is shown.
    void holdForPage(Page& page);

    // A stream held at most this many bytes inflated; larger ones stay as they are.
    static constexpr std::size_t kMaxStreamBytes = std::size_t{16} << 20;
    // What one document object holds at most.
    static constexpr std::size_t kMaxHeldBytes = std::size_t{64} << 20;

  private:
    void holdFont(const Object& font);
    void holdStream(const Object& ref);

    XRef* const xref_;
    std::set<Ref> seen_;  // fonts and streams already looked at
    std::size_t heldBytes_ = 0;
};

}  // namespace vexo
