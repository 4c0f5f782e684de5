/*
 * Snow is drawn as SZ flake quads in one indexed draw. The vertex and index arrays are static and
 * shared by every Snow, and each constructor refills them with new random flakes. Each flake's
 * four vertices share one random position and weight and differ only in the corner coordinates, so
 * the vertex shader can expand and move each quad using Time and the view-projection that
 * SetParams supplies.
 */
#include "Effects/Snow.h"

#include "Core/Check.h"
#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Texture.h"

namespace Effect {

namespace {
constexpr const char* kWhere = ".\\Effects\\snow";
}

// The 28 bytes are four position floats followed by three normal floats, which matches the XYZW
// and NORMAL format set in SetParams.
static_assert(sizeof(Snow::Vertex) == 28);

std::array<Snow::Vertex, 4 * Snow::SZ> Snow::vtx_;
std::array<std::uint16_t, 6 * Snow::SZ> Snow::idx_;

Snow::Snow() : Base("effect/snow.fx") {
    constexpr float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (unsigned i = 0; i < SZ; ++i) {
        // The four draws per flake are read in this order; reordering them would change where
        // every flake lands.
        const float r1 = game().Rand();
        const float r2 = game().Rand();
        const float r3 = game().Rand();
        const float r4 = game().Rand();
        for (unsigned c = 0; c < 4; ++c) {
            // x and z are spread over -1 to 1 and y over 0 to 1, with r1 in w. The corner goes in
            // the normal slot, with 0 as its third value.
            vtx_[4 * i + c] = {2 * r4 - 1, r3, 2 * r2 - 1, r1, kCorners[c][0], kCorners[c][1], 0};
        }
        const auto base = static_cast<std::uint16_t>(4 * i);
        const std::uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
        for (unsigned k = 0; k < 6; ++k) {
            // Each quad is two triangles sharing the 1 to 2 edge. For flake 3, base 12 gives 12,
            // 13, 14, 13, 15, 14. Because the indices are 16 bits, 4 * SZ must stay within 65536.
            idx_[6 * i + k] = static_cast<std::uint16_t>(base + quad[k]);
        }
    }
}

void Snow::SetParams() {
    Gfx::Device& device = GfxLink::Device();
    Gfx::Matrix view, projection;
    CheckResult(device.GetTransform(Gfx::TransformKind::View, view), kWhere,
                "dx().device()->GetTransform( D3DTS_VIEW , &mView )");
    CheckResult(device.GetTransform(Gfx::TransformKind::Projection, projection), kWhere,
                "dx().device()->GetTransform( D3DTS_PROJECTION, &mProj )");
    CheckResult(effect()->SetMatrix("WorldViewProjection", Gfx::MatrixMultiply(view, projection)),
                kWhere, "effect()->SetMatrix ( \"WorldViewProjection\", &mViewProj )");
    CheckResult(effect()->SetFloat("Time", game().Time()), kWhere,
                "effect()->SetFloat ( \"Time\", game().Time() )");
    // The texture is asked from the manager each frame, with no MissingPicture to limit repeated
    // failures.
    CheckResult(effect()->SetTexture("SnowTex", GetTexMgr().Simple(kSnowPath)), kWhere,
                "effect()->SetTexture ( \"SnowTex\", GetTexMgr().Simple( snow_ ) )");
    CheckResult(device.SetFvf(Gfx::FvfXyzw | Gfx::FvfNormal), kWhere,
                "dx().device()->SetFVF ( D3DFVF_XYZW | D3DFVF_NORMAL )");
}

void Snow::Draw(unsigned) {
    // The vertex range spans all 4 * SZ vertices, and 2 * SZ triangles read all 6 * SZ indices.
    CheckResult(GfxLink::Device().DrawIndexedPrimitiveUp(Gfx::Primitive::TriangleList, 0, 4 * SZ,
                                                         SZ * 2, idx_.data(), vtx_.data(),
                                                         sizeof(Vertex)),
                kWhere,
                "dx().device()->DrawIndexedPrimitiveUP ( D3DPT_TRIANGLELIST , 0, 4 * SZ , SZ * "
                "2 , idx_, D3DFMT_INDEX16 , vtx_, sizeof( Vertex ))");
}

} // namespace Effect
