/*
 * Exercises the OpenGL-backed Gfx device through the GlTest fixture. The fixture supplies device_,
 * the window, texture and render-target helpers and a read-back of the 1024x768 back buffer,
 * stored row by row with a stride of 1024. Each test sets state, draws pretransformed (x, y, z,
 * rhw) or untransformed vertices, reads the pixels back and compares them with exact ARGB values,
 * or within one step per channel where blending rounds. Argument checks compare the returned
 * status codes instead.
 */
#include "GfxTestSupport.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Font.h"
#include "Platform/Gfx/Gl/GlTexture.h"
#include "Platform/Gfx/Math.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace Gfx;
using gfxtest::ChannelDiff;
using gfxtest::DrawScreenTexture;
using gfxtest::GlTest;

// Untransformed position with one texture coordinate pair, laid out for FvfXyz | FvfTex1.
struct XyzTex {
    float x, y, z, u, v;
};
// Screen-space position with rhw and a packed ARGB colour, laid out for FvfXyzRhw | FvfDiffuse;
// sizeof gives the 20-byte stride.
struct RhwColour {
    float x, y, z, rhw;
    uint32_t colour;
};

// A texel that names its own position.
uint32_t CoordTexel(uint32_t x, uint32_t y) {
    // Red holds x's low 8 bits, green y's low 8 bits, and blue x's higher bits in the high nibble
    // and y's in the low one, so every texel of a 1024x1024 texture differs; e.g. (300, 5) gives
    // 0xFF2C0510.
    return 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8);
}

void DrawScreenRect(Device& device, float x0, float y0, float x1, float y1, uint32_t colour) {
    // The -0.5 shift puts the quad's edges on pixel boundaries, so (0, 0, 8, 4) covers exactly
    // columns 0-7 and rows 0-3.
    const RhwColour quad[4] = {{x0 - 0.5f, y0 - 0.5f, 1, 1, colour},
                               {x1 - 0.5f, y0 - 0.5f, 1, 1, colour},
                               {x0 - 0.5f, y1 - 0.5f, 1, 1, colour},
                               {x1 - 0.5f, y1 - 0.5f, 1, 1, colour}};
    ASSERT_EQ(device.SetFvf(FvfXyzRhw | FvfDiffuse), kOk);
    // Two triangles of a strip from the four corners fill the rectangle.
    ASSERT_EQ(device.DrawPrimitiveUp(Primitive::TriangleStrip, 2, quad, sizeof(RhwColour)), kOk);
}

