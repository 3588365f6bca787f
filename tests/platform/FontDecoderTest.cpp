// Code page 932 through either of iconv's names for it. This file is compiled
// to Shift-JIS, so its Japanese literals are the bytes the program logs.
#include <gtest/gtest.h>

#include <wingdi.h>

#include <cstring>

#include "d3dx8/FontDecoder.h"

namespace {

struct Sequence {
    const char* bytes;
    char32_t character;
};

// Walks a text as code page 932 and lists its characters.
std::u32string Characters(d3dx8::CFontDecoder& decoder, const char* text) {
    std::u32string characters;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int left = static_cast<int>(std::strlen(text));
    while (left > 0) {
        const int length = decoder.SequenceLength(p, left);
        characters += decoder.Decode(p, length);
        p += length;
        left -= length;
    }
    return characters;
}

}  // namespace

TEST(FontDecoder, ShiftJisNameReadsTheLogsTextAsCodePage932) {
    d3dx8::CFontDecoder cp932;
    d3dx8::CFontDecoder jis;
    ASSERT_EQ(cp932.OpenShiftJis("CP932"), 0);
    ASSERT_EQ(jis.OpenShiftJis("SHIFT_JIS"), 0);
    // Every Japanese line of the log (能 ends in 0x5C, which alone is a
    // backslash), and a line with the two ASCII bytes JIS reads otherwise.
    const char* lines[] = {
        "CreateFont正常成功。\n",
        "DirectInputオブジェクト生成失敗。\n",
        "DirectInput8キーボード初期化完了。\n",
        "DirectInputキーボードデバイス作成失敗。\n",
        "DirectInputキーボードデータ形式設定失敗。\n",
        "DirectInputキーボード動作設定失敗。\n",
        "DirectInput8オブジェクト生成失敗。",
        "DirectInput8ゲームパッド初期化終了。\n",
        "DirectInput8GamePad 1\t: 能力調査失敗",
        "C:\\path~",
    };
    for (const char* line : lines) {
        const std::u32string characters = Characters(cp932, line);
        EXPECT_EQ(characters.find(U'\0'), std::u32string::npos) << line;
        EXPECT_EQ(Characters(jis, line), characters) << line;
    }
    EXPECT_EQ(Characters(jis, "能"), U"\u80FD");
}

TEST(FontDecoder, ShiftJisNameGivesCodePage932WhereTheTablesDiffer) {
    d3dx8::CFontDecoder jis;
    ASSERT_EQ(jis.OpenShiftJis("SHIFT_JIS"), 0);
    const Sequence cases[] = {
        {"\x5C", U'\\'},  // not the yen sign
        {"\x7E", U'~'},   // not the overline
        {"\x81\x5F", U'\uFF3C'}, {"\x81\x60", U'\uFF5E'}, {"\x81\x61", U'\u2225'},
        {"\x81\x7C", U'\uFF0D'}, {"\x81\x91", U'\uFFE0'}, {"\x81\x92", U'\uFFE1'},
        {"\x81\xCA", U'\uFFE2'}, {"\x81\x5B", U'\u30FC'},  // the long vowel mark, alike in both
    };
    for (const Sequence& c : cases)
        EXPECT_EQ(Characters(jis, c.bytes), std::u32string(1, c.character)) << c.bytes;
}

TEST(FontDecoder, OpensUnderWhicheverNameIconvKnows) {
    d3dx8::CFontDecoder unknown;
    EXPECT_EQ(unknown.OpenShiftJis("NO-SUCH-CODE-PAGE"), -1);
    d3dx8::CFontDecoder decoder;
    ASSERT_EQ(decoder.Open(SHIFTJIS_CHARSET), 0);
    EXPECT_EQ(decoder.OpenShiftJis("CP932"), -1);  // opened once only
    EXPECT_EQ(Characters(decoder, "\x81\x60\x5C"), U"\uFF5E\\");
}
