/*
 * A cube-mapped sky is drawn behind everything as a full-screen quad. For each pixel, the shader
 * turns the screen position back into a view direction using the inverted view-projection. Apply
 * picks the technique and cube texture first, then runs the passes, and SetParams supplies the
 * matrices as the passes begin.
 */
#include "Effects/Pano.h"

#include "Core/Check.h"
#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Texture.h"

namespace Effect {

namespace {
constexpr const char* kWhere = ".\\Effects\\pano";
}

void Pano::Apply(const std::string& name) {
    // The cube texture is looked up by name in the texture manager for each call.
    Apply(GetTexMgr().Pano(name));
}

void Pano::Apply(const std::shared_ptr<Gfx::CubeTexture>& cube) {
    // The technique and texture are set before FullScreen::Apply reaches RunPasses, because Begin
    // uses the technique that is current.
    CheckResult(effect()->SetTechnique("Cubemap"), kWhere, "effect()->SetTechnique( \"Cubemap\" )");
    CheckResult(effect()->SetTexture("CubemapTex", cube), kWhere,
                "effect()->SetTexture ( \"CubemapTex\", tex() )");
    FullScreen::Apply(*this);
}

void Pano::SetParams() {
    const Gfx::Device& device = GfxLink::Device();
    Gfx::Matrix view, projection;
    CheckResult(device.GetTransform(Gfx::TransformKind::View, view), kWhere,
                "dx().device()->GetTransform( D3DTS_VIEW , &mView )");
    CheckResult(device.GetTransform(Gfx::TransformKind::Projection, projection), kWhere,
                "dx().device()->GetTransform( D3DTS_PROJECTION, &mProj )");
    Gfx::Matrix inverse;
    // A singular transform leaves the identity, as the original inversion without a
    // determinant did nothing better.
    Gfx::MatrixInverse(Gfx::MatrixMultiply(view, projection), inverse);
    // The sky turns about the vertical axis by the game's sky rotation, independently of the
    // camera.
    const Gfx::Matrix rotation = Gfx::MatrixRotationY(game().SkyRotation());
    CheckResult(effect()->SetMatrix("WorldViewProjectionInv", inverse), kWhere,
                "effect()->SetMatrix( \"WorldViewProjectionInv\", &mViewProjInv )");
    CheckResult(effect()->SetMatrix("SkyRotation", rotation), kWhere,
                "effect()->SetMatrix( \"SkyRotation\" , &mRotation )");
}

} // namespace Effect
