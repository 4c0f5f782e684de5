#include "Core/CodePage.h"

#include "Core/Utf8.h"

#include <gtest/gtest.h>

namespace {

using CodePage::Missing;
constexpr Missing kRules[] = {Missing::Refuse, Missing::Replace, Missing::Keep};

// Each byte's character and each character's byte under the three rules; the code page's edge
// is 0x80 to 0x9F, where five bytes have no character and no character keeps its number.
TEST(CodePage, EachRuleDecidesOnlyWhatHasNoCounterpart) {
    const struct {
        char byte;
        std::optional<char32_t> chars[3]; // refused, replaced, kept
    } bytes[] = {
        {'A', {U'A', U'A', U'A'}},    {'\x80', {0x20AC, 0x20AC, 0x20AC}},
        {'\x81', {{}, 0xFFFD, 0x81}}, {'\x8D', {{}, 0xFFFD, 0x8D}},
        {'\x8F', {{}, 0xFFFD, 0x8F}}, {'\x90', {{}, 0xFFFD, 0x90}},
        {'\x9D', {{}, 0xFFFD, 0x9D}}, {'\x9F', {0x178, 0x178, 0x178}},
        {'\xA0', {0xA0, 0xA0, 0xA0}}, {'\xFF', {0xFF, 0xFF, 0xFF}},
    };
    const struct {
        char32_t code;
        std::optional<char> bytes[3];
    } chars[] = {
        {0x20AC, {'\x80', '\x80', '\x80'}}, {0x80, {{}, '?', '\x80'}},
        {0x81, {{}, '?', '\x81'}},          {0x9D, {{}, '?', '\x9D'}},
        {0xE9, {'\xE9', '\xE9', '\xE9'}},   {U'?', {'?', '?', '?'}},
        {0x4E2D, {{}, '?', '?'}},           {0x1F600, {{}, '?', '?'}},
    };
    for (int r = 0; r < 3; ++r) {
        for (const auto& b : bytes) {
            EXPECT_EQ(CodePage::ToChar(b.byte, kRules[r]), b.chars[r]) << r << int(b.byte);
        }
        for (const auto& c : chars) {
            EXPECT_EQ(CodePage::ToByte(c.code, kRules[r]), c.bytes[r])
                << r << std::uint32_t(c.code);
        }
    }
    // Kept, every byte comes back from its UTF-8 form.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        EXPECT_EQ(CodePage::FromUtf8(*CodePage::ToUtf8(byte, Missing::Keep), Missing::Keep), byte);
    }
}

// Text that is not strict UTF-8 is refused by the code page and replaced byte by byte in wide
// text; the valid prefix tells where it goes wrong.
TEST(CodePage, OnlyStrictUtf8IsRead) {
    const struct {
        std::string utf8;
        std::size_t valid;
        std::wstring wide;
        std::optional<std::string> bytes; // kept in the code page
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80", 13, L"caf\u00E9 \u20AC\U0001F600",
         "caf\xE9 \x80?"},
        {"\xC2\x81", 2, L"\u0081", "\x81"},
        {"a\xC0\xAF", 1, L"a\uFFFD\uFFFD", {}},           // overlong '/'
        {"a\xE0\x80\xAF", 1, L"a\uFFFD\uFFFD\uFFFD", {}}, // overlong '/', three bytes
        {"\xF0\x80\x80\xAF", 0, L"\uFFFD\uFFFD\uFFFD\uFFFD", {}},
        {"\xED\xA0\x80", 0, L"\uFFFD\uFFFD\uFFFD", {}},           // surrogate
        {"\xF4\x90\x80\x80", 0, L"\uFFFD\uFFFD\uFFFD\uFFFD", {}}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0, L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", {}},
        {"\x80z", 0, L"\uFFFDz", {}},
        {"\xE2\x41", 0, L"\uFFFDA", {}},
        {"ab\xE2\x82", 2, L"ab\uFFFD\uFFFD", {}}, // cut inside a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::ValidPrefix(c.utf8), c.valid) << c.utf8;
        EXPECT_EQ(Utf8::Decode(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(CodePage::FromUtf8(c.utf8, Missing::Keep), c.bytes) << c.utf8;
    }
}

} // namespace
