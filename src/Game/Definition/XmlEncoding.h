#pragma once

#include <optional>
#include <string>

// The encoding of a definition document, and its text as the definition reader (XmlDom)
// parses it: 8-bit text in the data's code page.
//  - A UTF-16 byte-order mark (FF FE or FE FF) makes the document UTF-16.
//  - Otherwise an XML declaration whose encoding is "UTF-8" (in any letter case) makes it
//    UTF-8, and so does a UTF-8 byte-order mark when no declaration names an encoding.
//  - Any other document (declared windows-1252, ISO-8859-1 or any other name, or not at all)
//    is taken to be 8-bit text already, and its bytes are kept exactly as they are.
// A UTF-8 or UTF-16 document is converted character by character, with the rule of character
// references: a character of the code page becomes its byte, any other becomes '?'.
namespace XmlEncoding {

// The document's text up to its first zero byte (zero unit in UTF-16), in the code page. None
// when it is not well formed in its encoding, with the place told to the error reports
// (XmlPlace) as for text that is not well-formed XML.
std::optional<std::string> ToCodePage(const std::string& document);

} // namespace XmlEncoding
