/*
 * Turns a document's bytes into the text the XML reader takes. UTF-16 after a byte-order mark, and
 * UTF-8 that is declared or marked, are converted by CodePage::FromUnicode. Anything else is
 * returned as read, cut at its first zero byte. A failed conversion is reported through
 * XmlPlace::Malformed, with the byte where the UTF-8 stops when that is known, and the empty
 * result goes back to the caller.
 */
#include "Game/XmlEncoding.h"

#include "FileSystem/CodePage.h"
#include "Game/XmlPlace.h"

#include <boost/algorithm/string/predicate.hpp>
#include <locale>
#include <pugixml.hpp>
#include <string_view>

namespace XmlEncoding {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// The encoding named by the XML declaration that opens `text`; empty when none is named.
std::string DeclaredEncoding(std::string_view text) {
    // The declaration must open the text at its first byte and close with "?>"; only that much is
    // handed to pugixml, so the rest of the document is not parsed here.
    const std::size_t end = text.find("?>");
    if (!text.starts_with("<?xml") || end == std::string_view::npos) {
        return {};
    }
    pugi::xml_document declaration;
    // parse_fragment lets the declaration stand without a root element; a declaration that does
    // not parse, or is not the first node, gives empty.
    if (!declaration.load_buffer(text.data(), end + 2,
                                 pugi::parse_declaration | pugi::parse_fragment,
                                 pugi::encoding_utf8) ||
        declaration.first_child().type() != pugi::node_declaration) {
        return {};
    }
    return declaration.first_child().attribute("encoding").value();
}

// The number of bytes of the UTF-8 character whose first byte is `lead`; 0 for a byte that
// begins none.
std::size_t SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) {
        return 1;
    }
    if (byte < 0xC0) {
        return 0; // continues a character
    }
    if (byte < 0xE0) {
        return 2;
    }
    // Lead bytes from 0xF8 up begin no character.
    return byte < 0xF0 ? 3 : byte < 0xF8 ? 4 : 0;
}

// Where the first character of `text` that is not UTF-8 begins; called only on failure, the
// converter telling no place.
std::size_t FirstBadCharacter(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Walks whole characters, checking each one alone. Example: "ab\x80" passes 'a' and 'b' at
        // length 1, then 0x80 has length 0, so the result is 2.
        const std::size_t length = SequenceLength(text[at]);
        if (length == 0 ||
            !CodePage::FromUnicode(text.substr(at, length), CodePage::Unicode::Utf8)) {
            break;
        }
        at += length;
    }
    return at;
}

std::optional<std::string> FromUtf16(const std::string& document, CodePage::Unicode encoding) {
    // Skips the two-byte mark; the text then ends at the first aligned pair of zero bytes, so
    // "\xFF\xFEa\0\0\0b\0" keeps only "a\0".
    std::string_view text = std::string_view(document).substr(2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        if (text[i] == '\0' && text[i + 1] == '\0') {
            text = text.substr(0, i);
            break;
        }
    }
    std::optional<std::string> converted = CodePage::FromUnicode(text, encoding);
    if (!converted) {
        // -1: no place in the document is given.
        XmlPlace::Malformed(document, -1, "text that is not UTF-16 after a UTF-16 byte-order mark");
    }
    return converted;
}

} // namespace

std::optional<std::string> ToCodePage(const std::string& document) {
    if (document.starts_with(kUtf16LEMark)) {
        return FromUtf16(document, CodePage::Unicode::Utf16LE);
    }
    if (document.starts_with(kUtf16BEMark)) {
        return FromUtf16(document, CodePage::Unicode::Utf16BE);
    }
    // Everything from the first zero byte on is dropped.
    std::string text = document.substr(0, document.find('\0'));
    const std::size_t mark = text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    const std::string_view body = std::string_view(text).substr(mark);
    const std::string declared = DeclaredEncoding(body);
    // Converted only when the declaration names UTF-8 in any letter case, or when a UTF-8 mark
    // opens a document that names no encoding; a document naming another encoding is returned as
    // read, mark included.
    if (!boost::algorithm::iequals(declared, "UTF-8", std::locale::classic()) &&
        !(mark != 0 && declared.empty())) {
        return text;
    }
    // The body starts after the mark, so the converted text has none.
    std::optional<std::string> converted = CodePage::FromUnicode(body, CodePage::Unicode::Utf8);
    if (!converted) {
        // The place adds the mark's three bytes so that it points into the text as read.
        XmlPlace::Malformed(text, std::ptrdiff_t(mark + FirstBadCharacter(body)),
                            "bytes that are not UTF-8 in a document declared UTF-8");
    }
    return converted;
}

} // namespace XmlEncoding
