/*
 * Wraps the GL renderer in a Direct3D-style device that returns status codes. State setters check
 * each value and store it in the renderer's shared fixed state. Draws stream the caller's vertices
 * and go through Submit, which uses the open effect pass if there is one and the fixed pipeline
 * otherwise. The back buffer is drawn straight into the window when its size matches the drawable;
 * otherwise it lives in an offscreen target that Present scales into the window. Most calls must
 * come from the UI thread, and Present re-binds the current target after it changes framebuffer
 * bindings.
 */
#include "Platform/Gfx/Device.h"

#include "Core/Exception.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Font.h"
#include "Platform/Gfx/Gl/GlRenderer.h"
#include "Platform/Gfx/Gl/GlTexture.h"
#include "Platform/Gfx/PngFile.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Session/Session.h"
#include "Platform/Window/NativeWindow.h"

#include <SDL.h>
#include <algorithm>
#include <thread>

namespace Gfx {

namespace {

// Upper bound of one draw from user memory: far above any draw of the game.
constexpr unsigned kMaxPrimitives = 1u << 20;

// Both bounds are inclusive, so InRange(3, 3, 5) and InRange(5, 3, 5) are both true.
bool InRange(uint32_t value, uint32_t low, uint32_t high) {
    return value >= low && value <= high;
}

// Switch flags (depth, blending, lighting) accept only 0 or 1, and blend factors and cull modes
// accept their enum range. A state outside the switch yields false, so the setter rejects it and
// GetRenderState uses the same test to spot unknown states.
bool ValidRenderState(RenderState state, uint32_t value) {
    switch (state) {
    case RenderState::ZEnable:
    case RenderState::ZWriteEnable:
    case RenderState::AlphaBlendEnable:
    case RenderState::Lighting:
        return value <= 1;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        return InRange(value, BlendZero, BlendInvDestColor);
    case RenderState::CullMode:
        return InRange(value, CullNone, CullCcw);
    }
    return false;
}

// Address modes must lie between AddressWrap and AddressClamp, and filters between 0 and
// FilterLinear; unlisted states are refused.
bool ValidSamplerState(SamplerState state, uint32_t value) {
    switch (state) {
    case SamplerState::AddressU:
    case SamplerState::AddressV:
    case SamplerState::AddressW:
        return InRange(value, AddressWrap, AddressClamp);
    case SamplerState::MagFilter:
    case SamplerState::MinFilter:
    case SamplerState::MipFilter:
        return value <= FilterLinear;
    }
    return false;
}

// Only stage operations and arguments are known; an argument may be any value up to ArgTexture.
bool ValidStageState(StageState state, uint32_t value) {
    switch (state) {
    case StageState::ColorOp:
    case StageState::AlphaOp:
        return InRange(value, OpDisable, OpModulate);
    case StageState::ColorArg1:
    case StageState::ColorArg2:
    case StageState::AlphaArg1:
    case StageState::AlphaArg2:
        return value <= ArgTexture;
    }
    return false;
}

// The GL primitive and vertex count of a draw; false for an unsupported type.
bool PrimitiveShape(Primitive type, unsigned count, GLenum& mode, GLsizei& vertices) {
    // Vertex counts per type: 4 primitives need 8 vertices as a line list, 12 as a triangle list,
    // and 6 as a strip or fan. With primitiveCount capped at kMaxPrimitives, the largest count (3
    // << 20) still fits in a GLsizei.
    switch (type) {
    case Primitive::LineList:
        mode = GL_LINES;
        vertices = GLsizei(count * 2);
        return true;
    case Primitive::TriangleList:
        mode = GL_TRIANGLES;
        vertices = GLsizei(count * 3);
        return true;
    case Primitive::TriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        vertices = GLsizei(count + 2);
        return true;
    case Primitive::TriangleFan:
        mode = GL_TRIANGLE_FAN;
        vertices = GLsizei(count + 2);
        return true;
    }
    return false;
}

// A surface that can be drawn into: a render target, or the back buffer in the window.
bool IsTarget(const Surface& surface) {
    // A surface whose texture has neither a framebuffer name nor the window flag cannot be bound
    // as a target, so callers reject it.
    const Internal::TextureData& data = surface.GetTexture()->Data();
    return data.framebuffer != 0 || data.window;
}

// An unknown kind gives nullptr, which SetTransform and GetTransform turn into kErrInvalidCall.
Matrix* TransformSlot(Internal::FixedState& state, TransformKind kind) {
    switch (kind) {
    case TransformKind::World:
        return &state.world;
    case TransformKind::View:
        return &state.view;
    case TransformKind::Projection:
        return &state.projection;
    }
    return nullptr;
}

// Writes the back buffer to every file the session names for the frame being presented.
int Capture(Device& device, const Surface& backBuffer, const Session::Session& session) {
    // Presented() + 1 is the number of the frame now being shown, because Present calls
    // FramePresented only after the swap. The back buffer is read again for each named file; a
    // failed read returns its code, and a failed PNG write throws.
    for (const std::filesystem::path& file : session.CapturesOf(session.Presented() + 1)) {
        std::vector<uint32_t> argb;
        if (int r = device.ReadRenderTarget(backBuffer, argb); r != kOk) {
            return r;
        }
        SurfaceDesc desc;
        backBuffer.GetDesc(desc);
        if (!WritePng(file.string(), desc.width, desc.height, argb)) {
            throw exception("Cannot write the captured frame '" + file.string() + "'");
        }
    }
    return kOk;
}

} // namespace

// The back buffer is level 0 of the given texture and starts out as the render target;
// FollowWindow then decides whether drawing goes straight into the window.
Device::Device(std::shared_ptr<Internal::Renderer> renderer, uint32_t behaviour,
               const PresentParams& params, std::shared_ptr<Texture> backBuffer)
    : renderer_(std::move(renderer)), behaviour_(behaviour), params_(params),
      backBufferTexture_(std::move(backBuffer)) {
    backBufferTexture_->GetSurfaceLevel(0, backBuffer_);
    renderer_->SetTarget(backBuffer_);
    FollowWindow();
}

// The references held by the renderer's texture slot and by the device are dropped before the
// context is drained.
Device::~Device() {
    renderer_->state.texture.reset();
    backBuffer_.reset();
    backBufferTexture_.reset();
    renderer_->Context().Drain();
}

bool Device::OnUiThread() const {
    return renderer_->OnUiThread();
}

// Replays a simulated loss. For SimulateLoss(LostFrames, 2), successive calls return
// kErrDeviceLost, kErrDeviceLost, kErrDeviceNotReset and then kOk. The call that takes lostFrames_
// to zero sets notReset_ for the next call.
int Device::TestCooperativeLevel() {
    if (lostFrames_ > 0) {
        --lostFrames_;
        if (lostFrames_ == 0) {
            notReset_ = true;
        }
        return kErrDeviceLost;
    }
    if (notReset_) {
        notReset_ = false;
        return kErrDeviceNotReset;
    }
    return kOk;
}

// A new back buffer is made only when the size changes. If making it fails, the call returns that
// code and params_ keeps its old value.
int Device::Reset(const PresentParams& params) {
    if (!OnUiThread()) {
        return kErrInvalidCall;
    }
    if (params.backBufferWidth != params_.backBufferWidth ||
        params.backBufferHeight != params_.backBufferHeight) {
        std::shared_ptr<Texture> texture;
        if (int r =
                Internal::MakeTargetTexture(renderer_->SharedContext(), params.backBufferWidth,
                                            params.backBufferHeight, UsageRenderTarget, texture);
            r != kOk) {
            return r;
        }
        // This is checked before backBuffer_ is replaced. A caller-set render target stays bound,
        // and only a back buffer that was current is swapped for the new one.
        const bool current = renderer_->Target() == backBuffer_;
        backBufferTexture_ = texture;
        backBufferTexture_->GetSurfaceLevel(0, backBuffer_);
        if (current) {
            renderer_->SetTarget(backBuffer_);
        }
        FollowWindow();
    }
    params_ = params;
    // Without vertical-blank support (headless drivers) the swap does not wait: Present then
    // keeps to the refresh itself.
    SDL_GL_SetSwapInterval(params_.presentationInterval != 0 ? 1 : 0);
    return kOk;
}

int Device::BeginScene() {
    // Nested BeginScene calls are refused; EndScene clears inScene_.
    if (!OnUiThread() || inScene_) {
        return kErrInvalidCall;
    }
    // Each scene re-checks the window, so a drawable resized since the last frame switches between
    // direct and offscreen drawing before anything is drawn.
    renderer_->Context().Drain();
    FollowWindow();
    inScene_ = true;
    return kOk;
}

// Drawing is direct when the renderer can draw to the window and the drawable matches the back
// buffer exactly, for example 1280x720 against 1280x720. If the mode is already right, nothing
// changes.
void Device::FollowWindow() {
    Internal::TextureData& data = backBufferTexture_->Data();
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(renderer_->Context().Window(), &drawableW, &drawableH);
    const bool direct = renderer_->CanDrawToWindow() && drawableW == int(data.desc.width) &&
                        drawableH == int(data.desc.height);
    if (direct == data.window) {
        return;
    }
    // The names move between the back buffer and a texture object that releases them (into
    // the recycler) or that brought them new.
    std::shared_ptr<Texture> other;
    if (direct) {
        // The new texture object takes a copy of the old GL names so they are released with it.
        // The back buffer is then left with names 0, which bind the window's default framebuffer.
        other = std::make_shared<Texture>(std::make_unique<Internal::TextureData>(data));
        data.texture = data.framebuffer = 0;
        data.recyclable = false;
        // Opaque black to begin with, as every new target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (Internal::MakeTargetTexture(renderer_->SharedContext(), data.desc.width,
                                           data.desc.height, UsageRenderTarget, other) == kOk) {
        // The back buffer takes the new texture's names, and `other` takes the zeros (or the
        // window's names) and goes away at the end of the call.
        std::swap(data.texture, other->Data().texture);
        std::swap(data.framebuffer, other->Data().framebuffer);
        std::swap(data.recyclable, other->Data().recyclable);
    } else {
        // Without a texture the frame stays in the window, drawn at its own size.
        return;
    }
    data.window = direct;
    // The target is re-bound only when the renderer currently draws into this back buffer, because
    // its framebuffer name has just changed.
    if (renderer_->Target() && &renderer_->Target()->GetTexture()->Data() == &data) {
        renderer_->BindTarget();
    }
}

