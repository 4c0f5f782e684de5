#pragma once

#include <optional>
#include <string>
#include <string_view>

// The data's 8-bit text is in the Windows-1252 code page: names in the definition, pack entry
// names, drawn text, hints and the save games' strings. This is where its bytes and Unicode
// characters meet, explicitly and never through the C library's locale.
namespace CodePage {

// What a conversion gives for a byte the code page leaves without a character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) or for a character that has no byte there (U+0080 to U+009F, and every
// character above U+00FF the code page lacks). Each caller names the rule its data needs.
enum class Missing {
    Refuse,  // no result: names that must match exactly
    Replace, // U+FFFD for a byte, '?' for a character: text that is only shown
    Keep,    // the byte or character of the same number, so stored text survives a round trip;
             // '?' for a character above U+00FF, which no byte can keep
};

std::optional<char32_t> ToChar(char byte, Missing rule);
std::optional<char> ToByte(char32_t code, Missing rule);

// The text in UTF-8; none when a byte is refused.
std::optional<std::string> ToUtf8(std::string_view text, Missing rule);
// UTF-8 text in the code page; none when it is not valid UTF-8 (under any rule) or a character
// is refused.
std::optional<std::string> FromUtf8(std::string_view utf8, Missing rule);

} // namespace CodePage
