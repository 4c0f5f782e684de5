/*
 * A slider knob that moves within a travel rectangle given by "x", "top", "right" and "bottom".
 * Capture turns dragging on and off. While dragging is on, each Render clamps the pointer into the
 * rectangle, moves the knob there and fires "update" when it moved. Scripts read the knob as
 * fractions of its travel and place it through the bound functions, and the save record keeps its
 * position.
 */
#include "States/Controls/Fader.h"

#include "Core/Check.h"
#include "Core/Log.h"
#include "Game/Definition/XmlNumber.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Include/common/XmlSer.h"
#include "Platform/Gfx/Math.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Gfx/Texture.h"
#include "States/ScopedBinding.h"
#include "States/ScreenServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace State::Control {

namespace {

constexpr const char* kWhere = ".\\States\\Controls\\Fader";

// Fractions within 0.05 of an end read as that end.
float Snap(float fraction) {
    // Example: 0.97 reads as 1, 0.03 reads as 0, and 0.5 stays 0.5.
    return fraction < 0.05f ? 0.0f : fraction > 0.95f ? 1.0f : fraction;
}

// A fraction in [0, 1]; not a number counts as 0.
float ClampFraction(float fraction) {
    return std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
}

} // namespace

void Fader::Load(const XmlDom::Element& element) {
    float& left = travel_[0];
    float& top = travel_[1];
    float& right = travel_[2];
    float& bottom = travel_[3];
    left = XmlNumber::RequiredFloat(element, "x");
    top = XmlNumber::RequiredFloat(element, "top");
    // A negative or absent "bottom" or "right" gives a travel of zero length along that axis, at
    // "top" or "x".
    bottom = XmlNumber::Float(element, "bottom", "-1");
    right = XmlNumber::Float(element, "right", "-1");
    if (right < 0.0f) {
        right = left;
    }
    if (bottom < 0.0f) {
        bottom = top;
    }
    // The knob starts at the top of the right end of its travel.
    position_ = {right, top};
    tex_ = XmlDom::RequiredAttr(element, "tex");
    MeasureKnob();
}

void Fader::MeasureKnob() {
    if (!GfxLink::HasDevice()) {
        // Without a device no texture can be had: the knob has no size.
        return;
    }
    const std::shared_ptr<Gfx::Texture> texture = GetTexMgr().Simple(tex_);
    knobMissing_ = !texture;
    if (knobMissing_) {
        // The texture manager has logged the failed load; the state logs where (below).
        return;
    }
    Gfx::SurfaceDesc desc;
    CheckResult(texture->GetLevelDesc(0, desc), kWhere,
                "game().GetTexMgr().Simple ( tex_ )->GetLevelDesc ( 0, &ddsd )");
    // Half the picture's size as a fraction of the screen, in the units HitTest compares with the
    // pointer: a 64 x 32 knob gives (0.03125, 0.0208).
    half_ = {float(desc.width) / 2048.0f, float(desc.height) / 1536.0f};
}

void Fader::CheckDefinition(const std::string& state, const std::string& key) const {
    if (knobMissing_) {
        LogFormat("Fader '%1%' of state '%2%' has no knob picture '%3%'; the knob is not drawn",
                  key, state, tex_);
    }
}

void Fader::Bind(ScopedBinding& scope) {
    scope.Bind("pos", this, &Fader::PosY);
    scope.Bind("posy", this, &Fader::PosX);
    scope.Bind("set_pos", this, &Fader::SetPos);
}

void Fader::SetPos(float fx, float fy) {
    const auto [left, top, right, bottom] = travel_;
    // An fy of 0 is the bottom end and 1 is the top; for example, bottom 0.8, top 0.2 and fy 0.25
    // give y 0.65.
    position_.x = left + ClampFraction(fx) * (right - left);
    position_.y = bottom + ClampFraction(fy) * (top - bottom);
}

float Fader::PosX() {
    const float left = travel_[0], right = travel_[2];
    // A travel of zero width has no fraction, and returning 0 avoids a division by zero.
    if (std::abs(right - left) <= 0.0001f) {
        return 0.0f;
    }
    // Example: left 0.1, right 0.3 and x 0.25 give 0.75.
    return Snap((position_.x - left) / (right - left));
}

float Fader::PosY() {
    const float top = travel_[1], bottom = travel_[3];
    if (std::abs(bottom - top) <= 0.0001f) {
        return 0.0f;
    }
    return Snap(std::abs((position_.y - top) / (bottom - top)));
}

bool Fader::HitTest() const {
    const float cx = ScreenServices::PointerX();
    const float cy = ScreenServices::PointerY();
    return position_.x - half_.x <= cx && cx <= position_.x + half_.x &&
           position_.y - half_.y <= cy && cy <= position_.y + half_.y;
}

void Fader::FireUpdate() {
    // The pointer is held inside the travel rectangle, so dragging past an end leaves the knob at
    // that end.
    const cg::point<float, 2> q =
        cg::Clamp(travel_, {ScreenServices::PointerX(), ScreenServices::PointerY()});
    const bool moved = !cg::Equal(q, position_);
    position_ = q;
    if (moved) {
        FireEvent(*this, "update");
    }
}

void Fader::Capture(bool on) {
    // The flag changes before the script runs: an "acquire" script that leaves the screen
    // gets its drag released by the screen's stop, and nothing turns it on again after.
    if (std::exchange(dragging_, on) == on) {
        return;
    }
    FireEvent(*this, on ? "acquire" : "release");
    // The update is skipped when the event's script changed the drag again, so no update follows a
    // drag that has already ended.
    if (dragging_ == on) {
        FireUpdate();
    }
}

void Fader::Render() {
    if (dragging_) {
        // The knob follows the mouse every frame while the button is held.
        FireUpdate();
    }
    if (!GfxLink::HasDevice() || knobMissing_) {
        return;
    }
    // The sprite's centre is the middle of the picture in pixels, so the knob is drawn centred on
    // position_, scaled from screen fractions to a 1024 x 768 screen.
    const Gfx::Vector3 centre{half_.x * 1024.0f, half_.y * 768.0f, 1.0f};
    const Gfx::Vector3 at{position_.x * 1024.0f, position_.y * 768.0f, 1.0f};
    CheckResult(GfxLink::Sprite().Draw(GetTexMgr().Simple(tex_), nullptr, &centre, &at, 0xFFFFFFFF),
                kWhere,
                "dx().sprite()->Draw ( GetTexMgr().Simple ( tex_ ), 0, &c, &p, 0xFFFFFFFF )");
}

void Fader::LoadXml(xs::IArchive& archive) {
    // Both coordinates are read before position_ changes.
    cg::point<float, 2> position;
    archive& xs::nvp("x", position.x) & xs::nvp("y", position.y);
    position_ = position;
}

void Fader::SaveXml(xs::OArchive& archive) {
    archive& xs::nvp("x", position_.x) & xs::nvp("y", position_.y);
}

} // namespace State::Control
