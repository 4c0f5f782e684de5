/*
 * Places a frame's textured quad on the flat 1024x768 screen. Load reads the top-left pixel, and
 * Layout writes the four vertex positions and the same rectangle in normalised device coordinates.
 * QuadRegion reads that rectangle back as the quad's region, and SetTexture fills in the texture
 * coordinates and the colour.
 */
#include "States/Controls/PlacementScreen.h"

#include "Game/Definition/XmlNumber.h"

#include <cstdint>

namespace State::Control {

static_assert(sizeof(ScreenVertex) == 28, "XYZRHW, a colour and one pair of UV");

void PlacementScreen::Load(const XmlDom::Element& element) {
    x_ = XmlNumber::Int(element, "x", "0");
    y_ = XmlNumber::Int(element, "y", "0");
}

void PlacementScreen::Layout(int w, int h) {
    // Sums in 64 bits: a far corner must not overflow.
    const float L = float(std::int64_t(x_)) - 0.5f;
    const float T = float(std::int64_t(y_)) - 0.5f;
    const float R = float(std::int64_t(x_) + w) - 0.5f;
    const float B = float(std::int64_t(y_) + h) - 0.5f;
    // Vertices go top-left, top-right, bottom-left, bottom-right; QuadRegion uses a different
    // corner order.
    vertices_[0].x = L;
    vertices_[0].y = T;
    vertices_[1].x = R;
    vertices_[1].y = T;
    vertices_[2].x = L;
    vertices_[2].y = B;
    vertices_[3].x = R;
    vertices_[3].y = B;
    // Example: x_ 100 gives L 99.5 and left 99.5/512 - 1, about -0.806; y is flipped, so pixel row
    // 0 lies near +1.
    rect_ = {L * (1.0f / 1024.0f) * 2.0f - 1.0f, 1.0f - T * 2.0f / 768.0f,
             R * (1.0f / 1024.0f) * 2.0f - 1.0f, 1.0f - B * 2.0f / 768.0f};
}

PlacementScreen::Region PlacementScreen::QuadRegion() const {
    const auto [left, top, right, bottom] = rect_;
    return {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
}

void PlacementScreen::SetTexture(const ImageFrame& f, std::uint32_t colour) {
    WriteTexture(f.uL, f.vT, f.uR, f.vB, colour);
}

} // namespace State::Control
