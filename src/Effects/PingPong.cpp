/*
 * Two screen-sized render targets are used in turn: pass 0 reads the source into target A, and
 * pass 1 reads A into target B. The size is read from the screen on each device reset. The targets
 * themselves are made lazily on first use, so a lost device can drop them all and nothing is built
 * before the size is known. Bloom adds a cached surface of target B, which callers can render into
 * or read.
 */
#include "Effects/PingPong.h"

#include "Core/Check.h"
#include "Game/Startup/GfxLink.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

namespace Effect {

namespace {
constexpr const char* kWhere = ".\\Effects\\blur";

void MakeTarget(unsigned width, unsigned height, std::shared_ptr<Gfx::Texture>& target,
                const char* what) {
    // The old texture is released first, so a failed creation leaves the target empty and not
    // stale.
    target.reset();
    CheckResult(GfxLink::Device().CreateTexture(width, height, 1, Gfx::UsageRenderTarget,
                                                Gfx::Format::X8R8G8B8, Gfx::Pool::Default, target),
                kWhere, what);
}
} // namespace

PingPong::PingPong(const std::string& path) : FullScreen(path) {}

void PingPong::SetSource(const std::shared_ptr<Gfx::Texture>& texture) {
    source_ = texture;
}

void PingPong::OnLostDevice() {
    // Default-pool textures must all be released before the device is reset. Width and height of 0
    // then mark the size as unknown.
    source_.reset();
    targetA_.reset();
    targetB_.reset();
    width_ = height_ = 0;
}

void PingPong::OnResetDevice() {
    targetA_.reset();
    targetB_.reset();
    std::shared_ptr<Gfx::Surface> screen;
    Gfx::Device& device = GfxLink::Device();
    // Render target 0 is the screen at this point, so its description gives the target size.
    CheckResult(device.GetRenderTarget(0, screen), kWhere,
                "dx().device()->GetRenderTarget ( 0, & surface )");
    Gfx::SurfaceDesc desc;
    CheckResult(screen->GetDesc(desc), kWhere, "surface->GetDesc ( & desc )");
    width_ = desc.width;
    height_ = desc.height;
}

void PingPong::MakeTargets() {
    // The existence of A stands for both targets, because they are always made together. A size of
    // 0 means no reset has happened since the last loss, so there is nothing to build yet.
    if (targetA_ || width_ == 0) {
        return;
    }
    MakeTarget(width_, height_, targetA_,
               "D3DXCreateTexture ( device, desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET, "
               "D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, & texA_ )");
    MakeTarget(width_, height_, targetB_,
               "D3DXCreateTexture ( device, desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET, "
               "D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, & texB_ )");
}

void PingPong::PrePass(unsigned pass) {
    // Only the first two passes redirect the input and output; later passes keep whatever target
    // pass 1 set.
    if (pass > 1) {
        return;
    }
    MakeTargets();
    const std::shared_ptr<Gfx::Texture>& input = pass == 0 ? source_ : targetA_;
    const std::shared_ptr<Gfx::Texture>& output = pass == 0 ? targetA_ : targetB_;
    CheckResult(effect()->SetTexture("ScreenTex", input), kWhere,
                "effect()->SetTexture ( \"ScreenTex\", tex )");
    std::shared_ptr<Gfx::Surface> surface;
    // A missing target is turned into an invalid-call result, so it is reported like any other
    // failure.
    CheckResult(output ? output->GetSurfaceLevel(0, surface) : Gfx::kErrInvalidCall, kWhere,
                "tex->GetSurfaceLevel ( 0, & surface )");
    CheckResult(GfxLink::Device().SetRenderTarget(0, surface), kWhere,
                "dx().device()->SetRenderTarget ( 0, surface )");
}

void Bloom::OnLostDevice() {
    PingPong::OnLostDevice();
    // The cached surface belongs to the old target B, so it must go whenever B does.
    surface_.reset();
}

void Bloom::OnResetDevice() {
    PingPong::OnResetDevice();
    surface_.reset();
}

const std::shared_ptr<Gfx::Surface>& Bloom::TargetSurface() {
    MakeTargets();
    // This stays empty while the size is unknown, and then a null surface is returned.
    if (!surface_ && TargetB()) {
        CheckResult(TargetB()->GetSurfaceLevel(0, surface_), ".\\Effects\\bloom",
                    "texB_->GetSurfaceLevel ( 0, & surface_ )");
    }
    return surface_;
}

} // namespace Effect
