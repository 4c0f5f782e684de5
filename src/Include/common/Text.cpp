/*
 * Converts the game's 8-bit strings to document text one byte per character, and formats and
 * parses the archive's floats and booleans. CharOf moves the control bytes XML cannot hold to
 * U+E000 plus the byte and hands every other byte to the code page. ByteOf undoes that move before
 * asking the code page, so each direction mirrors the other.
 */
#include "Include/common/Text.h"

#include "Core/CodePage.h"
#include "Core/Utf8.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <locale>
#include <sstream>
#include <typeinfo>

namespace xs::text {
namespace {

constexpr std::uint32_t kControlBase = 0xE000;

bool IsXmlControl(unsigned char byte) {
    // Tab, line feed and carriage return are the only bytes below 0x20 that XML accepts, so they
    // stay as they are: 0x01 is shifted, 0x09 is not.
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

// The character of the document that stands for a byte.
char32_t CharOf(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return IsXmlControl(code) ? kControlBase + code
                              : *CodePage::ToChar(byte, CodePage::Missing::Keep);
}

// The byte a character of the document stands for.
char ByteOf(char32_t code) {
    // Both tests are needed. U+E009 is in the range, but 9 is tab, which CharOf never shifts, so
    // that character goes to the code page instead of becoming a tab.
    if (code >= kControlBase && code < kControlBase + 0x20 &&
        IsXmlControl(static_cast<unsigned char>(code - kControlBase))) {
        return static_cast<char>(code - kControlBase);
    }
    return *CodePage::ToByte(code, CodePage::Missing::Keep);
}

} // namespace

wxString ToDocument(const std::string& text) {
    wxString document;
    // One character per byte, so the input size is the exact length.
    document.reserve(text.size());
    for (const char byte : text) {
        document.append(wxUniChar(CharOf(byte)));
    }
    return document;
}

std::string FromDocument(const wxString& text) {
    std::string bytes;
    bytes.reserve(text.length());
    for (const wxUniChar c : text) {
        bytes.push_back(ByteOf(c.GetValue()));
    }
    return bytes;
}

std::string ToUtf8(const std::string& text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text) {
        Utf8::Append(utf8, CharOf(byte));
    }
    return utf8;
}

std::string FromUtf8(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    // Each decoded character yields exactly one byte, so the reserved UTF-8 size is an upper
    // bound.
    Utf8::ForEach(utf8, [&](char32_t code) { bytes.push_back(ByteOf(code)); });
    return bytes;
}

std::string FormatFloat(float value) {
    std::ostringstream out;
    // The classic locale writes '.' as the decimal point with no digit grouping, whatever the
    // global locale is.
    out.imbue(std::locale::classic());
    // Nine significant digits are enough for any float to read back as the same value.
    out.precision(9);
    out << value;
    return out.str();
}

float ParseFloat(const std::string& text) {
    const float value = boost::lexical_cast<float>(text);
    // Rejects "nan" and "inf" with the same exception as bad text, so callers catch only one error
    // type.
    if (!std::isfinite(value)) {
        throw boost::bad_lexical_cast(typeid(std::string), typeid(float));
    }
    return value;
}

std::string FormatBool(bool value) {
    return value ? "yes" : "no";
}

bool ParseBool(const std::string& text) {
    // Empty text, "No" or "yes" all read as true.
    return text != "no";
}

} // namespace xs::text
