// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HeldFontPrograms.h"

#include <Dict.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vexo {

namespace {

using Bytes = std::vector<unsigned char>;

// A stream's inflated bytes in memory; copies of it share them.
class HeldStream : public BaseMemStream<const char> {
  public:
    HeldStream(std::shared_ptr<const Bytes> bytes, Object&& dict)
        : BaseMemStream(reinterpret_cast<const char*>(bytes->data()), 0,
                        static_cast<Goffset>(bytes->size()), std::move(dict)),
          bytes_(std::move(bytes)) {}

    BaseStream* copy() override { return new HeldStream(bytes_, dict.copy()); }

  private:
    std::shared_ptr<const Bytes> bytes_;
};

// The stream's bytes as the core reads them (up to its first short read), or nothing when
// there are more than limit.
std::shared_ptr<const Bytes> inflate(Stream& stream, std::size_t limit) {
    constexpr int kChunk = 4096;
    auto bytes = std::make_shared<Bytes>();
    stream.reset();
    for (;;) {
        const std::size_t done = bytes->size();
        bytes->resize(done + kChunk);
        const int n = stream.doGetChars(kChunk, bytes->data() + done);
        bytes->resize(done + static_cast<std::size_t>(n > 0 ? n : 0));
        if (bytes->size() > limit) {
            bytes.reset();
            break;
        }
        if (n < kChunk) break;
    }
    stream.close();
    return bytes;
}

}  // namespace

void HeldFontPrograms::holdForPage(Page& page) {
    Dict* resources = page.getResourceDict();
    if (!resources) return;
    const Object fonts = resources->lookup("Font");
    if (!fonts.isDict()) return;
    for (int i = 0; i < fonts.getDict()->getLength(); ++i) holdFont(fonts.getDict()->getValNF(i));
}

// A simple font's program is read whole each time the font is made; a composite font's only
// by the rasteriser, once, and so is left alone. Both read their own ToUnicode map.
void HeldFontPrograms::holdFont(const Object& font) {
    if (font.isRef() && !seen_.insert(font.getRef()).second) return;
    const Object dict = font.fetch(xref_);
    if (!dict.isDict()) return;
    holdStream(dict.dictLookupNF("ToUnicode"));
    if (dict.dictLookup("Subtype").isName("Type0")) return;
    const Object descriptor = dict.dictLookup("FontDescriptor");
    if (!descriptor.isDict()) return;
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"})
        holdStream(descriptor.dictLookupNF(key));
}

void HeldFontPrograms::holdStream(const Object& ref) {
    if (!ref.isRef() || !seen_.insert(ref.getRef()).second) return;
    if (heldBytes_ >= kMaxHeldBytes) return;
    Object stream = ref.fetch(xref_);
    if (!stream.isStream()) return;
    Dict* dict = stream.streamGetDict();
    // Plain streams cost nothing to read again (a held one is plain); a stream whose data
    // lies in another file is left to the core.
    if (dict->lookupNF("Filter").isNull() || !dict->lookupNF("F").isNull()) return;
    const std::shared_ptr<const Bytes> bytes =
        inflate(*stream.getStream(), std::min(kMaxStreamBytes, kMaxHeldBytes - heldBytes_));
    if (!bytes) return;
    Object plainDict(dict->copy(xref_));
    plainDict.dictRemove("Filter");
    plainDict.dictRemove("DecodeParms");
    plainDict.dictSet("Length", Object(static_cast<int>(bytes->size())));
    heldBytes_ += bytes->size();
    const Object held(static_cast<Stream*>(new HeldStream(bytes, std::move(plainDict))));
    xref_->setModifiedObject(&held, ref.getRef());
}

}  // namespace vexo
