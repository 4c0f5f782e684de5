/*
 * Turns lighting off and sets source-alpha over inverse-source-alpha blending, checking each call
 * and naming `where` in a failure.
 */
#include "States/BlendStates.h"

#include "Core/Check.h"
#include "Platform/Gfx/Device.h"

namespace State {

// A pixel becomes source times alpha plus destination times one minus alpha.
void SetBlendStates(Gfx::Device& device, const char* where) {
    CheckResult(device.SetRenderState(Gfx::RenderState::Lighting, 0), where,
                "dx().device()->SetRenderState( D3DRS_LIGHTING, FALSE )");
    CheckResult(device.SetRenderState(Gfx::RenderState::SrcBlend, Gfx::BlendSrcAlpha), where,
                "dx().device()->SetRenderState( D3DRS_SRCBLEND, D3DBLEND_SRCALPHA )");
    CheckResult(device.SetRenderState(Gfx::RenderState::DestBlend, Gfx::BlendInvSrcAlpha), where,
                "dx().device()->SetRenderState( D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA )");
}

} // namespace State