// The screen background: a 1024x1024 texture over the 1024x768 frame with the engine's own
// offsets lands texel for pixel.
TEST_F(GlTest, FullScreenTexturedQuadIsTexelExact) {
    // Taller than the frame: only rows 0-767 of the texture reach the screen.
    std::vector<uint32_t> texels(1024 * 1024);
    for (uint32_t y = 0; y < 1024; ++y) {
        for (uint32_t x = 0; x < 1024; ++x) {
            texels[y * 1024 + x] = CoordTexel(x, y);
        }
    }
    auto texture = MakeTexture(1024, 1024, texels);
    // Clip-space ±1 shifted half a pixel left and up (1/1024 across, 1/768 down), with v running
    // from 0 at the top to 0.75 at the bottom because 768 of the 1024 rows fill the frame.
    const XyzTex quad[4] = {{-1.0009765625f, -0.99869794f, 0, 0, 0.75f},
                            {-1.0009765625f, 1.0013021f, 0, 0, 0},
                            {0.9990234375f, -0.99869794f, 0, 1, 0.75f},
                            {0.9990234375f, 1.0013021f, 0, 1, 0}};
    ASSERT_EQ(device_->BeginScene(), kOk);
    ASSERT_EQ(device_->SetTexture(0, texture), kOk);
    ASSERT_EQ(device_->SetTextureStageState(0, StageState::ColorArg1, ArgTexture), kOk);
    ASSERT_EQ(device_->SetTextureStageState(0, StageState::ColorOp, OpSelectArg1), kOk);
    ASSERT_EQ(device_->SetSamplerState(0, SamplerState::AddressU, AddressClamp), kOk);
    ASSERT_EQ(device_->SetSamplerState(0, SamplerState::AddressV, AddressClamp), kOk);
    // Linear filtering is deliberate: any sub-texel misalignment would blend neighbouring
    // coordinate texels and change the values, so zero mismatches proves exact alignment.
    ASSERT_EQ(device_->SetSamplerState(0, SamplerState::MinFilter, FilterLinear), kOk);
    ASSERT_EQ(device_->SetSamplerState(0, SamplerState::MagFilter, FilterLinear), kOk);
    // No culling, so the strip's winding cannot drop a triangle.
    ASSERT_EQ(device_->SetRenderState(RenderState::CullMode, CullNone), kOk);
    ASSERT_EQ(device_->SetFvf(FvfXyz | FvfTex1), kOk);
    ASSERT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleStrip, 2, quad, sizeof(XyzTex)), kOk);
    ASSERT_EQ(device_->EndScene(), kOk);
    const auto pixels = ReadBackBuffer();
    int mismatches = 0;
    // Only the 768 visible rows are compared.
    for (uint32_t y = 0; y < 768; ++y) {
        for (uint32_t x = 0; x < 1024; ++x) {
            mismatches += pixels[y * 1024 + x] != CoordTexel(x, y);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(device_->Present(), kOk);
}

// Drawn into a render target, sampled back onto the back buffer: the top-left marker stays at
// the top left. A new target starts black, also when it takes the memory of one drawn on.
TEST_F(GlTest, RenderTargetRoundTripKeepsOrientationAndStartsBlack) {
    // Three rounds: each round ends by clearing its target to white, so a later round's new target
    // may reuse that memory and must still read black.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        std::shared_ptr<Texture> target;
        const std::shared_ptr<Surface> surface = Target(target);
        ASSERT_TRUE(surface);
        ASSERT_EQ(device_->SetRenderTarget(0, surface), kOk);
        DrawScreenRect(*device_, 0, 0, 8, 4, 0xFFFF0000);
        std::vector<uint32_t> rt;
        ASSERT_EQ(device_->ReadRenderTarget(*surface, rt), kOk);
        // The target is 1024 wide: (7, 3) lies inside the red rectangle, (0, 4) just below it and
        // (100, 0) far to its right.
        EXPECT_EQ(rt[0], 0xFFFF0000u);
        EXPECT_EQ(rt[3 * 1024 + 7], 0xFFFF0000u);
        EXPECT_EQ(rt[4 * 1024], 0xFF000000u);
        EXPECT_EQ(rt[100], 0xFF000000u);

        ASSERT_EQ(device_->SetRenderTarget(0, device_->BackBuffer()), kOk);
        // Sampling the target back onto the screen must keep the marker at the top left, with no
        // vertical flip.
        DrawScreenTexture(*device_, target, 1024, 768);
        const auto pixels = ReadBackBuffer();
        EXPECT_EQ(pixels[0], 0xFFFF0000u);
        EXPECT_EQ(pixels[3 * 1024 + 7], 0xFFFF0000u);
        // (8, 3) lies just right of the rectangle, so the copy has no horizontal smear.
        EXPECT_EQ(pixels[3 * 1024 + 8], 0xFF000000u);
        EXPECT_EQ(pixels[767 * 1024], 0xFF000000u);
        ASSERT_EQ(device_->SetRenderTarget(0, surface), kOk);
        // Leaves the freed target white for the next round's black-start check.
        ASSERT_EQ(device_->Clear(0xFFFFFFFF), kOk);
        ASSERT_EQ(device_->SetRenderTarget(0, device_->BackBuffer()), kOk);
    }
}

