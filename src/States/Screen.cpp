/*
 * Runs a flat screen: a background picture filling the display, controls laid over it, sliders
 * drawn as sprites, and a border along the edges that leads to an exit state. Start sets identity
 * transforms, so that everything is placed in device coordinates. Render draws the picture, the
 * controls and then the faders, and ends with UpdateHover, which finds the fader and the control
 * under the pointer. PrimaryDown and PrimaryUp act on what that step found. A fader is captured
 * and later released. A control that is pressed and then released while still under the pointer is
 * clicked. A press on the border calls Exit.
 */
#include "States/Screen.h"

#include "Core/Check.h"
#include "Core/Log.h"
#include "Game/Game.h"
#include "Game/Options/Opts.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Include/common/XmlSer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Math.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Gfx/Texture.h"
#include "States/BlendStates.h"
#include "States/Controls/Area.h"
#include "States/Controls/HitTest.h"
#include "States/Controls/Image.h"
#include "States/Controls/Text.h"
#include "States/ScreenServices.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>
#include <utility>

namespace State {

namespace {

// Passed with every CheckResult call of this file.
constexpr const char* kWhere = ".\\States\\Screen";

// The pointer in normalised device coordinates.
cg::point<float, 2> PointerPoint() {
    // x runs from 0 to 1 and maps onto -1 to 1, and y is flipped so that the top of the screen
    // gives 1: the pointer at (0.25, 0.25) gives (-0.5, 0.5).
    return {2.0f * ScreenServices::PointerX() - 1.0f, 1.0f - 2.0f * ScreenServices::PointerY()};
}

// Position, then one texture coordinate pair, matching FvfXyz | FvfTex1 in DrawBackground.
struct BackgroundVertex {
    float x, y, z, u, v;
};

// The picture's texture is 1024 texels square, of which the top 768 rows fill the screen, or
// is those rows alone (the texture manager keeps no more of a background); the quad sits half
// a pixel left and up so that texels meet pixels.
constexpr float kShownRows = 0.75f;
// Triangle strip order: bottom left, top left, bottom right, top right.
constexpr BackgroundVertex kBackground[4] = {
    {-1.0009765625f, -0.99869794f, 0.0f, 0.0f, kShownRows},
    {-1.0009765625f, 1.0013021f, 0.0f, 0.0f, 0.0f},
    {0.9990234375f, -0.99869794f, 0.0f, 1.0f, kShownRows},
    {0.9990234375f, 1.0013021f, 0.0f, 1.0f, 0.0f},
};

// The background quad for a texture of that height: its bottom edge at the last row shown.
std::array<BackgroundVertex, 4> BackgroundQuad(const Gfx::Texture* texture) {
    std::array<BackgroundVertex, 4> quad;
    std::copy(std::begin(kBackground), std::end(kBackground), quad.begin());
    Gfx::SurfaceDesc desc;
    // A texture whose top level is exactly kFrameHeight rows holds only the shown rows, so its
    // bottom edge maps to v = 1. A missing texture, or one whose description cannot be read, keeps
    // 0.75.
    if (texture != nullptr && texture->GetLevelDesc(0, desc) == Gfx::kOk &&
        desc.height == TexMgr::kFrameHeight) {
        quad[0].v = quad[2].v = 1.0f;
    }
    return quad;
}

} // namespace

void Screen::Load(const XmlDom::Element& element) {
    exit_ = XmlDom::Attr(element, "exit", "");
    // The pointer context shown over the border, where a press calls Exit.
    exitContext_ = XmlDom::Attr(element, "exitcontext", "back");
    background_ = XmlDom::RequiredAttr(element, "src");
    // All four kinds share controls_, whose key order UpdateHover walks backwards; faders are kept
    // apart in faders_.
    Control::CreateControls<Control::Area>(element, "zone", controls_);
    Control::CreateControls<Control::Image>(element, "image", controls_);
    Control::CreateControls<Control::ImageMapped>(element, "imagemapped", controls_);
    Control::CreateControls<Control::Text>(element, "text", controls_);
    Control::CreateControls<Control::Fader>(element, "fader", faders_);
    Control::CheckDefinitions(name_, controls_);
    Control::CheckDefinitions(name_, faders_);
}

void Screen::LoadStateXml(xs::IArchive& archive) {
    // Mirrors SaveStateXml; a change to one chain must be made to the other.
    archive& xs::map_nvp("control", controls_, "name", false) &
        xs::map_nvp("faders", faders_, "name", false);
}

void Screen::SaveStateXml(xs::OArchive& archive) {
    archive& xs::map_nvp("control", controls_, "name", false) &
        xs::map_nvp("faders", faders_, "name", false);
}

void Screen::Prepare() {
    for (const auto& [key, fader] : faders_) {
        fader->Layout();
    }
    for (const auto& [key, control] : controls_) {
        control->Layout();
    }
}

void Screen::Start() {
    if (GfxLink::HasDevice()) {
        Gfx::Device& device = GfxLink::Device();
        // Identity world, view and projection put vertices given in device coordinates, such as
        // the background quad, on the screen unchanged.
        const Gfx::Matrix identity = Gfx::MatrixIdentity();
        CheckResult(device.SetTransform(Gfx::TransformKind::World, identity), kWhere,
                    "dx().device()->SetTransform( D3DTS_WORLD, &identity )");
        CheckResult(device.SetTransform(Gfx::TransformKind::View, identity), kWhere,
                    "dx().device()->SetTransform( D3DTS_VIEW, &identity )");
        CheckResult(device.SetTransform(Gfx::TransformKind::Projection, identity), kWhere,
                    "dx().device()->SetTransform( D3DTS_PROJECTION, &identity )");
        SetBlendStates(device, kWhere);
        // Only a background that loaded is touched in the texture manager.
        if (LoadBackground()) {
            GetTexMgr().TouchBackground(background_);
        }
    }
    Control::ApplyPass(faders_, &Control::Base::StartPass);
    Control::ApplyPass(controls_, &Control::Base::StartPass);
}

void Screen::Stop() {
    // A drag must not outlive the visit either: the slider is released as the button's
    // release would, or it would follow the mouse on the next visit with no button held.
    ReleaseFader();
    Control::ApplyPass(faders_, &Control::Base::StopPass);
    Control::ApplyPass(controls_, &Control::Base::StopPass);
    // A press must not outlive the visit: a release on a later visit is no click.
    pressed_.reset();
    // The next visit tries a missing picture once more.
    backgroundMissing_.Retry();
}

void Screen::Reset() {
    Control::ApplyPass(controls_, &Control::Base::ResetPass);
    Control::ApplyPass(faders_, &Control::Base::ResetPass);
}

bool Screen::Activate() {
    Control::ApplyPass(controls_, &Control::Base::ActivatePass);
    return true;
}

void Screen::Deactivate() {
    Control::ApplyPass(controls_, &Control::Base::DeactivatePass);
}

void Screen::CollectResources(std::vector<MapResource>& list, MapPart& part) {
    // Faders are not asked for resources; only the background and the controls are.
    if (!background_.empty()) {
        list.push_back({background_, MapResource::kSimple, true});
    }
    for (const auto& [key, control] : controls_) {
        control->CollectResources(list, part);
    }
}

void Screen::CancelPress() {
    pressed_.reset();
    // Unlike ReleaseFader, this path lets the fader go through Drop.
    if (fader_ != nullptr) {
        fader_->Drop();
        fader_ = nullptr;
    }
}

void Screen::ReleaseFader() {
    // fader_ is cleared before the fader is told, and a null fader_ makes the call do nothing, so
    // a second call has no effect.
    Control::Fader* fader = std::exchange(fader_, nullptr);
    if (fader != nullptr) {
        fader->Capture(false);
    }
}

void Screen::Render() {
    if (GfxLink::HasDevice()) {
        // The background goes first so that the controls are drawn over it.
        DrawBackground();
        Gfx::Device& device = GfxLink::Device();
        CheckResult(device.SetRenderState(Gfx::RenderState::AlphaBlendEnable, 1), kWhere,
                    "dx().device()->SetRenderState( D3DRS_ALPHABLENDENABLE, TRUE )");
        Control::ApplyPass(controls_, &Control::Base::RenderPass);
        CheckResult(device.SetRenderState(Gfx::RenderState::AlphaBlendEnable, 0), kWhere,
                    "dx().device()->SetRenderState( D3DRS_ALPHABLENDENABLE, FALSE )");
        // The sliders share one sprite batch; a screen without any needs no sprite.
        if (!faders_.empty()) {
            Gfx::Sprite& sprite = GfxLink::Sprite();
            // Begin and End bracket the faders' render pass; a failure of either is reported
            // through CheckResult.
            CheckResult(sprite.Begin(Gfx::SpriteAlphaBlend), kWhere,
                        "dx().sprite()->Begin( D3DXSPRITE_ALPHABLEND )");
            Control::ApplyPass(faders_, &Control::Base::RenderPass);
            CheckResult(sprite.End(), kWhere, "dx().sprite()->End()");
        }
    } else {
        // Without a device both passes still run, in the same order as with one.
        Control::ApplyPass(controls_, &Control::Base::RenderPass);
        Control::ApplyPass(faders_, &Control::Base::RenderPass);
    }
    // Hover is found after drawing, so PrimaryDown acts on the controls as they were drawn this
    // frame.
    UpdateHover();
}

std::shared_ptr<Gfx::Texture> Screen::LoadBackground() {
    // The loader asks the texture manager for the picture. The logger names the screen and the
    // picture.
    return backgroundMissing_.Get(
        background_, [](const std::string& path) { return GetTexMgr().Background(path); },
        [this] { LogFormat("Screen '%1%' has no picture '%2%'", name_, background_); });
}

void Screen::DrawBackground() {
    Gfx::Device& device = GfxLink::Device();
    // Clamped addressing keeps linear filtering from blending texels of the opposite edge into the
    // picture's borders.
    CheckResult(device.SetSamplerState(0, Gfx::SamplerState::AddressU, Gfx::AddressClamp), kWhere,
                "dx().device()->SetSamplerState( 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP )");
    CheckResult(device.SetSamplerState(0, Gfx::SamplerState::AddressV, Gfx::AddressClamp), kWhere,
                "dx().device()->SetSamplerState( 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP )");
    CheckResult(device.SetSamplerState(0, Gfx::SamplerState::MinFilter, Gfx::FilterLinear), kWhere,
                "dx().device()->SetSamplerState( 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR )");
    CheckResult(device.SetSamplerState(0, Gfx::SamplerState::MagFilter, Gfx::FilterLinear), kWhere,
                "dx().device()->SetSamplerState( 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR )");
    const std::shared_ptr<Gfx::Texture> texture = LoadBackground();
    CheckResult(device.SetTexture(0, texture), kWhere,
                "dx().device()->SetTexture( 0, GetTexMgr().Simple( src_ ) )");
    // The colour is taken straight from the texture, ignoring vertex colour and lighting.
    CheckResult(device.SetTextureStageState(0, Gfx::StageState::ColorArg1, Gfx::ArgTexture), kWhere,
                "dx().device()->SetTextureStageState( 0, D3DTSS_COLORARG1, D3DTA_TEXTURE )");
    CheckResult(device.SetTextureStageState(0, Gfx::StageState::ColorOp, Gfx::OpSelectArg1), kWhere,
                "dx().device()->SetTextureStageState( 0, D3DTSS_COLOROP, D3DTOP_SELECTARG1 )");
    CheckResult(device.SetFvf(Gfx::FvfXyz | Gfx::FvfTex1), kWhere,
                "dx().device()->SetFVF( D3DFVF_XYZ | D3DFVF_TEX1 )");
    const std::array<BackgroundVertex, 4> quad = BackgroundQuad(texture.get());
    // Four vertices in a strip make the two triangles of the quad, read straight from the local
    // array.
    CheckResult(device.DrawPrimitiveUp(Gfx::Primitive::TriangleStrip, 2, quad.data(),
                                       sizeof(BackgroundVertex)),
                kWhere, "dx().device()->DrawPrimitiveUP( D3DPT_TRIANGLESTRIP, 2, v, sizeof(V) )");
}

// The border lies outside [-0.9, 0.9] on either axis: the pointer at screen x 0.97 gives 0.94 and
// falls in the border.
bool Screen::InBorder(float x, float y) {
    // A point on the inner square's edge counts as inside.
    return x < -0.9f || x > 0.9f || y < -0.9f || y > 0.9f;
}

void Screen::UpdateHover() {
    const cg::point<float, 2> p = PointerPoint();
    // Hover is rebuilt every frame; while a fader is dragged it stays empty.
    hovered_.reset();
    // During a drag the fader keeps its capture and hit testing is skipped, so the slider follows
    // the pointer even after the pointer leaves it.
    const bool dragging = fader_ != nullptr && fader_->Dragging();
    if (ShowInventory() && ScreenServices::InventoryUnderPointer()) {
        // The bar is under the pointer, not the knob found in an earlier frame: a press here
        // must not capture it.
        if (!dragging) {
            fader_ = nullptr;
        }
    } else {
        if (!dragging) {
            fader_ = nullptr;
            // The first fader hit wins. Finding one does not stop the control search, so both may
            // be set, and PrimaryDown then prefers the fader.
            for (const auto& [key, fader] : faders_) {
                if (fader->HitTest()) {
                    fader_ = fader.get();
                    break;
                }
            }
            // The control drawn last wins: walk the keys downwards.
            for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
                if (Control::HitTestFlat(*it->second, p)) {
                    hovered_ = it->second;
                    break;
                }
            }
        }
        // While the pointer carries an item, its context is left alone.
        if (!ScreenServices::PointerHoldsItem()) {
            // Order of precedence: the fader, then the control, then the border's exit context,
            // and an empty context over nothing.
            ScreenServices::SetPointerContext(fader_               ? fader_->GetContext()
                                              : hovered_           ? hovered_->GetContext()
                                              : InBorder(p.x, p.y) ? exitContext_
                                                                   : std::string());
        }
    }
    // The text shows only in the debug text.
    if (opts().info_) {
        std::ostringstream info;
        // now_ and lastTick_ are in milliseconds: a 20 ms frame shows 50. A frame with no elapsed
        // time shows 0 instead of dividing by zero.
        info << "FPS: " << (now_ > lastTick_ ? 1000.0f / (now_ - lastTick_) : 0.0f) << "\n"
             << "Pos " << p.x << " " << p.y;
        game().SetInfoText(info.str());
    }
}

