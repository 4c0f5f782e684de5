/*
 * Emulates the game's fixed-function pipeline with one GLSL program. FixedState holds the game's
 * render, sampler and texture-stage settings with their defaults; FixedDrawState turns them into a
 * DrawState, and UseFixed loads that into uniforms, sampler, blending and culling. Callers first
 * call Stream to upload vertices and describe their layout from the FVF bits. They then call
 * DrawFixed or DrawFixedRange, which apply the state, rebind the current target and draw.
 * SetTarget records the target's size, which feeds both the viewport and gfx_TargetSize.
 */
#include "Platform/Gfx/Gl/GlRenderer.h"

#include "Platform/Gfx/Gl/GlProgram.h"
#include "Platform/Gfx/Gl/GlTexture.h"

#include <algorithm>

namespace Gfx::Internal {

namespace {

// Locations 0, 2 and 3 match BuildProgram's attribute bindings and Stream's pointers; the normal
// at location 1 is never read.
const char* const kFixedVertex = R"(#version 330 core
layout(location = 0) in vec4 gfx_Position;
layout(location = 2) in vec4 gfx_Color;
layout(location = 3) in vec2 gfx_TexCoord;
uniform vec2 gfx_TargetSize;
uniform mat4 uWorldViewProjection;
uniform bool uPretransformed;
out vec4 vColor;
out vec2 vUv;
)";

// For a 640 by 480 target, a pretransformed vertex at x 320, y 0 with rhw 1 gives w = 1 and clip
// position (0, 1): the top centre, before the half-pixel shift.
const char* const kFixedVertexMain = R"(
void main() {
    vec4 p;
    if (uPretransformed) {
        // Screen pixels with the reciprocal of w: back to clip space of the current target.
        float w = 1.0 / gfx_Position.w;
        p = vec4((2.0 * gfx_Position.x / gfx_TargetSize.x - 1.0) * w,
                 (1.0 - 2.0 * gfx_Position.y / gfx_TargetSize.y) * w, gfx_Position.z * w, w);
    } else {
        p = uWorldViewProjection * vec4(gfx_Position.xyz, 1.0);
    }
    gl_Position = gfx_D3DToGL(p);
    vColor = gfx_Color;
    vUv = gfx_TexCoord;
}
)";

// Stage 0 of the fixed-function texture blending: operations select or modulate the texture
// and the diffuse colour (CURRENT is the diffuse colour at stage 0).
const char* const kFixedFragment = R"(#version 330 core
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform ivec3 uColorOps;
uniform ivec3 uAlphaOps;
uniform bool uAlphaTest;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
vec4 Arg(int a, vec4 tex) { return a == 2 ? tex : vColor; }
vec4 Op(ivec3 s, vec4 tex) {
    if (s.x == 2) return Arg(s.y, tex);
    if (s.x == 3) return Arg(s.z, tex);
    if (s.x == 4) return Arg(s.y, tex) * Arg(s.z, tex);
    return vColor;
}
void main() {
    vec4 tex = uHasTexture ? texture(uTexture, vUv) : vec4(0.0);
    fragColor = vec4(Op(uColorOps, tex).rgb, Op(uAlphaOps, tex).a);
    if (uAlphaTest && fragColor.a <= 0.0) discard;
}
)";

