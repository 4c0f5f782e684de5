/*
 * Converts between Windows-1252 bytes and Unicode characters by table. Bytes below 0x80 and from
 * 0xA0 up stand for the character of their own number, and only 0x80 to 0x9F go through
 * kHighCharacters. ToChar and ToByte handle one unit under a Missing rule. ToUtf8 and FromUtf8
 * apply them across whole texts and give no result as soon as one unit is refused.
 */
#include "Core/CodePage.h"

#include "Core/Utf8.h"

#include <array>
#include <cstdint>

namespace CodePage {
namespace {

// The characters of the bytes 0x80 to 0x9F, 0 where the code page leaves a byte unassigned;
// every other byte is the character of its own number.
constexpr std::array<char16_t, 32> kHighCharacters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsHigh(char32_t code) {
    return code >= 0x80 && code < 0xA0;
}

} // namespace

// Example: 0x80 gives U+20AC from the table, while 0x81 has a 0 entry, so the rule decides: no
// result, U+FFFD, or U+0081 under Keep.
std::optional<char32_t> ToChar(char byte, Missing rule) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (!IsHigh(code)) {
        return code;
    }
    if (kHighCharacters[code - 0x80] != 0) {
        return kHighCharacters[code - 0x80];
    }
    switch (rule) {
    case Missing::Refuse:
        return std::nullopt;
    case Missing::Replace:
        return Utf8::kReplacement;
    case Missing::Keep:
        break;
    }
    return code;
}

// A character up to U+00FF outside 0x80 to 0x9F is its own byte. Any other character is searched
// in the 32-entry table, so U+20AC becomes 0x80. A 0 entry can never match, because code 0 has
// already returned here.
std::optional<char> ToByte(char32_t code, Missing rule) {
    if (code <= 0xFF && !IsHigh(code)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < kHighCharacters.size(); ++i) {
        if (kHighCharacters[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    // Under Keep, U+0081 gives byte 0x81, which ToChar under Keep turns back into U+0081. U+0100
    // and above fall through to '?', as under Replace.
    switch (rule) {
    case Missing::Refuse:
        return std::nullopt;
    case Missing::Replace:
        break;
    case Missing::Keep:
        if (code <= 0xFF) {
            return static_cast<char>(code);
        }
        break;
    }
    return '?';
}

std::optional<std::string> ToUtf8(std::string_view text, Missing rule) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text) {
        const std::optional<char32_t> code = ToChar(byte, rule);
        if (!code) {
            return std::nullopt;
        }
        Utf8::Append(utf8, *code);
    }
    return utf8;
}

std::optional<std::string> FromUtf8(std::string_view utf8, Missing rule) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // Malformed or incomplete UTF-8 ends the conversion with no result under every rule;
        // otherwise the position advances by the character's byte length.
        const Utf8::Read read = Utf8::Next(utf8, at);
        if (read.kind != Utf8::Read::Kind::Character) {
            return std::nullopt;
        }
        const std::optional<char> byte = ToByte(read.code, rule);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
        at += read.length;
    }
    return bytes;
}

} // namespace CodePage
