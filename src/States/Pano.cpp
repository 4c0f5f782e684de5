/*
 * Loads a panorama scene from its XML element, prepares and starts it, and draws it each frame.
 * Prepare and Start fetch the cube maps through the texture manager. A MissingPicture per named
 * map remembers a failed load until Stop calls Retry. Start binds three Lua functions to this
 * object and Stop withdraws them, so the two calls must come in pairs. Render updates the view
 * before anything is drawn, then draws the sky, sets the exposure, draws the controls and sprites,
 * and ends with the hover and info updates.
 */
#include "States/Pano.h"

#include "Core/Check.h"
#include "Core/Log.h"
#include "Effects/Effects.h"
#include "Game/Definition/XmlNumber.h"
#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Include/common/XmlSer.h"
#include "Platform/Gfx/Device.h"
#include "States/BlendStates.h"
#include "States/Controls/AreaPano.h"
#include "States/Controls/Image.h"
#include "States/ScreenServices.h"

#include <boost/algorithm/string/split.hpp>

namespace State {

namespace {

// Passed with every CheckResult call of this file, next to the text of the failing device call.
constexpr const char* kWhere = ".\\States\\Pano";

// Degrees to radians: the float nearest pi / 180.
constexpr float kDegree = 0.0174532924f;

// The Lua functions bound while the panorama runs.
constexpr const char* kLuaFunctions[] = {"pano_dist", "pano_dist_ex", "set_sound"};

// The cube maps of the panorama that are named.
std::vector<std::string> Named(const std::string& src, const std::string& back,
                               const std::string& bloom) {
    // Empty names are dropped and the order stays src, back, bloom: a panorama with only "src" and
    // "bloom" gives two names.
    std::vector<std::string> names;
    for (const std::string* name : {&src, &back, &bloom}) {
        if (!name->empty()) {
            names.push_back(*name);
        }
    }
    return names;
}

} // namespace

void Pano::Load(const XmlDom::Element& element) {
    src_ = XmlDom::RequiredAttr(element, "src");
    back_ = XmlDom::Attr(element, "back", "");
    bloom_ = XmlDom::Attr(element, "bloom", "");
    // Degrees become radians: the default 80 gives about 1.396. fovDefault_ keeps this value so
    // that Start can restore fov_ after SetFov has changed it.
    fovDefault_ = fov_ = XmlNumber::Float(element, "fov", "80") * kDegree;
    // Zones, images and mapped images share controls_, which UpdateHover tests against a direction
    // on the sphere; sprites go into sprites_, which is tested on the flat screen and checked
    // first.
    Control::CreateControls<Control::AreaPano>(element, "zone", controls_);
    Control::CreateControls<Control::ImagePano>(element, "image", controls_);
    Control::CreateControls<Control::ImageMappedPano>(element, "imagemapped", controls_);
    Control::CreateControls<Control::Image>(element, "sprite", sprites_);
    Control::CheckDefinitions(name_, controls_);
    Control::CheckDefinitions(name_, sprites_);
    std::vector<std::string> levels;
    const std::string hdr = XmlDom::Attr(element, "hdr", "0");
    // Splits at each comma: "0.2,0.5,0.8" gives three levels, which UpdateExposure places at the
    // headings 0, 2 pi / 3 and 4 pi / 3.
    boost::split(levels, hdr, [](char c) { return c == ','; });
    for (const std::string& level : levels) {
        hdr_.push_back(XmlNumber::ToFloat(level));
    }
    const XmlDom::Selection sounds = XmlDom::SelectNodes(element, "sound");
    for (int i = 0; i < sounds.Length(); ++i) {
        auto [src, sound] = PanoSound::Read(XmlDom::Item(sounds, i));
        // The map is keyed by source, so a later sound element with the same "src" replaces the
        // earlier one.
        sounds_[src] = sound;
    }
}

void Pano::LoadState(xs::IArchive& archive) {
    // Mirrors SaveState field for field; a change to one chain must be made to the other.
    archive& xs::nvp("course", course_) & xs::nvp("pitch", pitch_) &
        xs::map_nvp("control", controls_, "name", false) &
        xs::map_nvp("sound", sounds_, "name", false);
}

void Pano::SaveState(xs::OArchive& archive) {
    archive& xs::nvp("course", course_) & xs::nvp("pitch", pitch_) &
        xs::map_nvp("control", controls_, "name", false) &
        xs::map_nvp("sound", sounds_, "name", false);
}

void Pano::Prepare() {
    // Without a graphics device the cube maps are skipped, but the sounds are loaded and the
    // layout is still done.
    if (GfxLink::HasDevice()) {
        LoadSky(src_, srcMissing_);
        // back_ goes straight to the texture manager with no MissingPicture, so a failure for it
        // is neither logged nor remembered here.
        GetTexMgr().Pano(back_);
        LoadSky(bloom_, bloomMissing_);
    }
    LoadSounds();
    for (const auto& [key, control] : controls_) {
        control->Layout();
    }
    for (const auto& [key, sprite] : sprites_) {
        sprite->Layout();
    }
}

void Pano::CollectResources(std::vector<MapResource>& list, MapPart& part) {
    for (const std::string& name : Named(src_, back_, bloom_)) {
        list.push_back({name, MapResource::kPano});
    }
    // The sounds go into the part's table before the controls add their own resources.
    CollectSounds(part);
    for (const auto& [key, control] : controls_) {
        control->CollectResources(list, part);
    }
}

void Pano::Start() {
    world_ = Gfx::MatrixIdentity();
    if (GfxLink::HasDevice()) {
        Gfx::Device& device = GfxLink::Device();
        CheckResult(device.SetTransform(Gfx::TransformKind::World, world_), kWhere,
                    "dx().device()->SetTransform( D3DTS_WORLD, &world_ )");
        SetBlendStates(device, kWhere);
    }
    StartSounds();
    // Undoes any SetFov from the previous visit.
    fov_ = fovDefault_;
    // Zeroing the edge-follow speeds and centring the pointer below means the view starts without
    // drifting.
    follow_ = {};
    // Counts the start as input, so the idle sway waits its full delay from this moment.
    lastInput_ = now_;
    ScreenServices::SetPointer(0.5f, 0.5f);
    if (GfxLink::HasDevice()) {
        // TouchPano is called only for a map that loaded. LoadSky gives none for an empty name or
        // for one already known to be missing.
        if (LoadSky(src_, srcMissing_)) {
            GetTexMgr().TouchPano(src_);
        }
        GetTexMgr().TouchPano(back_);
        if (LoadSky(bloom_, bloomMissing_)) {
            GetTexMgr().TouchPano(bloom_);
        }
    }
    look_ = false;
    Control::ApplyPass(controls_, &Control::Base::StartPass);
    Control::ApplyPass(sprites_, &Control::Base::StartPass);
    lua::State& lua = game().lua_;
    // The indices follow kLuaFunctions, and Stop walks that array to unregister the same names.
    // The functions are bound to this object until then.
    lua.Register(kLuaFunctions[0], this, &Pano::PanoDist);
    lua.Register(kLuaFunctions[1], this, &Pano::PanoDistEx);
    lua.Register(kLuaFunctions[2], this, &Pano::SetSound);
    // Builds the camera and sets the sound volumes from the restored view right away, before the
    // first frame is drawn.
    UpdateView();
}

void Pano::Stop() {
    // Forgetting the press means a release on a later visit clicks nothing.
    hovered_.reset();
    pressed_.reset();
    StopSounds();
    Control::ApplyPass(controls_, &Control::Base::StopPass);
    for (const char* name : kLuaFunctions) {
        game().lua_.Unregister(name);
    }
    // The next visit tries a missing cube map once more.
    srcMissing_.Retry();
    bloomMissing_.Retry();
}

void Pano::Reset() {
    Control::ApplyPass(controls_, &Control::Base::ResetPass);
}

bool Pano::Activate() {
    Control::ApplyPass(controls_, &Control::Base::ActivatePass);
    Control::ApplyPass(sprites_, &Control::Base::ActivatePass);
    return true;
}

void Pano::Deactivate() {
    Control::ApplyPass(controls_, &Control::Base::DeactivatePass);
    Control::ApplyPass(sprites_, &Control::Base::DeactivatePass);
}

void Pano::SetView(float heading, float pitch) {
    course_ = heading;
    pitch_ = pitch;
}

void Pano::CancelPress() {
    pressed_.reset();
    // Also ends mouse-look, so mouse motion moves the pointer again instead of turning the view.
    look_ = false;
}

void Pano::Render() {
    // The camera is built first, so the sky, the controls and the hit test below all use this
    // frame's view.
    UpdateView();
    if (GfxLink::HasDevice()) {
        DrawSky();
    }
    // Runs with or without a device, since it only hands a level to the game.
    UpdateExposure();
    if (GfxLink::HasDevice()) {
        Gfx::Device& device = GfxLink::Device();
        // Blending is on only while the controls and sprites are drawn, and is switched off again
        // after them.
        CheckResult(device.SetRenderState(Gfx::RenderState::AlphaBlendEnable, 1), kWhere,
                    "dx().device()->SetRenderState( D3DRS_ALPHABLENDENABLE, TRUE )");
        Control::ApplyPass(controls_, &Control::Base::RenderPass);
        Control::ApplyPass(sprites_, &Control::Base::RenderPass);
        CheckResult(device.SetRenderState(Gfx::RenderState::AlphaBlendEnable, 0), kWhere,
                    "dx().device()->SetRenderState( D3DRS_ALPHABLENDENABLE, FALSE )");
    } else {
        // The same passes run without the blend state changes.
        Control::ApplyPass(controls_, &Control::Base::RenderPass);
        Control::ApplyPass(sprites_, &Control::Base::RenderPass);
    }
    // Hover comes after drawing, so it uses the camera that was just built.
    UpdateHover();
    UpdateInfo();
}

std::shared_ptr<Gfx::CubeTexture> Pano::LoadSky(const std::string& name, MissingPicture& missing) {
    // The loader lambda asks the texture manager. The logging lambda captures by reference and
    // names both the panorama and the map.
    return missing.Get(
        name, [](const std::string& asked) { return GetTexMgr().Pano(asked); },
        [&] { LogFormat("Panorama '%1%' has no cube map '%2%'", name_, name); });
}

void Pano::DrawSky() {
    Gfx::Device& device = GfxLink::Device();
    Effect::Bloom& bloom = effects().bloom_;
    // A bloom sky that no stage of the frame samples is not drawn at all.
    if (!bloom_.empty() && bloom.Sampled()) {
        // The current target is saved, the bloom sky is drawn into the bloom target, and the saved
        // target is put back. Without that last step the main sky and the controls would go to the
        // bloom target.
        std::shared_ptr<Gfx::Surface> saved;
        CheckResult(device.GetRenderTarget(0, saved), kWhere,
                    "dx().device()->GetRenderTarget( 0, &saved )");
        CheckResult(device.SetRenderTarget(0, bloom.TargetSurface()), kWhere,
                    "dx().device()->SetRenderTarget( 0, bloom.TargetSurface() )");
        effects().cubemap_.Apply(LoadSky(bloom_, bloomMissing_));
        bloom.drawn_ = true;
        CheckResult(device.SetRenderTarget(0, saved), kWhere,
                    "dx().device()->SetRenderTarget( 0, saved )");
    }
    // With a "back" cube map something else draws the sky: only the controls go on top.
    if (back_.empty()) {
        effects().cubemap_.Apply(LoadSky(src_, srcMissing_));
    }
}

} // namespace State