int Device::EndScene() {
    if (!OnUiThread() || !inScene_) {
        return kErrInvalidCall;
    }
    inScene_ = false;
    return kOk;
}

int Device::Clear(uint32_t argb) {
    if (!OnUiThread()) {
        return kErrInvalidCall;
    }
    // Scissor is turned off and the colour mask opened so the whole target is cleared whatever the
    // earlier draws left set.
    renderer_->BindTarget();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The ARGB value is unpacked into GL's RGBA order: 0x80FF0000 clears to (1, 0, 0, about
    // 0.502).
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                 float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return kOk;
}

int Device::Present() {
    if (!OnUiThread()) {
        return kErrInvalidCall;
    }
    Session::Session* session = Session::Session::Active();
    if (session != nullptr) {
        // Capture runs before the copy into the window, so it reads the back buffer as the frame
        // drew it.
        if (int r = Capture(*this, *backBuffer_, *session); r != kOk) {
            return r;
        }
    }
    SDL_Window* window = renderer_->Context().Window();
    // A frame drawn straight into the window needs no copy.
    if (!backBufferTexture_->Data().window) {
        CopyToWindow();
    }
    // The frame is drawn now, whatever the swap does (a headless driver's does nothing).
    glFlush();
    SDL_GL_SwapWindow(window);
    // A fixed-step session runs as fast as it can: its clock does not follow the wall.
    if (session == nullptr || !session->FixedStep()) {
        Pace();
    }
    // After the drain, BindTarget restores the current target, because CopyToWindow left other
    // framebuffers bound.
    renderer_->Context().Drain();
    renderer_->BindTarget();
    if (session != nullptr) {
        session->FramePresented();
    }
    return kOk;
}