// The hint box and the zones draw with no texture while the stage still names the texture:
// the vertex colour shows, blended with straight alpha; the blend state persists.
TEST_F(GlTest, NoTextureStageUsesVertexColourAndBlends) {
    // A white background makes each blend result easy to compute.
    ASSERT_EQ(device_->Clear(0xFFFFFFFF), kOk);
    ASSERT_EQ(device_->SetTextureStageState(0, StageState::ColorOp, OpSelectArg1), kOk);
    ASSERT_EQ(device_->SetTextureStageState(0, StageState::AlphaOp, OpModulate), kOk);
    ASSERT_EQ(device_->SetTexture(0, nullptr), kOk);
    ASSERT_EQ(device_->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha), kOk);
    ASSERT_EQ(device_->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha), kOk);
    ASSERT_EQ(device_->SetRenderState(RenderState::AlphaBlendEnable, 1), kOk);
    // Black at alpha 0x90 (144) over white leaves 255*(1-144/255)=111 per channel, so 0xFF6F6F6F.
    DrawScreenRect(*device_, 0, 0, 10, 10, 0x90000000);
    // Green at alpha 0x40 (64) over white gives 255*191/255=191 for red and blue and 255 for
    // green, so 0xFFBFFFBF.
    DrawScreenRect(*device_, 20, 0, 30, 10, 0x4000FF00);
    // Blending is still on for the next draw: an opaque colour replaces.
    DrawScreenRect(*device_, 40, 0, 50, 10, 0xFF123456);
    ASSERT_EQ(device_->SetRenderState(RenderState::AlphaBlendEnable, 0), kOk);
    // With blending off, the zero alpha no longer matters: the colour is written as is and reads
    // back as 0xFFABCDEF.
    DrawScreenRect(*device_, 60, 0, 70, 10, 0x00ABCDEF);
    const auto pixels = ReadBackBuffer();
    // One step per channel allows for rounding in the blend.
    EXPECT_LE(ChannelDiff(pixels[5 * 1024 + 5], 0xFF6F6F6F), 1);
    EXPECT_LE(ChannelDiff(pixels[5 * 1024 + 25], 0xFFBFFFBF), 1);
    EXPECT_EQ(pixels[5 * 1024 + 45], 0xFF123456u);
    EXPECT_EQ(pixels[5 * 1024 + 65], 0xFFABCDEFu);
    // Column 15 lies between the first two rectangles and must stay white.
    EXPECT_EQ(pixels[5 * 1024 + 15], 0xFFFFFFFFu);
}

// Unsupported values are refused, and so are draws that would read beyond the caller's
// vertices: a stride shorter than the format, an index past the vertex count.
TEST_F(GlTest, RejectsUnsupportedStateAndOutOfRangeDraws) {
    // A null argument yields no system object.
    EXPECT_EQ(System::Create(nullptr), nullptr);
    // 42 is not one of the blend factors, so the call is refused.
    EXPECT_EQ(device_->SetRenderState(RenderState::SrcBlend, 42), kErrInvalidCall);
    // A sampler state on stage 1 is refused.
    EXPECT_EQ(device_->SetSamplerState(1, SamplerState::MinFilter, FilterLinear), kErrInvalidCall);
    // 0x1234 is not a supported vertex format; the valid format set next is the one the following
    // draws need.
    EXPECT_EQ(device_->SetFvf(0x1234), kErrInvalidCall);
    EXPECT_EQ(device_->SetFvf(FvfXyzRhw | FvfDiffuse), kOk);
    const RhwColour three[3] = {};
    // Zero primitives is accepted and draws nothing.
    EXPECT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleFan, 0, three, sizeof(RhwColour)), kOk);
    // A stride of 8 is shorter than the 20-byte vertex the format needs, so the draw is refused
    // although vertices exist.
    EXPECT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleStrip, 1, three, 8), kErrInvalidCall);
    // Index 7 points past the three vertices passed, so the indexed draw is refused.
    const uint16_t badIndices[3] = {0, 1, 7};
    EXPECT_EQ(device_->DrawIndexedPrimitiveUp(Primitive::TriangleList, 0, 3, 1, badIndices, three,
                                              sizeof(RhwColour)),
              kErrInvalidCall);
    // Scenes do not nest: a second BeginScene and an unmatched EndScene are both refused.
    EXPECT_EQ(device_->BeginScene(), kOk);
    EXPECT_EQ(device_->BeginScene(), kErrInvalidCall);
    EXPECT_EQ(device_->EndScene(), kOk);
    EXPECT_EQ(device_->EndScene(), kErrInvalidCall);
}

