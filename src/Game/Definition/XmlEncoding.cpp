/*
 * Turns a definition document's bytes into 8-bit code-page text before parsing. ToCodePage first
 * looks for a UTF-16 byte-order mark. Otherwise it checks for a UTF-8 mark and reads the XML
 * declaration through a small pugixml parse of the declaration alone. UTF-16 goes through the
 * wxWidgets converter to wide characters and then CodePage::ToByte one character at a time, UTF-8
 * through CodePage::FromUtf8, and anything else is returned as its bytes. A failed conversion
 * tells XmlPlace the place and returns none.
 */
#include "Game/Definition/XmlEncoding.h"

#include "Core/CodePage.h"
#include "Core/Utf8.h"
#include "Game/Definition/XmlPlace.h"

#include <boost/algorithm/string/predicate.hpp>
#include <locale>
#include <pugixml.hpp>
#include <string_view>
#include <wx/strconv.h>

namespace XmlEncoding {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// The encoding named by the XML declaration that opens `text`; empty when none is named.
std::string DeclaredEncoding(std::string_view text) {
    // Only the first "?>" counts, and the declaration must start the text exactly. Leading
    // whitespace means no declaration.
    const std::size_t end = text.find("?>");
    if (!text.starts_with("<?xml") || end == std::string_view::npos) {
        return {};
    }
    pugi::xml_document declaration;
    // Parsing only up to "?>" keeps the rest of the document, in whatever encoding it is, out of
    // this parse.
    if (!declaration.load_buffer(text.data(), end + 2,
                                 pugi::parse_declaration | pugi::parse_fragment,
                                 pugi::encoding_utf8) ||
        declaration.first_child().type() != pugi::node_declaration) {
        return {};
    }
    return declaration.first_child().attribute("encoding").value();
}

// The UTF-16 text in the code page, each character with the rule of character references;
// none when it is not UTF-16 (the library's converter refuses an odd byte and a lone
// surrogate).
std::optional<std::string> CodePageOfUtf16(std::string_view text, const wxMBConv& conv) {
    static_assert(sizeof(wchar_t) == 4, "a wide character holds any character");
    if (text.empty()) {
        return std::string();
    }
    // Called first with no buffer to get the length, then again to fill a buffer of that size. A
    // second result of a different size is treated as failure.
    const std::size_t length = conv.ToWChar(nullptr, 0, text.data(), text.size());
    if (length == wxCONV_FAILED) {
        return std::nullopt;
    }
    std::wstring wide(length, L'\0');
    if (conv.ToWChar(wide.data(), length, text.data(), text.size()) != length) {
        return std::nullopt;
    }
    std::string bytes;
    // Each wide character yields exactly one byte, so the reservation is exact.
    bytes.reserve(length);
    for (const wchar_t c : wide) {
        bytes.push_back(*CodePage::ToByte(static_cast<char32_t>(c), CodePage::Missing::Keep));
    }
    return bytes;
}

std::optional<std::string> FromUtf16(const std::string& document, const wxMBConv& conv) {
    // The loop steps in whole units from the start, so zero bytes that straddle two units do not
    // cut. For example, units 0041 and 4200 in little-endian are 41 00 00 42 and stay whole.
    std::string_view text = std::string_view(document).substr(2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        if (text[i] == '\0' && text[i + 1] == '\0') {
            text = text.substr(0, i);
            break;
        }
    }
    std::optional<std::string> converted = CodePageOfUtf16(text, conv);
    if (!converted) {
        // A negative offset gives no line or column, since no code-page text exists to count in.
        XmlPlace::Malformed(document, -1, "text that is not UTF-16 after a UTF-16 byte-order mark");
    }
    return converted;
}

} // namespace

std::optional<std::string> ToCodePage(const std::string& document) {
    if (document.starts_with(kUtf16LEMark)) {
        return FromUtf16(document, wxMBConvUTF16LE());
    }
    if (document.starts_with(kUtf16BEMark)) {
        return FromUtf16(document, wxMBConvUTF16BE());
    }
    // find gives npos when there is no zero byte, and substr then keeps the whole string.
    std::string text = document.substr(0, document.find('\0'));
    // The mark is skipped so that a declaration right after it is still found at the start of
    // `body`.
    const std::size_t mark = text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    const std::string_view body = std::string_view(text).substr(mark);
    const std::string declared = DeclaredEncoding(body);
    // The document is converted when the declaration says UTF-8 in any case, or when a UTF-8 mark
    // comes with no named encoding. A document with no mark and no declaration, or one declared
    // "windows-1252", is returned as cut.
    if (!boost::algorithm::iequals(declared, "UTF-8", std::locale::classic()) &&
        !(mark != 0 && declared.empty())) {
        return text;
    }
    std::optional<std::string> converted = CodePage::FromUtf8(body, CodePage::Missing::Keep);
    if (!converted) {
        // The valid prefix is measured in `body`, so the mark's length is added to place the error
        // in `text`.
        XmlPlace::Malformed(text, std::ptrdiff_t(mark + Utf8::ValidPrefix(body)),
                            "bytes that are not UTF-8 in a document declared UTF-8");
    }
    return converted;
}

} // namespace XmlEncoding