// nextPresent_ is the time the next present is due. With interval 0 or pacing_ off it just follows
// the clock. At 60 Hz the period is 1 s / 60, about 16.67 ms.
void Device::Pace() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (params_.presentationInterval == 0 || !pacing_) {
        nextPresent_ = now;
        return;
    }
    // The refresh of the display the window is on, 60 Hz where the driver names none.
    SDL_DisplayMode mode{};
    // A negative display index (a failed lookup) falls back to display 0.
    const int display = std::max(SDL_GetWindowDisplayIndex(renderer_->Context().Window()), 0);
    const int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
    if (now < nextPresent_) {
        // The swap did not wait for the display: wait out the rest of the refresh, and keep
        // the cadence (an oversleep is not carried into the next frame).
        std::this_thread::sleep_until(nextPresent_);
        nextPresent_ += period;
    } else {
        // A swap that waited (or a slow frame) sets the cadence afresh.
        nextPresent_ = now + period;
    }
}

// Scales the offscreen back buffer into the window's frame rectangle. Black bars are cleared only
// when the frame does not cover the whole drawable.
void Device::CopyToWindow() {
    int drawableW = 0, drawableH = 0;
    SDL_Window* window = renderer_->Context().Window();
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    SurfaceDesc desc;
    backBuffer_->GetDesc(desc);
    const int w = int(desc.width), h = int(desc.height);
    // Letterbox or pillarbox: the rectangle the pointer is mapped back through.
    const Platform::Rect frame = Platform::FrameRectOf(window);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (frame.width != drawableW || frame.height != drawableH) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBufferTexture_->Data().framebuffer);
    // Framebuffer row 0 is the top of the frame; the window's row 0 is its bottom.
    const int bottom = drawableH - frame.y - frame.height;
    // The destination rows are given top-first (bottom + height, then bottom) to flip the frame
    // upright. Nearest filtering is used only when the frame is exactly the back buffer's size;
    // any scaling filters linearly.
    glBlitFramebuffer(0, 0, w, h, frame.x, bottom + frame.height, frame.x + frame.width, bottom,
                      GL_COLOR_BUFFER_BIT,
                      frame.width == w && frame.height == h ? GL_NEAREST : GL_LINEAR);
}