// World, view and projection combine as row-vector products, world first.
TEST_F(GlTest, FixedFunctionTransformsApplyWorldThenViewThenProjection) {
    struct XyzColour {
        float x, y, z;
        uint32_t colour;
    };
    // Covers all of clip space at depth 0.5 before any transform.
    const XyzColour quad[4] = {{-1, -1, 0.5f, 0xFF00FF00},
                               {-1, 1, 0.5f, 0xFF00FF00},
                               {1, -1, 0.5f, 0xFF00FF00},
                               {1, 1, 0.5f, 0xFF00FF00}};
    // World halves x and view moves x right by 0.5 in the translation row. Applied world first, x
    // in [-1, 1] becomes [-0.5, 0.5] and then [0, 1], the right half from column 512. Applied the
    // other way round it would reach 0.75 and start at column 256. So column 511 being black tells
    // the two orders apart.
    Matrix halfWidth = MatrixIdentity();
    halfWidth.m[0][0] = 0.5f;
    Matrix right = MatrixIdentity();
    right.m[3][0] = 0.5f;
    ASSERT_EQ(device_->SetTransform(TransformKind::World, halfWidth), kOk);
    ASSERT_EQ(device_->SetTransform(TransformKind::View, right), kOk);
    ASSERT_EQ(device_->SetRenderState(RenderState::CullMode, CullNone), kOk);
    ASSERT_EQ(device_->SetFvf(FvfXyz | FvfDiffuse), kOk);
    ASSERT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleStrip, 2, quad, sizeof(XyzColour)), kOk);
    const auto pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[300 * 1024 + 511], 0xFF000000u);
    EXPECT_EQ(pixels[300 * 1024 + 512], 0xFF00FF00u);
    EXPECT_EQ(pixels[300 * 1024 + 1023], 0xFF00FF00u);
    Matrix view;
    // The stored view matrix reads back unchanged.
    ASSERT_EQ(device_->GetTransform(TransformKind::View, view), kOk);
    EXPECT_EQ(view.m[3][0], 0.5f);
}

// Clockwise on screen is the front: the default culling drops counter-clockwise triangles.
TEST_F(GlTest, CullingKeepsClockwiseScreenTriangles) {
    // On screen with y down, (0,0) to (10,0) to (0,10) turns clockwise, while the second triangle,
    // (20,0) to (20,10) to (30,0), turns counter-clockwise.
    const RhwColour clockwise[3] = {{-0.5f, -0.5f, 0, 1, 0xFFFF0000},
                                    {9.5f, -0.5f, 0, 1, 0xFFFF0000},
                                    {-0.5f, 9.5f, 0, 1, 0xFFFF0000}};
    const RhwColour counter[3] = {{19.5f, -0.5f, 0, 1, 0xFFFF0000},
                                  {19.5f, 9.5f, 0, 1, 0xFFFF0000},
                                  {29.5f, -0.5f, 0, 1, 0xFFFF0000}};
    ASSERT_EQ(device_->SetFvf(FvfXyzRhw | FvfDiffuse), kOk);
    ASSERT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleList, 1, clockwise, sizeof(RhwColour)),
              kOk);
    ASSERT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleList, 1, counter, sizeof(RhwColour)),
              kOk);
    auto pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[2 * 1024 + 2], 0xFFFF0000u);
    EXPECT_EQ(pixels[2 * 1024 + 22], 0xFF000000u);
    // CullCw drops clockwise triangles instead, so the counter-clockwise one now draws at (22, 2).
    ASSERT_EQ(device_->SetRenderState(RenderState::CullMode, CullCw), kOk);
    ASSERT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleList, 1, counter, sizeof(RhwColour)),
              kOk);
    pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[2 * 1024 + 22], 0xFFFF0000u);
}

