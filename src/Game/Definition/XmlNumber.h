#pragma once

#include "Game/Definition/XmlDom.h"

#include <cstdint>
#include <string>

// Numbers in definition XML, read one way for every attribute that holds one. The whole text
// must be the number: no blanks, nothing after it. A float must also be finite: "nan", "inf"
// and values beyond float's range are refused like text that is no number, since a time, an
// angle or a volume of that kind would stall or spoil whatever uses it without a word.
//
// A refused number throws the error its reader has always given: `exception` with the
// reader's own text (kBadFloat, kBadPosition, kBadTimeout), or, for readers without one
// (kConversionError), boost::bad_lexical_cast, which start-up reports as an unspecified error.
// The attribute readers go through XmlDom, so the definition error names the attribute.
namespace XmlNumber {

using Error = const char*;
inline constexpr Error kConversionError = nullptr;
inline constexpr Error kBadFloat = "Bad float format";
inline constexpr Error kBadPosition = "Bad position format";
inline constexpr Error kBadTimeout = "Bad timeout format";

// One number of an attribute that holds several, split off by its reader.
float ToFloat(const std::string& text, Error error = kConversionError);

float RequiredFloat(const XmlDom::Element& element, const std::string& name,
                    Error error = kConversionError);
float Float(const XmlDom::Element& element, const std::string& name, const std::string& byDefault,
            Error error = kConversionError);

int RequiredInt(const XmlDom::Element& element, const std::string& name,
                Error error = kConversionError);
int Int(const XmlDom::Element& element, const std::string& name, const std::string& byDefault,
        Error error = kConversionError);

// Negative text wraps round, "-1" reading as 4294967295, as definitions have always had it.
std::uint32_t RequiredUnsigned(const XmlDom::Element& element, const std::string& name);
std::uint32_t Unsigned(const XmlDom::Element& element, const std::string& name,
                       const std::string& byDefault);

} // namespace XmlNumber