int Device::EvictManagedResources() {
    return kOk;
}

int Device::GetRenderTarget(unsigned index, std::shared_ptr<Surface>& out) {
    // Only target index 0 exists.
    if (index != 0) {
        return kErrInvalidCall;
    }
    out = renderer_->Target();
    return kOk;
}

int Device::SetRenderTarget(unsigned index, const std::shared_ptr<Surface>& surface) {
    // Null surfaces and surfaces that cannot be drawn into are refused, so the renderer's target
    // is always drawable.
    if (!OnUiThread() || index != 0 || !surface || !IsTarget(*surface)) {
        return kErrInvalidCall;
    }
    renderer_->SetTarget(surface);
    return kOk;
}

std::shared_ptr<Surface> Device::BackBuffer() const {
    return backBuffer_;
}

int Device::StretchRect(const Surface& source, const Surface& dest) {
    SurfaceDesc from, to;
    source.GetDesc(from);
    dest.GetDesc(to);
    // Only a same-size copy between two drawable surfaces is done; there is no scaling.
    if (!OnUiThread() || !IsTarget(source) || !IsTarget(dest) || from.width != to.width ||
        from.height != to.height) {
        return kErrInvalidCall;
    }
    const Internal::TextureData& src = source.GetTexture()->Data();
    const Internal::TextureData& dst = dest.GetTexture()->Data();
    const auto w = GLint(from.width), h = GLint(from.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    // Rows run top down in a render target and bottom up in the window.
    const bool flip = src.window != dst.window;
    glBlitFramebuffer(0, 0, w, h, 0, flip ? h : 0, w, flip ? 0 : h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Both framebuffer bindings changed, so the renderer's own target is bound again.
    renderer_->BindTarget();
    return kOk;
}

int Device::SetRenderState(RenderState state, uint32_t value) {
    // The value is checked before it is stored, so the renderer never reads an out-of-range blend
    // factor or cull mode.
    if (size_t(state) >= renderer_->state.render.size() || !ValidRenderState(state, value)) {
        return kErrInvalidCall;
    }
    renderer_->state.render[size_t(state)] = value;
    return kOk;
}

int Device::GetRenderState(RenderState state, uint32_t& value) const {
    // A state counts as known if ValidRenderState accepts 0 or 1 for it; a state the switch does
    // not list accepts neither.
    if (!ValidRenderState(state, 0) && !ValidRenderState(state, 1)) {
        return kErrInvalidCall;
    }
    value = renderer_->state.Render(state);
    return kOk;
}

int Device::SetSamplerState(unsigned stage, SamplerState state, uint32_t value) {
    // Only stage 0 exists. The validity check also keeps `state` to the listed indices before it
    // is used as one.
    if (stage != 0 || !ValidSamplerState(state, value)) {
        return kErrInvalidCall;
    }
    renderer_->state.sampler[size_t(state)] = value;
    return kOk;
}

int Device::SetTextureStageState(unsigned stage, StageState state, uint32_t value) {
    if (stage != 0 || !ValidStageState(state, value)) {
        return kErrInvalidCall;
    }
    renderer_->state.stage[size_t(state)] = value;
    return kOk;
}

int Device::SetTexture(unsigned stage, const std::shared_ptr<BaseTexture>& texture) {
    if (stage != 0 || !OnUiThread()) {
        return kErrInvalidCall;
    }
    // Prepare returning 0 is reported as kErrOutOfVideoMemory and leaves the bound texture
    // unchanged. A null texture unbinds without preparing anything.
    if (texture && texture->Data().Prepare() == 0) {
        return kErrOutOfVideoMemory;
    }
    renderer_->state.texture = texture;
    return kOk;
}

int Device::SetTransform(TransformKind kind, const Matrix& matrix) {
    Matrix* slot = TransformSlot(renderer_->state, kind);
    if (slot == nullptr) {
        return kErrInvalidCall;
    }
    *slot = matrix;
    return kOk;
}

int Device::GetTransform(TransformKind kind, Matrix& out) const {
    const Matrix* slot = TransformSlot(renderer_->state, kind);
    if (slot == nullptr) {
        return kErrInvalidCall;
    }
    out = *slot;
    return kOk;
}

int Device::SetFvf(uint32_t fvf) {
    unsigned size = 0;
    // VertexSize only validates the format here; the size is discarded, and a rejected format
    // leaves the current one in place.
    if (int r = Internal::Renderer::VertexSize(fvf, size); r != kOk) {
        return r;
    }
    renderer_->state.fvf = fvf;
    return kOk;
}

void Device::Submit(unsigned mode, int count, bool indexed) {
    // An open effect pass uploads its program, parameters and blend before the draw; otherwise the
    // renderer's fixed-function state applies.
    if (renderer_->activePass != nullptr) {
        renderer_->activePass->PrepareDraw();
        renderer_->DrawCurrent(mode, count, indexed);
    } else {
        renderer_->DrawFixed(renderer_->FixedDrawState(), mode, count, indexed);
    }
}

int Device::DrawPrimitiveUp(Primitive type, unsigned primitiveCount, const void* vertices,
                            unsigned stride) {
    GLenum mode = 0;
    GLsizei count = 0;
    // The first PrimitiveShape call with a count of 1 only checks the type, before primitiveCount
    // is trusted to size anything.
    if (!OnUiThread() || !PrimitiveShape(type, 1, mode, count) || primitiveCount > kMaxPrimitives) {
        return kErrInvalidCall;
    }
    // A zero count succeeds without touching the vertex pointer.
    if (primitiveCount == 0) {
        return kOk;
    }
    PrimitiveShape(type, primitiveCount, mode, count);
    // The byte size is vertices times stride: 10 triangles in a list with stride 24 give 30
    // vertices and 720 bytes.
    if (int r = renderer_->Stream(renderer_->state.fvf, stride, vertices, size_t(count) * stride);
        r != kOk) {
        return r;
    }
    Submit(mode, count, false);
    return kOk;
}

int Device::DrawIndexedPrimitiveUp(Primitive type, unsigned minIndex, unsigned numVertices,
                                   unsigned primitiveCount, const uint16_t* indices,
                                   const void* vertices, unsigned stride) {
    GLenum mode = 0;
    GLsizei count = 0;
    // Indices are 16-bit, so no more than 65536 vertices can be addressed.
    if (!OnUiThread() || !PrimitiveShape(type, 1, mode, count) || primitiveCount > kMaxPrimitives ||
        numVertices > 65536 || minIndex + numVertices > 65536) {
        return kErrInvalidCall;
    }
    if (primitiveCount == 0) {
        return kOk;
    }
    PrimitiveShape(type, primitiveCount, mode, count);
    // A null index pointer is accepted only when nothing is drawn.
    if (indices == nullptr) {
        return kErrInvalidCall;
    }
    // Every index must name a vertex the caller provided.
    for (GLsizei i = 0; i < count; ++i) {
        if (indices[i] < minIndex || indices[i] >= minIndex + numVertices) {
            return kErrInvalidCall;
        }
    }
    if (int r = renderer_->Stream(renderer_->state.fvf, stride, vertices,
                                  size_t(minIndex + numVertices) * stride, indices, size_t(count));
        r != kOk) {
        return r;
    }
    Submit(mode, count, true);
    return kOk;
}

namespace {

// Decodes a file that must hold `faces` faces (1: a 2-D image, 6: a cube map); DXT blocks are
// kept when the context samples them.
int DecodeFaces(const Internal::GlContext& context, const void* data, size_t size, unsigned faces,
                Image& image) {
    // DecodeImage is told whether the context keeps DXT blocks. A face count other than the one
    // requested is reported as kErrInvalidData.
    if (int r = DecodeImage(data, size, image, context.KeepsDxtBlocks()); r != kOk) {
        return r;
    }
    return image.faces == faces ? kOk : kErrInvalidData;
}

} // namespace

int Device::CreateTextureFromFileInMemory(const void* data, size_t size,
                                          std::shared_ptr<Texture>& out,
                                          const SampledRows& sampled) {
    // `out` is set only on success.
    Image image;
    const int r = DecodeFaces(renderer_->Context(), data, size, 1, image);
    if (r == kOk) {
        out = Internal::MakeFileTexture(renderer_->SharedContext(), std::move(image), sampled);
    }
    return r;
}

int Device::CreateCubeTextureFromFileInMemory(const void* data, size_t size,
                                              std::shared_ptr<CubeTexture>& out) {
    Image image;
    const int r = DecodeFaces(renderer_->Context(), data, size, 6, image);
    if (r == kOk) {
        out = Internal::MakeCubeTexture(renderer_->SharedContext(), std::move(image));
    }
    return r;
}

int Device::CreateTexture(unsigned width, unsigned height, unsigned levels, uint32_t usage,
                          Format format, Pool pool, std::shared_ptr<Texture>& out) {
    // Only single-level X8R8G8B8 textures in the default pool, used as a render target or as
    // dynamic, are made here.
    if (levels > 1 || format != Format::X8R8G8B8 || pool != Pool::Default ||
        (usage != UsageRenderTarget && usage != UsageDynamic)) {
        return kErrInvalidCall;
    }
    renderer_->Context().Drain();
    return Internal::MakeTargetTexture(renderer_->SharedContext(), width, height, usage, out);
}

int Device::CreateEffect(const void* data, size_t size, std::shared_ptr<Effect>& out,
                         std::string* errors) {
    if (!OnUiThread()) {
        return kErrInvalidCall;
    }
    return Effect::Create(renderer_, data, size, out, errors);
}

int Device::CreateSprite(std::shared_ptr<Sprite>& out) {
    if (!OnUiThread()) {
        return kErrInvalidCall;
    }
    out = std::make_shared<Sprite>(renderer_);
    return kOk;
}

int Device::CreateFont(const FontDesc& desc, std::shared_ptr<Font>& out) {
    if (!OnUiThread()) {
        return kErrInvalidCall;
    }
    return Font::Create(renderer_, desc, out);
}

void Device::SimulateLoss(Loss loss, unsigned frames) {
    // A LostFrames loss lasts at least one call even when `frames` is 0. Any other loss clears the
    // countdown, and only NotResetOnce sets notReset_.
    lostFrames_ = loss == Loss::LostFrames ? std::max(frames, 1u) : 0;
    notReset_ = loss == Loss::NotResetOnce;
}

int Device::ReadRenderTarget(const Surface& surface, std::vector<uint32_t>& argb) {
    if (!OnUiThread() || !IsTarget(surface)) {
        return kErrInvalidCall;
    }
    const Internal::TextureData& data = surface.GetTexture()->Data();
    SurfaceDesc desc;
    surface.GetDesc(desc);
    argb.assign(size_t(desc.width) * desc.height, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, data.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA with the reversed 8_8_8_8 packing places each texel in a uint32 as 0xAARRGGBB.
    glReadPixels(0, 0, GLsizei(desc.width), GLsizei(desc.height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    // The window's rows run bottom up.
    if (data.window) {
        // Swaps row pairs from the outside in: a height of 4 swaps rows 0 and 3, then 1 and 2.
        for (size_t top = 0, bottom = desc.height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(argb.begin() + ptrdiff_t(top * desc.width),
                             argb.begin() + ptrdiff_t((top + 1) * desc.width),
                             argb.begin() + ptrdiff_t(bottom * desc.width));
        }
    }
    // X8R8G8B8 targets: the stored alpha is not part of the format.
    for (uint32_t& texel : argb) {
        texel |= 0xFF000000u;
    }
    // The read-framebuffer binding changed, so the renderer's target is bound again.
    renderer_->BindTarget();
    return kOk;
}

} // namespace Gfx