// While the window's drawable is the back buffer's size the frame is drawn straight into the
// window, at any other size into a render target that the present scales into the window.
// Either way the back buffer starts black, reads top row first, draws the same pixels (edges,
// culling and clipped text included) and copies texel for texel to a target and back.
TEST_F(GlTest, BackBufferInTheWindowOrInATargetDrawsTheSamePixels) {
    // The texture is 512x512, so it covers only the top-left quarter of the frame, and pixel (512,
    // 512) shows the clear colour.
    const std::vector<uint32_t> pattern = gfxtest::Pattern(512 * 512);
    auto texture = MakeTexture(512, 512, pattern);
    std::shared_ptr<Font> font;
    ASSERT_EQ(device_->CreateFont(FontDesc(), font), kOk);
    const RhwColour counter[3] = {{19.5f, -0.5f, 0, 1, 0xFFFF0000},
                                  {19.5f, 9.5f, 0, 1, 0xFFFF0000},
                                  {29.5f, -0.5f, 0, 1, 0xFFFF0000}};
    std::vector<std::vector<uint32_t>> frames;
    // 1024x768 matches the back buffer and draws into the window; 800x600 forces the target path;
    // the return to 1024 checks switching back.
    for (const int width : {1024, 800, 1024}) {
        SCOPED_TRACE(width);
        SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, width * 3 / 4);
        ASSERT_EQ(device_->BeginScene(), kOk);
        // The back buffer reports that it is the window only while the drawable matches its size.
        EXPECT_EQ(device_->BackBuffer()->GetTexture()->Data().window, width == 1024);
        // Only the first frame is checked for a black start; later frames follow earlier draws.
        if (frames.empty()) {
            const auto fresh = ReadBackBuffer();
            EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0xFF000000u), 1024 * 768);
        }
        ASSERT_EQ(device_->Clear(0xFF102030), kOk);
        ASSERT_EQ(device_->SetRenderState(RenderState::CullMode, CullNone), kOk);
        DrawScreenTexture(*device_, texture, 512, 512);
        ASSERT_EQ(device_->SetTexture(0, nullptr), kOk);
        ASSERT_EQ(device_->SetRenderState(RenderState::CullMode, CullCw), kOk);
        ASSERT_EQ(device_->SetFvf(FvfXyzRhw | FvfDiffuse), kOk);
        ASSERT_EQ(device_->DrawPrimitiveUp(Primitive::TriangleList, 1, counter, sizeof(RhwColour)),
                  kOk);
        // An 8-pixel-high box near the bottom-right corner forces clipping, so clipped text must
        // also match across both paths.
        ASSERT_EQ(font->DrawText("Clipped text", -1, {600, 700, 650, 708}, TextLeft, 0xFFFFFFFF),
                  kOk);
        ASSERT_EQ(device_->EndScene(), kOk);
        frames.push_back(ReadBackBuffer());

        // The frame is copied to a fresh target and back. It must survive texel for texel both
        // ways.
        std::shared_ptr<Texture> copy;
        const std::shared_ptr<Surface> target = Target(copy);
        ASSERT_EQ(device_->StretchRect(*device_->BackBuffer(), *target), kOk);
        std::vector<uint32_t> copied;
        ASSERT_EQ(device_->ReadRenderTarget(*target, copied), kOk);
        EXPECT_EQ(copied, frames.back());
        // Clearing to black first means the equality below proves the copy rewrote every pixel.
        ASSERT_EQ(device_->Clear(0xFF000000), kOk);
        ASSERT_EQ(device_->StretchRect(*target, *device_->BackBuffer()), kOk);
        EXPECT_EQ(ReadBackBuffer(), frames.back());
        ASSERT_EQ(device_->Present(), kOk);
    }
    // Checks a texel inside the texture, its last texel (511, 511), the clear colour just outside
    // it, and the counter-clockwise triangle drawn under CullCw.
    EXPECT_EQ(frames[0][1], pattern[1]);
    EXPECT_EQ(frames[0][511 * 1024 + 511], pattern[511 * 512 + 511]);
    EXPECT_EQ(frames[0][512 * 1024 + 512], 0xFF102030u);
    EXPECT_EQ(frames[0][2 * 1024 + 22], 0xFFFF0000u);
    // Both the window path and the target path must produce identical frames.
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    std::shared_ptr<Texture> small;
    // A 64x64 render target is used as a source that differs in size from the back buffer.
    ASSERT_EQ(device_->CreateTexture(64, 64, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default,
                                     small),
              kOk);
    std::shared_ptr<Surface> smallSurface;
    ASSERT_EQ(small->GetSurfaceLevel(0, smallSurface), kOk);
    // Stretching that 64x64 surface onto the back buffer is refused.
    EXPECT_EQ(device_->StretchRect(*smallSurface, *device_->BackBuffer()), kErrInvalidCall);
}

