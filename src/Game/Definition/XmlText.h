#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reference decoding for the definition reader (XmlDom): turns the raw bytes of an attribute
// value or a text section into the 8-bit text handed to the game.
namespace XmlText {

enum class Kind { Attribute, ElementText };

// `raw` with every reference decoded: the five predefined entities (&amp; &lt; &gt; &quot;
// &apos;) and character references (&#65; &#x41;), each to one byte of the data's code page
// (a character up to U+00FF is the byte of its number, any other it lacks is '?'); all other
// bytes are copied unchanged. No value when `raw` is not well-formed: an '&' that starts no
// such reference, a reference to a character XML does not allow, a '<', or "]]>" in element
// text.
std::optional<std::string> Decode(std::string_view raw, Kind kind);

} // namespace XmlText
