#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between the data's 8-bit text (Windows-1252: names in the definition, pack
// entry names) and UTF-8 (the names of the file system and of ZIP entries), and from the
// Unicode encodings of definition documents. They are explicit and never depend on the C
// library's locale.
namespace CodePage {

// None when the text holds a byte that the code page leaves undefined.
std::optional<std::string> ToUtf8(const std::string& text);
// None when the text is not UTF-8 or holds a character that has no byte in the code page.
std::optional<std::string> FromUtf8(const std::string& text);

// The Unicode encodings a definition document may be written in.
enum class Unicode { Utf8, Utf16LE, Utf16BE };
// Unicode text as the data's 8-bit text, for documents that are written in Unicode: each
// character becomes its byte in the code page, '?' when the code page lacks it (the rule of
// the definition's character references). None when the text is not well formed in its
// encoding.
std::optional<std::string> FromUnicode(std::string_view text, Unicode encoding);

} // namespace CodePage
