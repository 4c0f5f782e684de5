/*
 * A full-screen quad in clip space that an effect's passes draw into, so a pixel shader runs once
 * for each screen pixel. Apply sets the vertex format and then runs the given effect's passes, and
 * each pass calls Draw.
 */
#include "Effects/FullScreen.h"

#include "Core/Check.h"
#include "Game/Startup/GfxLink.h"
#include "Platform/Gfx/Device.h"

namespace Effect {

static_assert(sizeof(FullScreen::Vertex) == 20);

// The four corners, in strip order, sit at depth 1 and carry texture coordinates 0 to 1, so two
// triangles cover the screen.
FullScreen::FullScreen(const std::string& path)
    : Base(path), quad_{{{-1, -1, 1, 0, 0}, {-1, 1, 1, 0, 1}, {1, -1, 1, 1, 0}, {1, 1, 1, 1, 1}}} {}

void FullScreen::Apply(Base& effect) {
    CheckResult(GfxLink::Device().SetFvf(Gfx::FvfXyz), ".\\Effects\\fullscreen",
                "dx().device()->SetFVF ( D3DFVF_XYZ )");
    effect.RunPasses();
}

void FullScreen::Draw(unsigned) {
    CheckResult(GfxLink::Device().DrawPrimitiveUp(Gfx::Primitive::TriangleStrip, 2, quad_.data(),
                                                  sizeof(Vertex)),
                ".\\Effects\\fullscreen",
                "dx().device()->DrawPrimitiveUP ( D3DPT_TRIANGLESTRIP, 2, & quad_[0], "
                "sizeof(Vertex))");
}

} // namespace Effect
