/*
 * Loads, stores and draws a text control. Load reads the text, colour, rectangle and alignment
 * from the element. SetText stores the string and logs the first line cut, Bind exposes SetText to
 * scripts as "set_text", and Render hands the text to the device font each frame. ParseColor and
 * HexDigitValue turn the "#RRGGBB" attribute into ARGB.
 */
#include "States/Controls/Text.h"

#include "Core/Check.h"
#include "Core/Log.h"
#include "Core/TextBound.h"
#include "Game/Definition/XmlNumber.h"
#include "Game/Startup/GfxLink.h"
#include "Platform/Gfx/Font.h"
#include "Script/Where.h"
#include "States/ScopedBinding.h"

#include <algorithm>
#include <utility>

namespace State::Control {

namespace {

// Corners further out than this are pulled in: nothing out there is visible, and the font's
// alignment sums (right - left - width) then cannot overflow.
constexpr std::int64_t kFarPixel = std::int64_t(1) << 24;

std::int32_t Pixel(std::int64_t value) {
    // Example: a corner at 2^30 becomes 2^24, so the font's sums of two corners and a width stay
    // well inside 32 bits.
    return std::int32_t(std::clamp(value, -kFarPixel, kFarPixel));
}

std::uint32_t AlignFlags(const std::string& word, const char* first, std::uint32_t firstFlag,
                         const char* second, std::uint32_t secondFlag) {
    // Exact words only: "Center" aligns nothing.
    return word == first ? firstFlag : word == second ? secondFlag : 0;
}

} // namespace

void Text::Load(const XmlDom::Element& element) {
    SetText(XmlDom::Attr(element, "text", ""));
    colour_ = ParseColor(XmlDom::Attr(element, "color", "#FFFFFF"));
    // Sums in 64 bits: a huge width must not overflow.
    const std::int64_t x = XmlNumber::Int(element, "x", "0");
    const std::int64_t y = XmlNumber::Int(element, "y", "0");
    const std::int64_t w = XmlNumber::Int(element, "w", "0");
    const std::int64_t h = XmlNumber::Int(element, "h", "0");
    // Right and bottom are x + w and y + h, clamped after the sum; w of 0 gives an empty
    // rectangle.
    rect_ = {Pixel(x), Pixel(y), Pixel(x + w), Pixel(y + h)};
    // ORed onto format_, which keeps its TextNoClip start value; the defaults "left" and "top" add
    // no flag.
    format_ |= AlignFlags(XmlDom::Attr(element, "alignx", "left"), "center", Gfx::TextCenter,
                          "right", Gfx::TextRight);
    format_ |= AlignFlags(XmlDom::Attr(element, "aligny", "top"), "middle", Gfx::TextVCenter,
                          "bottom", Gfx::TextBottom);
    clickable_ = false;
}

void Text::Render() {
    if (text_.empty() || !GfxLink::HasDevice()) {
        return;
    }
    // The font takes the data's 8-bit code page, not UTF-8.
    CheckResult(GfxLink::Font().DrawText(text_, -1, rect_, format_, colour_),
                ".\\States\\Controls\\Text",
                "dx().font()->DrawText( NULL, text_.c_str(), -1, &rect_, format_, color_ )");
}

void Text::SetText(const std::string& text) {
    text_ = text;
    const TextCut cut = CutLines(text_);
    // std::exchange sets the flag and yields its old value, so only the first cut text of this
    // control is logged.
    if (cut.count != 0 && !std::exchange(cutLogged_, true)) {
        const std::string place = Where::Text(Where::Current());
        // An empty place adds nothing after "Text"; otherwise it follows as " in " and the place.
        LogFormat("Text%1%: %2%", place.empty() ? place : " in " + place, cut.Note());
    }
}

void Text::Bind(ScopedBinding& scope) {
    scope.Bind("set_text", this, &Text::SetText);
}

std::uint32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return std::uint32_t(c - '0');
    }
    if (c >= 'A' && c <= 'E') {
        return std::uint32_t(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'e') {
        return std::uint32_t(c - 'a' + 10);
    }
    return 15;
}

std::uint32_t ParseColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return 0xFFFFFFFF;
    }
    const auto channel = [&text](std::size_t i) {
        return HexDigitValue(text[i]) * 16 + HexDigitValue(text[i + 1]);
    };
    // Example: "#FF8000" gives channels 255, 128 and 0, so the result is 0xFFFF8000.
    return 0xFF000000u | channel(1) << 16 | channel(3) << 8 | channel(5);
}

} // namespace State::Control
