/*
 * Reads an image's states and "pos" numbers from its definition. Turns a state and the time since
 * it was entered into a frame index, and gives the opacity and vertex colour an image draws with.
 */
#include "States/Controls/ImageState.h"

#include "Game/Definition/XmlNumber.h"

#include <algorithm>
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/format.hpp>
#include <cmath>
#include <cstdlib>

namespace State::Control {

void LoadImageStates(const XmlDom::Element& image, std::map<std::string, ImageState>& states) {
    const XmlDom::Selection children = XmlDom::SelectNodes(image, "state");
    for (int i = 0; i < children.Length(); ++i) {
        const XmlDom::Element element = XmlDom::Item(children, i);
        const std::string name =
            XmlDom::Attr(element, "name", (boost::format("state%1%") % i).str());
        // operator[] creates the state on first sight and returns the same one for a repeated
        // name, whose fields are then all overwritten.
        ImageState& state = states[name];
        state.frame = XmlNumber::RequiredUnsigned(element, "frame");
        state.length = XmlNumber::Int(element, "length", "1");
        state.delay = float(XmlNumber::Unsigned(element, "delay", "200"));
        state.loop = XmlDom::Attr(element, "loop", "no") != "no";
        state.context = XmlDom::Attr(element, "context", "do");
        state.script = XmlDom::Text(element);
    }
}

std::vector<float> ParseImagePos(const std::string& text) {
    std::vector<float> numbers;
    if (text.empty()) {
        return numbers;
    }
    std::vector<std::string> pieces;
    boost::split(pieces, text, boost::is_any_of(","), boost::token_compress_on);
    for (std::string& piece : pieces) {
        boost::trim(piece);
        numbers.push_back(XmlNumber::ToFloat(piece));
    }
    return numbers;
}

std::uint32_t FrameCount(const ImageState& state) {
    // The value goes through long long so that a length of INT32_MIN gives 2147483648 instead of
    // overflowing.
    return static_cast<std::uint32_t>(std::llabs(static_cast<long long>(state.length)));
}

std::uint32_t FrameIndex(const ImageState& state, std::uint32_t count, float elapsed) {
    if (count <= 1 || !(state.delay > 0.0f) || !(elapsed > 0.0f) || !std::isfinite(elapsed)) {
        return 0;
    }
    // Saturated before the conversion: a quotient past the range is still past the end.
    const float steps = elapsed / state.delay;
    // 4294967040 is the largest float below 2^32, so the conversion stays within range.
    std::uint32_t index = steps < 4294967040.0f ? static_cast<std::uint32_t>(steps) : 4294967295u;
    if (index > count - 1) {
        // Example: delay 200, 1100 ms elapsed and four frames give step 5, which wraps to 1 when
        // looping and is otherwise held at 3.
        index = state.loop ? index % count : count - 1;
    }
    return index;
}

float ClampOpacity(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

std::uint32_t ImageColour(float opacity) {
    const auto alpha = static_cast<std::uint32_t>(ClampOpacity(opacity) * 255.0f);
    // Example: opacity 0.5 gives alpha 127 and the colour 0x7FFFFFFF.
    return (alpha << 24) | 0xFFFFFFu;
}

} // namespace State::Control
