// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping and encoding of page text and of texts written into the document head.
#include <GlobalParams.h>
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "engine/TextEncoding.h"

namespace vexo {

namespace {

std::string encode(const std::vector<Unicode>& codes, const UnicodeMap* map) {
    return escapeAndEncode(codes.data(), codes.size(), map);
}

TEST(TextEncoding, EntitiesInDrawingOrderAndUnmappableCharactersDropped) {
    enginetest::CoreSettings core("Latin1");
    const UnicodeMap* latin1 = currentTextEncodingMap();
    ASSERT_NE(latin1, nullptr);
    EXPECT_EQ(encode({'A', 'T', '&', 'T'}, latin1), "AT&amp;T");
    EXPECT_EQ(encode({'a', '<', 'b', '>', '"'}, latin1), "a&lt;b&gt;&quot;");
    EXPECT_EQ(encode({'x', 0x4E2D, 0xE9, 'y'}, latin1), "x\xE9y");
    EXPECT_EQ(currentCharsetName(), "ISO-8859-1");

    globalParams->setTextEncoding("UTF-8");
    EXPECT_EQ(encode({'x', 0x4E2D, 0xE9}, currentTextEncodingMap()), "x\xE4\xB8\xAD\xC3\xA9");
    EXPECT_EQ(currentCharsetName(), "UTF-8");
}

// The ISO-2022 maps write 7-bit byte pairs: U+305C becomes "$<" and U+3042 "$\"", and
// neither may reach the page as markup.
TEST(TextEncoding, MarkupBytesInsideEncodedCharactersAreEscaped) {
    enginetest::CoreSettings core("ISO-2022-JP");
    const UnicodeMap* jis = currentTextEncodingMap();
    ASSERT_NE(jis, nullptr);
    EXPECT_EQ(encode({0x305C, 0x3042, '<'}, jis), "$&lt;$&quot;&lt;");
    EXPECT_EQ(encode({0x3041}, jis), "$!");
}

TEST(TextEncoding, HeadTextsAreEscapedLikePageText) {
    EXPECT_EQ(escapeMarkup("A<B \"C\" & D>\xE9"), "A&lt;B &quot;C&quot; &amp; D&gt;\xE9");
}

}  // namespace

}  // namespace vexo