TEST_F(GlTest, DynamicTextureLocksAndUploads) {
    std::shared_ptr<Texture> video;
    ASSERT_EQ(
        device_->CreateTexture(640, 480, 1, UsageDynamic, Format::X8R8G8B8, Pool::Default, video),
        kOk);
    std::shared_ptr<Surface> surface;
    ASSERT_EQ(video->GetSurfaceLevel(0, surface), kOk);
    LockedRect locked;
    ASSERT_EQ(surface->LockRect(locked, nullptr, LockDiscard), kOk);
    // A surface that is already locked cannot be locked again until it is unlocked.
    EXPECT_EQ(surface->LockRect(locked, nullptr, LockDiscard), kErrInvalidCall);
    // The pitch is in bytes; this writes texel (3, 2) of the frame.
    auto* row = static_cast<uint8_t*>(locked.bits) + 2 * locked.pitch;
    reinterpret_cast<uint32_t*>(row)[3] = 0xFF102030;
    ASSERT_EQ(surface->UnlockRect(), kOk);
    // A render target is not lockable; a dynamic surface is no render target.
    EXPECT_EQ(device_->SetRenderTarget(0, surface), kErrInvalidCall);
    // The back buffer is a render target and so cannot be locked.
    EXPECT_EQ(device_->BackBuffer()->LockRect(locked, nullptr, 0), kErrInvalidCall);

    // Drawn 640x480 from the top left, the written texel appears at (3, 2), and its untouched
    // neighbour at (4, 2) draws black.
    DrawScreenTexture(*device_, video, 640, 480);
    const auto pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[2 * 1024 + 3], 0xFF102030u);
    EXPECT_EQ(pixels[2 * 1024 + 4], 0xFF000000u);
}

// File textures round up to powers of two and have one level; a cube file loads only as a
// cube, a flat one only as a flat texture, and either binds only to an effect parameter of
// its kind.
TEST_F(GlTest, FileTexturesRoundToPowersOfTwoAndRejectBadData) {
    // A 480x48 file texture rounds up to 512x64; width*1000+height checks both at once as 512064.
    auto texture = MakeTexture(480, 48, std::vector<uint32_t>(480 * 48, 0xFF808080));
    SurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(0, desc), kOk);
    EXPECT_EQ(desc.width * 1000 + desc.height, 512064u);
    EXPECT_EQ(desc.format, Format::A8R8G8B8);
    EXPECT_EQ(texture->LevelCount(), 1u);
    std::shared_ptr<Texture> none;
    const std::string junk = "not an image";
    // Bytes that decode as no image are rejected as invalid data, not as a call error.
    EXPECT_EQ(device_->CreateTextureFromFileInMemory(junk.data(), junk.size(), none),
              kErrInvalidData);
    std::shared_ptr<CubeTexture> cube;
    // A flat image offered as a cube is rejected.
    const std::string flat = gfxtest::MakeArgbDds(4, 4, std::vector<uint32_t>(16));
    EXPECT_EQ(device_->CreateCubeTextureFromFileInMemory(flat.data(), flat.size(), cube),
              kErrInvalidData);
    // The pixel data is 6*16 bytes, which is six faces of 2x2 texels at 4 bytes each.
    const std::string cubeFile = gfxtest::MakeDds(2, 2, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF,
                                                  0xFF000000u, std::string(6 * 16, '\x40'), 0xFE00);
    // The cube file is refused as a flat texture but accepted as a cube.
    EXPECT_EQ(device_->CreateTextureFromFileInMemory(cubeFile.data(), cubeFile.size(), none),
              kErrInvalidData);
    ASSERT_EQ(device_->CreateCubeTextureFromFileInMemory(cubeFile.data(), cubeFile.size(), cube),
              kOk);
    // The effect declares Sky as a cube parameter and Flat as a 2D parameter, so binding checks
    // each texture's kind.
    const char* text = "@effect 1\n@param texturecube Sky\n@param texture2d Flat\n@technique T\n"
                       "@pass\n@vertex\nvec4 VSMain() { return vec4(0.0); }\n@fragment\n"
                       "vec4 PSMain() { return texture(Sky, vec3(1.0)) + texture(Flat, "
                       "vec2(0.0)); }\n";
    std::shared_ptr<Effect> effect;
    std::string errors;
    ASSERT_EQ(device_->CreateEffect(text, std::strlen(text), effect, &errors), kOk) << errors;
    // A cross-kind binding is refused and a matching one accepted, in both directions.
    EXPECT_EQ(effect->SetTexture("Sky", texture), kErrInvalidCall);
    EXPECT_EQ(effect->SetTexture("Flat", cube), kErrInvalidCall);
    EXPECT_EQ(effect->SetTexture("Sky", cube), kOk);
    EXPECT_EQ(effect->SetTexture("Flat", texture), kOk);
}

} // namespace