// Any address mode other than mirror or clamp, including unknown values, wraps.
GLint WrapMode(uint32_t address) {
    switch (address) {
    case AddressMirror:
        return GL_MIRRORED_REPEAT;
    case AddressClamp:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// True when the operation reads the texture: a select of the texture argument, or a modulate with
// the texture on either side.
bool UsesTexture(uint32_t op, uint32_t arg1, uint32_t arg2) {
    return (op == OpSelectArg1 && arg1 == ArgTexture) ||
           (op == OpSelectArg2 && arg2 == ArgTexture) ||
           (op == OpModulate && (arg1 == ArgTexture || arg2 == ArgTexture));
}

} // namespace

// The game's initial device state: depth test off with writes on, One/Zero blend factors,
// counter-clockwise culling, lighting on, point sampling with wrap, and stage 0 modulating texture
// by current colour with texture alpha.
FixedState::FixedState() {
    render[size_t(RenderState::ZEnable)] = 0;
    render[size_t(RenderState::ZWriteEnable)] = 1;
    render[size_t(RenderState::SrcBlend)] = BlendOne;
    render[size_t(RenderState::DestBlend)] = BlendZero;
    render[size_t(RenderState::CullMode)] = CullCcw;
    render[size_t(RenderState::AlphaBlendEnable)] = 0;
    render[size_t(RenderState::Lighting)] = 1;
    sampler[size_t(SamplerState::AddressU)] = AddressWrap;
    sampler[size_t(SamplerState::AddressV)] = AddressWrap;
    sampler[size_t(SamplerState::AddressW)] = AddressWrap;
    sampler[size_t(SamplerState::MagFilter)] = FilterPoint;
    sampler[size_t(SamplerState::MinFilter)] = FilterPoint;
    sampler[size_t(SamplerState::MipFilter)] = FilterNone;
    stage[size_t(StageState::ColorOp)] = OpModulate;
    stage[size_t(StageState::ColorArg1)] = ArgTexture;
    stage[size_t(StageState::ColorArg2)] = ArgCurrent;
    stage[size_t(StageState::AlphaOp)] = OpSelectArg1;
    stage[size_t(StageState::AlphaArg1)] = ArgTexture;
    stage[size_t(StageState::AlphaArg2)] = ArgCurrent;
    world = view = projection = MatrixIdentity();
}

GLenum BlendFactor(uint32_t blend) {
    static const GLenum factors[] = {GL_ZERO,      GL_ONE,
                                     GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                     GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                     GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    // The table follows the blend enum from BlendZero to BlendInvDestColor and is indexed by blend
    // - 1, so it depends on that order; values outside the range fall back to GL_ONE.
    return blend >= BlendZero && blend <= BlendInvDestColor ? factors[blend - 1] : GL_ONE;
}

Renderer::Renderer(std::shared_ptr<GlContext> context) : context_(std::move(context)) {}

Renderer::~Renderer() {
    // Names made on a dead context died with it, and GL calls are made only on the context's
    // thread; in either case nothing is deleted here.
    if (!context_->Alive() || !context_->OnUiThread()) {
        return;
    }
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteSamplers(1, &fixedSampler_);
    glDeleteSamplers(1, &linearClamp_);
}

int Renderer::Init(std::string& log) {
    // The vertex source is header, then conversion function, then main, because main calls
    // gfx_D3DToGL and that function reads gfx_TargetSize from the header.
    program_ = BuildProgram(std::string(kFixedVertex) + kClipConversionGlsl + kFixedVertexMain,
                            kFixedFragment, log);
    if (program_ == 0) {
        return kErrNotAvailable;
    }
    uTargetSize_ = glGetUniformLocation(program_, "gfx_TargetSize");
    uWvp_ = glGetUniformLocation(program_, "uWorldViewProjection");
    uPretransformed_ = glGetUniformLocation(program_, "uPretransformed");
    uHasTexture_ = glGetUniformLocation(program_, "uHasTexture");
    uColorOps_ = glGetUniformLocation(program_, "uColorOps");
    uAlphaOps_ = glGetUniformLocation(program_, "uAlphaOps");
    uAlphaTest_ = glGetUniformLocation(program_, "uAlphaTest");
    glUseProgram(program_);
    // The sampler uniform is pointed at unit 0 once; program uniforms persist, and UseFixed always
    // binds its texture to unit 0.
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenSamplers(1, &fixedSampler_);
    glGenSamplers(1, &linearClamp_);
    // A linear, edge-clamped sampler for screen-space draws, handed out by ModulatedScreenState.
    glSamplerParameteri(linearClamp_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linearClamp_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linearClamp_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linearClamp_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The game's defaults: no sRGB conversion, no dithering, no depth buffer.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // glClipControl is core from version 4.5 (epoxy reports 45) or comes with the extension;
    // without it, BindTarget never changes the clip origin.
    clipControl_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    return kOk;
}

void Renderer::SetTarget(std::shared_ptr<Surface> target) {
    target_ = std::move(target);
    SurfaceDesc desc;
    target_->GetDesc(desc);
    targetWidth_ = desc.width;
    targetHeight_ = desc.height;
    // The size is recorded first so that BindTarget sets the new viewport.
    BindTarget();
}

void Renderer::BindTarget() {
    const TextureData* data = target_ ? &target_->GetTexture()->Data() : nullptr;
    // With no target, framebuffer 0 is bound and targetIsWindow_ is false.
    targetIsWindow_ = data != nullptr && data->window;
    glBindFramebuffer(GL_FRAMEBUFFER, data != nullptr ? data->framebuffer : 0);
    glViewport(0, 0, GLsizei(targetWidth_), GLsizei(targetHeight_));
    // The conversion flips y so that row 0 is the first row of framebuffer storage, but the window
    // counts rows from the bottom; an upper-left origin flips it back while the window is bound.
    // The call runs only when the origin has to change.
    if (clipControl_ && upperLeft_ != targetIsWindow_) {
        upperLeft_ = targetIsWindow_;
        glClipControl(upperLeft_ ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    }
}

void Renderer::Scissor(int left, int top, int right, int bottom) const {
    // Scissor boxes count rows from the bottom of the window, from the top of a target.
    const int y = targetIsWindow_ ? int(targetHeight_) - bottom : top;
    // For example, a 480-row window and rows 10 to 40 give y = 440 and height 30; negative extents
    // clamp to 0.
    glScissor(left, y, std::max(0, right - left), std::max(0, bottom - top));
}

int Renderer::VertexSize(uint32_t fvf, unsigned& size) {
    // The masked position bits must equal exactly one of FvfXyz, FvfXyzRhw or FvfXyzw, and no bits
    // beyond position, normal, diffuse and one texture set may be present.
    const uint32_t position = fvf & 0x400E;
    if ((fvf & ~uint32_t(0x400E | FvfNormal | FvfDiffuse | FvfTex1)) != 0 ||
        (position != FvfXyz && position != FvfXyzRhw && position != FvfXyzw)) {
        return kErrInvalidCall;
    }
    // FvfXyzRhw | FvfDiffuse | FvfTex1 gives 16 + 4 + 8 = 28 bytes, the size of the text vertex.
    size = position == FvfXyz ? 12 : 16;
    size += (fvf & FvfNormal) ? 12 : 0;
    size += (fvf & FvfDiffuse) ? 4 : 0;
    size += (fvf & FvfTex1) ? 8 : 0;
    return kOk;
}

int Renderer::Stream(uint32_t fvf, unsigned stride, const void* vertices, size_t vertexBytes,
                     const uint16_t* indices, size_t indexCount) {
    unsigned size = 0;
    if (int r = VertexSize(fvf, size); r != kOk) {
        return r;
    }
    // A stride smaller than the format's size would overlap vertices; larger strides are allowed
    // and skip the trailing bytes.
    if (stride < size || vertices == nullptr) {
        return kErrInvalidCall;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocating fresh storage before the copy lets GL keep the previous data for draws still in
    // flight.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), vertices);
    // Without indices the element buffer keeps its earlier contents, so an indexed draw needs its
    // indices streamed with its vertices.
    if (indices != nullptr) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto bytes = GLsizeiptr(indexCount * sizeof(uint16_t));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indices);
    }
    const uint32_t position = fvf & 0x400E;
    // Offsets follow the fixed order position, normal, diffuse, texture coordinate, and vertex
    // structures must keep that order.
    uintptr_t offset = 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, position == FvfXyz ? 3 : 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
    offset += position == FvfXyz ? 12 : 16;
    // Attributes the format lacks read constants: no normal, white diffuse, texture (0, 0).
    if (fvf & FvfNormal) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(offset));
        offset += 12;
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib3f(1, 0, 0, 0);
    }
    if (fvf & FvfDiffuse) {
        glEnableVertexAttribArray(2);
        // GL_BGRA reads the four bytes of a little-endian ARGB value as blue, green, red, alpha.
        // For example, 0xFF102030 becomes red 0x10, green 0x20, blue 0x30 and alpha 0xFF, each
        // normalised to 0..1.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                              reinterpret_cast<const void*>(offset));
        offset += 4;
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib4f(2, 1, 1, 1, 1);
    }
    if (fvf & FvfTex1) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(3);
        glVertexAttrib2f(3, 0, 0);
    }
    return kOk;
}

