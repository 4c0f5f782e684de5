/*
 * Reads numbers from attribute text through one template. It uses boost's try_lexical_convert,
 * which needs the whole string to be the number, plus a finiteness check for floats. The attribute
 * readers fetch the text through XmlDom, which sets the attribute as the error focus before the
 * conversion can throw. A refusal throws bad_lexical_cast when the error is kConversionError, and
 * otherwise an exception with the given text.
 */
#include "Game/Definition/XmlNumber.h"

#include "Core/Exception.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace XmlNumber {

namespace {

template <typename T>
T Convert(const std::string& text, Error error) {
    T value{};
    bool valid = boost::conversion::try_lexical_convert(text, value);
    if constexpr (std::is_floating_point_v<T>) {
        // try_lexical_convert can yield NaN or infinity, for example from "nan" or "inf", and
        // these are refused here like malformed text.
        valid = valid && std::isfinite(value);
    }
    if (valid) {
        return value;
    }
    // kConversionError is a null pointer and is compared by address, not by text.
    if (error == kConversionError) {
        throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
    }
    throw exception(error);
}

} // namespace

float ToFloat(const std::string& text, Error error) {
    return Convert<float>(text, error);
}

float RequiredFloat(const XmlDom::Element& element, const std::string& name, Error error) {
    return Convert<float>(XmlDom::RequiredAttr(element, name), error);
}

float Float(const XmlDom::Element& element, const std::string& name, const std::string& byDefault,
            Error error) {
    return Convert<float>(XmlDom::Attr(element, name, byDefault), error);
}

int RequiredInt(const XmlDom::Element& element, const std::string& name, Error error) {
    return Convert<int>(XmlDom::RequiredAttr(element, name), error);
}

int Int(const XmlDom::Element& element, const std::string& name, const std::string& byDefault,
        Error error) {
    return Convert<int>(XmlDom::Attr(element, name, byDefault), error);
}

std::uint32_t RequiredUnsigned(const XmlDom::Element& element, const std::string& name) {
    return Convert<std::uint32_t>(XmlDom::RequiredAttr(element, name), kConversionError);
}

std::uint32_t Unsigned(const XmlDom::Element& element, const std::string& name,
                       const std::string& byDefault) {
    return Convert<std::uint32_t>(XmlDom::Attr(element, name, byDefault), kConversionError);
}

} // namespace XmlNumber
