/*
 * A dynamic texture receives video frames through its top surface and is bound to the effect as
 * VideoTex. The texture is created lazily by whichever comes first, VideoSurface or SetParams, and
 * is dropped on both device loss and reset so that the next use builds it on the current device.
 */
#include "Effects/Video.h"

#include "Core/Check.h"
#include "Game/Startup/GfxLink.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

namespace Effect {

namespace {
constexpr const char* kWhere = ".\\Effects\\video";
}

void Video::OnLostDevice() {
    surface_.reset();
    texture_.reset();
}

void Video::OnResetDevice() {
    // Dropping on reset as well means no texture from before the reset is used afterwards.
    OnLostDevice();
}

const std::shared_ptr<Gfx::Surface>& Video::VideoSurface() {
    // Because surface_ and texture_ are set together in MakeTexture, checking either one tells
    // whether the texture exists.
    if (!surface_) {
        MakeTexture();
    }
    return surface_;
}

void Video::MakeTexture() {
    CheckResult(GfxLink::Device().CreateTexture(kWidth, kHeight, 1, Gfx::UsageDynamic,
                                                Gfx::Format::X8R8G8B8, Gfx::Pool::Default,
                                                texture_),
                kWhere,
                "D3DXCreateTexture ( device, 640, 480, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, "
                "D3DPOOL_DEFAULT, & tex_ )");
    // The top level is kept, because writers of video frames need a surface rather than the
    // texture.
    CheckResult(texture_->GetSurfaceLevel(0, surface_), kWhere,
                "tex_->GetSurfaceLevel ( 0, & surface_ )");
}

void Video::SetParams() {
    if (!texture_) {
        MakeTexture();
    }
    CheckResult(effect()->SetTexture("VideoTex", texture_), kWhere,
                "effect()->SetTexture ( \"VideoTex\", tex_ )");
}

} // namespace Effect