void Screen::Input(const InputRecord* records, int count, bool keyboard) {
    // With kNoInput set the batch is not walked at all, so the pointer stays put and no button or
    // key is handled.
    if ((flags_ & kNoInput) != 0) {
        return;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    // The motion of the whole batch is summed and the pointer moves once.
    WalkBatch(records, count, keyboard, *this, [&](std::uint32_t axis, std::int32_t motion) {
        (axis == kMouseX ? dx : dy) += static_cast<float>(motion);
    });
    ScreenServices::MovePointer(dx, dy);
}

void Screen::KeyUp(std::uint32_t key) {
    // With no inventory shown, Escape does nothing on this screen.
    if (key == kKeyEscape) {
        if (ShowInventory()) {
            ScreenServices::InventoryEscape();
        }
    } else if (key == kKeyI || key == kKeyEnter) {
        if (ShowInventory()) {
            ScreenServices::InventoryToggle();
        }
    }
}

void Screen::PrimaryDown() {
    if (ShowInventory() && ScreenServices::InventoryTakesClick()) {
        return;
    }
    // Each branch returns, so one press does exactly one thing: fader before control, control
    // before border.
    if (fader_ != nullptr) {
        fader_->Capture(true);
        return;
    }
    if (hovered_) {
        // Only remembered here; whether it is a click is decided on release.
        pressed_ = hovered_;
        return;
    }
    const cg::point<float, 2> p = PointerPoint();
    // A press over nothing leaves the screen only inside the border.
    if (InBorder(p.x, p.y)) {
        Exit();
    }
}

void Screen::PrimaryUp() {
    // Any fader in fader_, whether held in a drag or only found under the pointer, is released and
    // forgotten; no control click follows.
    if (fader_ != nullptr) {
        ReleaseFader();
    } else if (hovered_ && hovered_ == pressed_) {
        // The click may move on; the press is over either way.
        const std::shared_ptr<Control::FlatControl> control = hovered_;
        pressed_.reset();
        control->Click();
        ScreenServices::InventoryDrop();
    }
    // Cleared on every release, so a release away from the pressed control just ends the press.
    pressed_.reset();
}

void Screen::Exit() {
    // The move happens first; "exit" fires on the state left, whether or not it moved.
    if (!exit_.empty() || !std::exchange(noExitLogged_, true)) {
        game().map_.SetState(exit_);
    }
    FireEvent("exit");
}

} // namespace State
