/*
 * Collects screen-space textured quads between Begin and End and draws them in as few calls as it
 * can. Draw turns each quad into two triangles of pre-transformed vertices and groups back-to-back
 * draws of the same texture into runs. Flush streams every queued vertex through the renderer in
 * one copy, then draws each run by its offset with the modulated screen state. The renderer's
 * spriteOpen flag is set while a batch is open and cleared by End, OnResetDevice or destruction of
 * an open sprite.
 */
#include "Platform/Gfx/Sprite.h"

#include "Platform/Gfx/Gl/GlRenderer.h"
#include "Platform/Gfx/Gl/GlTexture.h"

namespace Gfx {

Sprite::Sprite(std::shared_ptr<Internal::Renderer> renderer) : renderer_(std::move(renderer)) {}

Sprite::~Sprite() {
    if (begun_) {
        renderer_->spriteOpen = false;
    }
}

int Sprite::Begin(uint32_t flags) {
    // Only the alpha-blend flag is accepted, and a second Begin without End fails.
    if (begun_ || (flags & ~uint32_t(SpriteAlphaBlend)) != 0) {
        return kErrInvalidCall;
    }
    begun_ = true;
    flags_ = flags;
    renderer_->spriteOpen = true;
    return kOk;
}

int Sprite::Draw(const std::shared_ptr<Texture>& texture, const Rect* source, const Vector3* centre,
                 const Vector3* position, uint32_t argb) {
    if (!begun_) {
        return kErrInvalidCall;
    }
    // A null texture is accepted and draws nothing.
    if (!texture) {
        return kOk;
    }
    SurfaceDesc desc;
    texture->GetLevelDesc(0, desc);
    const Rect whole{0, 0, int32_t(desc.width), int32_t(desc.height)};
    const Rect& rc = source != nullptr ? *source : whole;
    // Missing position or centre count as zero: position (100, 50) and centre (8, 8) put the top
    // left at (92, 42) and the corner at (91.5, 41.5).
    const float left = (position ? position->x : 0.0f) - (centre ? centre->x : 0.0f);
    const float top = (position ? position->y : 0.0f) - (centre ? centre->y : 0.0f);
    // Corners on pixel edges: half a pixel before the pixel centres the positions name.
    const float x0 = left - 0.5f, y0 = top - 0.5f;
    const float x1 = x0 + float(rc.right - rc.left), y1 = y0 + float(rc.bottom - rc.top);
    // Texture coordinates are the source rectangle over level 0's size: on a 64-wide texture,
    // source left 16 and right 48 give u from 0.25 to 0.75.
    const float u0 = float(rc.left) / float(desc.width), u1 = float(rc.right) / float(desc.width);
    const float v0 = float(rc.top) / float(desc.height);
    const float v1 = float(rc.bottom) / float(desc.height);
    const Vertex tl{x0, y0, 0, 1, argb, u0, v0}, tr{x1, y0, 0, 1, argb, u1, v0};
    const Vertex bl{x0, y1, 0, 1, argb, u0, v1}, br{x1, y1, 0, 1, argb, u1, v1};
    // A new run starts only when the texture differs from the previous draw's, so alternating
    // textures cost a run per quad.
    if (runs_.empty() || runs_.back().texture != texture) {
        runs_.push_back({texture, vertices_.size(), 0});
    }
    // Two triangles sharing the diagonal from top right to bottom left.
    vertices_.insert(vertices_.end(), {tl, tr, bl, tr, br, bl});
    runs_.back().count += 6;
    return kOk;
}

int Sprite::Flush() {
    if (!begun_) {
        return kErrInvalidCall;
    }
    if (vertices_.empty()) {
        return kOk;
    }
    // Here, or when Stream fails, the queued quads stay for a later Flush.
    if (!renderer_->OnUiThread()) {
        return kErrInvalidCall;
    }
    const uint32_t fvf = FvfXyzRhw | FvfDiffuse | FvfTex1;
    if (int r = renderer_->Stream(fvf, sizeof(Vertex), vertices_.data(),
                                  vertices_.size() * sizeof(Vertex));
        r != kOk) {
        return r;
    }
    Internal::DrawState s = renderer_->ModulatedScreenState((flags_ & SpriteAlphaBlend) != 0);
    for (const Run& run : runs_) {
        // Prepare uploads waiting pixels on first use; a texture that cannot be made yields 0 and
        // its run draws untextured.
        s.texture = run.texture->Data().Prepare();
        // The stream holds every run: draw this one's vertices by their offset.
        renderer_->DrawFixedRange(s, GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    }
    vertices_.clear();
    runs_.clear();
    return kOk;
}

int Sprite::End() {
    // The sprite closes and the batch is dropped even when Flush fails; its result is still
    // returned.
    const int r = Flush();
    begun_ = false;
    renderer_->spriteOpen = false;
    vertices_.clear();
    runs_.clear();
    return r;
}

// Queued quads are dropped without being drawn.
int Sprite::OnResetDevice() {
    if (begun_) {
        renderer_->spriteOpen = false;
    }
    begun_ = false;
    vertices_.clear();
    runs_.clear();
    return kOk;
}

} // namespace Gfx
