/*
 * Decodes references in raw attribute and text bytes. Decode refuses any '<' and, in element text,
 * any "]]>". It then copies the bytes between ampersands and turns each "&...;" body into one byte
 * through Reference. Reference maps the five named entities directly and character references
 * through CharacterReference and then CodePage::ToByte.
 */
#include "Game/Definition/XmlText.h"

#include "Core/CodePage.h"

#include <cstdint>

namespace XmlText {
namespace {

// The Char production of XML 1.0.
bool IsXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The character of a character reference's body ("#65", "#x41"); none when malformed.
std::optional<std::uint32_t> CharacterReference(std::string_view body) {
    int base = 10;
    // Drops the '#', which Reference has already checked. Only a lowercase 'x' selects hex, so
    // "#X41" fails on the 'X'.
    body.remove_prefix(1);
    if (!body.empty() && body.front() == 'x') {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty()) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    for (char c : body) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        code = code * base + digit;
        // The check after each digit keeps `code` at 0x10FFFF or below before the next multiply,
        // so code * 16 + 15 cannot wrap 32 bits.
        if (code > 0x10FFFF) {
            return std::nullopt;
        }
    }
    // For example, "&#0;" and the surrogate "&#xD800;" are refused here.
    if (!IsXmlChar(code)) {
        return std::nullopt;
    }
    return code;
}

// The byte of a reference's body (the text between '&' and ';'); none when malformed.
std::optional<char> Reference(std::string_view body) {
    if (body == "amp") {
        return '&';
    }
    if (body == "lt") {
        return '<';
    }
    if (body == "gt") {
        return '>';
    }
    if (body == "quot") {
        return '"';
    }
    if (body == "apos") {
        return '\'';
    }
    if (body.empty() || body.front() != '#') {
        return std::nullopt;
    }
    const auto code = CharacterReference(body);
    if (!code) {
        return std::nullopt;
    }
    return CodePage::ToByte(*code, CodePage::Missing::Keep);
}

} // namespace

std::optional<std::string> Decode(std::string_view raw, Kind kind) {
    // The check runs on raw bytes before decoding, so a '<' produced by "&lt;" is allowed in the
    // result.
    if (raw.find('<') != std::string_view::npos ||
        (kind == Kind::ElementText && raw.find("]]>") != std::string_view::npos)) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t amp = raw.find('&', pos);
        if (amp == std::string_view::npos) {
            text.append(raw.substr(pos));
            break;
        }
        text.append(raw.substr(pos, amp - pos));
        // The body runs to the next ';', so "a&b;c" gives the body "b", which matches nothing and
        // fails the whole text.
        const std::size_t semicolon = raw.find(';', amp + 1);
        if (semicolon == std::string_view::npos) {
            return std::nullopt;
        }
        const auto byte = Reference(raw.substr(amp + 1, semicolon - amp - 1));
        if (!byte) {
            return std::nullopt;
        }
        text.push_back(*byte);
        pos = semicolon + 1;
    }
    return text;
}

} // namespace XmlText