void Renderer::ApplyBlend(bool enable, uint32_t src, uint32_t dest) {
    if (enable) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(BlendFactor(src), BlendFactor(dest));
    } else {
        glDisable(GL_BLEND);
    }
}

void Renderer::DrawCurrent(GLenum mode, GLsizei count, bool indexed, GLint first) {
    // The target is rebound on every draw, so framebuffer, viewport and clip origin match the
    // current target even if other code bound something else.
    BindTarget();
    if (indexed) {
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(mode, first, count);
    }
}

void Renderer::DrawFixed(const DrawState& s, GLenum mode, GLsizei count, bool indexed) {
    UseFixed(s);
    DrawCurrent(mode, count, indexed);
    // Culling is switched off after each draw so that other draws do not inherit it.
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawFixedRange(const DrawState& s, GLenum mode, GLint first, GLsizei count) {
    UseFixed(s);
    DrawCurrent(mode, count, false, first);
    glDisable(GL_CULL_FACE);
}

void Renderer::UseFixed(const DrawState& s) {
    glUseProgram(program_);
    // Uniforms are reloaded on every draw because all fixed draws share this one program.
    glUniform2f(uTargetSize_, float(targetWidth_), float(targetHeight_));
    glUniformMatrix4fv(uWvp_, 1, GL_FALSE, &s.worldViewProjection.m[0][0]);
    glUniform1i(uPretransformed_, s.pretransformed ? 1 : 0);
    glUniform1i(uHasTexture_, s.texture != 0 ? 1 : 0);
    // The shader compares these with the literal codes 2, 3 and 4 (select first, select second,
    // modulate) and with 2 for the texture argument, so the enum values passed here must match
    // those codes. Any other operation or argument yields the diffuse colour.
    glUniform3i(uColorOps_, GLint(s.colorOp), GLint(s.colorArg1), GLint(s.colorArg2));
    glUniform3i(uAlphaOps_, GLint(s.alphaOp), GLint(s.alphaArg1), GLint(s.alphaArg2));
    glUniform1i(uAlphaTest_, s.alphaTest ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    // A bound sampler object overrides the texture's own filter and wrap settings on unit 0.
    glBindSampler(0, s.sampler);
    ApplyBlend(s.blend, s.srcBlend, s.destBlend);
    if (s.cull == CullNone) {
        glDisable(GL_CULL_FACE);
    } else {
        // The y flip into framebuffer rows keeps coordinates, so the game's clockwise front
        // faces are counter-clockwise ones here.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // CullCcw removes back faces; any other culling value removes front faces.
        glCullFace(s.cull == CullCcw ? GL_BACK : GL_FRONT);
    }
}

// A single sampler object is rewritten from the current state on each call, so it always holds the
// settings of the latest FixedDrawState; AddressW is not applied.
GLuint Renderer::FixedSampler() {
    const auto filter = [](uint32_t f) { return f == FilterLinear ? GL_LINEAR : GL_NEAREST; };
    // No mip filter: only level 0 is sampled, as the game's draws expect.
    glSamplerParameteri(fixedSampler_, GL_TEXTURE_MIN_FILTER,
                        filter(state.Sampler(SamplerState::MinFilter)));
    glSamplerParameteri(fixedSampler_, GL_TEXTURE_MAG_FILTER,
                        filter(state.Sampler(SamplerState::MagFilter)));
    glSamplerParameteri(fixedSampler_, GL_TEXTURE_WRAP_S,
                        WrapMode(state.Sampler(SamplerState::AddressU)));
    glSamplerParameteri(fixedSampler_, GL_TEXTURE_WRAP_T,
                        WrapMode(state.Sampler(SamplerState::AddressV)));
    return fixedSampler_;
}

// Texture times diffuse for both colour and alpha, source-alpha blending when blend is true, an
// alpha test that discards zero alpha, and the linear clamped sampler; Font::Draw uses it for
// glyphs.
DrawState Renderer::ModulatedScreenState(bool blend) const {
    DrawState s;
    s.pretransformed = true;
    s.sampler = linearClamp_;
    s.colorOp = s.alphaOp = OpModulate;
    s.colorArg1 = s.alphaArg1 = ArgTexture;
    s.colorArg2 = s.alphaArg2 = ArgDiffuse;
    s.blend = blend;
    s.srcBlend = BlendSrcAlpha;
    s.destBlend = BlendInvSrcAlpha;
    s.alphaTest = true;
    return s;
}

DrawState Renderer::FixedDrawState() {
    DrawState s;
    // Vertices count as pretransformed only when their position format is FvfXyzRhw.
    s.pretransformed = (state.fvf & 0x400E) == FvfXyzRhw;
    // The product runs world, then view, then projection.
    s.worldViewProjection =
        MatrixMultiply(MatrixMultiply(state.world, state.view), state.projection);
    // Cube textures are not bound here, so their draws take the no-texture path below.
    if (state.texture && !state.texture->IsCube()) {
        s.texture = state.texture->Data().Prepare();
    }
    s.sampler = FixedSampler();
    s.colorOp = state.Stage(StageState::ColorOp);
    s.colorArg1 = state.Stage(StageState::ColorArg1);
    s.colorArg2 = state.Stage(StageState::ColorArg2);
    s.alphaOp = state.Stage(StageState::AlphaOp);
    s.alphaArg1 = state.Stage(StageState::AlphaArg1);
    s.alphaArg2 = state.Stage(StageState::AlphaArg2);
    // An operation that reads the texture while none is bound yields the diffuse colour.
    if (s.texture == 0) {
        if (UsesTexture(s.colorOp, s.colorArg1, s.colorArg2)) {
            s.colorOp = OpSelectArg1;
            s.colorArg1 = ArgDiffuse;
        }
        if (UsesTexture(s.alphaOp, s.alphaArg1, s.alphaArg2)) {
            s.alphaOp = OpSelectArg1;
            s.alphaArg1 = ArgDiffuse;
        }
    }
    s.blend = state.Render(RenderState::AlphaBlendEnable) != 0;
    s.srcBlend = state.Render(RenderState::SrcBlend);
    s.destBlend = state.Render(RenderState::DestBlend);
    s.cull = state.Render(RenderState::CullMode);
    return s;
}

} // namespace Gfx::Internal
