/*
 * Checks that DXT-compressed DDS pictures load through the device as GL textures, built from
 * seeded pseudo-random blocks so results repeat between runs. DxtFile builds the file and Load
 * creates a flat or cube texture from it. Read forces the upload and reads level 0 of each face
 * back through GL, and WorstDiff compares that readback with DecodeDds's software decode. One test
 * needs a context that keeps the blocks and also draws the flat pictures to the back buffer; the
 * other covers the cases that end up as plain RGBA8 texels.
 */
#include "GfxTestSupport.h"
#include "Platform/Gfx/Dds.h"
#include "Platform/Gfx/Gl/GlTexture.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace Gfx;
using gfxtest::GlTest;

constexpr uint32_t kFourCC = 0x4, kCubeAllFaces = 0xFE00;

// One DXT variant: its four-character code, bytes per 4x4 block, the device format GetLevelDesc
// should report, and the GL internal format the context should hold.
struct DxtKind {
    const char* code;
    uint32_t blockBytes;
    Format format;
    GLenum internal;
};

const DxtKind kKinds[] = {
    {"DXT1", 8, Format::Dxt1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT},
    {"DXT3", 16, Format::Dxt3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
    {"DXT5", 16, Format::Dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
};

// A DDS file of arbitrary blocks (both colour orders of DXT1 among them), `faces` faces.
std::string DxtFile(const DxtKind& kind, uint32_t size, unsigned faces) {
    // A side under 4 still gets one block: size 2 gives 1 block, and size 64 gives 16 x 16 = 256
    // per face, so a DXT1 cube of 64 holds 256 x 6 x 8 = 12288 bytes.
    const size_t blocks = size_t(std::max(1u, size / 4)) * std::max(1u, size / 4) * faces;
    std::string payload(blocks * kind.blockBytes, '\0');
    uint32_t seed = 12345;
    for (char& c : payload) {
        // Fixed seed and a linear congruential step, so every run gets the same payload; each byte
        // takes bits 16 to 23 of the state.
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    uint32_t code = 0;
    // Copies the code's four characters into the word in memory order, the order the file's code
    // field stores them in.
    std::copy_n(kind.code, 4, reinterpret_cast<char*>(&code));
    // Six faces get the all-faces cube flags; any other count is written as a flat picture.
    return gfxtest::MakeDds(size, size, kFourCC, code, 0, 0, 0, 0, 0, payload,
                            faces == 6 ? kCubeAllFaces : 0);
}

// Creation failures are recorded with EXPECT, so callers assert on the returned pointer
// themselves.
std::shared_ptr<BaseTexture> Load(Device& device, const std::string& file, bool cube) {
    if (cube) {
        std::shared_ptr<CubeTexture> texture;
        EXPECT_EQ(device.CreateCubeTextureFromFileInMemory(file.data(), file.size(), texture), kOk);
        return texture;
    }
    std::shared_ptr<Texture> texture;
    EXPECT_EQ(device.CreateTextureFromFileInMemory(file.data(), file.size(), texture), kOk);
    return texture;
}

// Level 0 of each face as the context holds it: whether compressed, its internal format, and
// its texels read back as R, G, B, A bytes.
struct Held {
    bool compressed = false;
    GLint internal = 0;
    std::vector<uint8_t> rgba;
};

// PreLoad comes first so the texture has a GL object with level 0 uploaded before anything is
// queried.
Held Read(BaseTexture& texture) {
    Held held;
    if (texture.PreLoad() != kOk) {
        ADD_FAILURE() << "no upload";
        return held;
    }
    const Internal::TextureData& data = texture.Data();
    const GLenum target = data.Target();
    glBindTexture(target, data.texture);
    const unsigned faces = data.cube ? 6 : 1;
    // Four bytes per texel match the GL_RGBA / GL_UNSIGNED_BYTE readback, so a 64 x 64 face takes
    // 16384 bytes.
    const size_t faceBytes = size_t(data.desc.width) * data.desc.height * 4;
    held.rgba.resize(faceBytes * faces);
    for (unsigned f = 0; f < faces; ++f) {
        // The six cube face targets follow POSITIVE_X consecutively, so f picks each face in turn,
        // and face f lands at offset faceBytes * f.
        const GLenum face = data.cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f) : target;
        GLint compressed = 0;
        glGetTexLevelParameteriv(face, 0, GL_TEXTURE_COMPRESSED, &compressed);
        // Both queries overwrite held on every face, so held keeps the last face's values.
        glGetTexLevelParameteriv(face, 0, GL_TEXTURE_INTERNAL_FORMAT, &held.internal);
        held.compressed = compressed != 0;
        // Alignment 1 keeps rows tightly packed, so each face's readback fills exactly faceBytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(face, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.rgba.data() + faceBytes * f);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return held;
}

int WorstDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Arrays of different lengths start at 255, which already fails the tolerance of 2; only the
    // shared prefix is compared.
    int worst = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    }
    return worst;
}

// DXT pictures, flat and cube, stay compressed on a context that samples S3TC, and hold what
// the software decoder makes of them, within the device's rounding of the interpolated colours.
// Drawn, the flat ones give the pixels of the same picture decoded in software.
TEST_F(GlTest, DxtPicturesStayCompressedAndMatchTheSoftwareDecode) {
    // The context is reached through the data of a throwaway 4 x 4 texture.
    std::shared_ptr<Internal::GlContext> context =
        std::static_pointer_cast<BaseTexture>(MakeTexture(4, 4, gfxtest::Pattern(16)))
            ->Data()
            .context;
    if (!context->KeepsDxtBlocks()) {
        GTEST_SKIP() << "the context samples no S3TC textures";
    }
    for (const DxtKind& kind : kKinds) {
        for (const bool cube : {false, true}) {
            SCOPED_TRACE(std::string(kind.code) + (cube ? " cube" : " flat"));
            const std::string file = DxtFile(kind, 64, cube ? 6 : 1);
            Image software;
            ASSERT_EQ(DecodeDds(file.data(), file.size(), software), kOk);

            const std::shared_ptr<BaseTexture> texture = Load(*device_, file, cube);
            ASSERT_TRUE(texture);
            SurfaceDesc desc;
            ASSERT_EQ(texture->GetLevelDesc(0, desc), kOk);
            EXPECT_EQ(desc.format, kind.format);
            // One comparison covers both sides: 64 x 64 gives 64 * 1000 + 64 = 64064.
            EXPECT_EQ(desc.width * 1000 + desc.height, 64064u);
            const Held held = Read(*texture);
            EXPECT_TRUE(held.compressed);
            EXPECT_EQ(held.internal, GLint(kind.internal));
            EXPECT_LE(WorstDiff(held.rgba,
                                std::vector<uint8_t>(software.rgba.data(),
                                                     software.rgba.data() + software.rgba.size())),
                      2);
            // Cube textures are only read back, not drawn.
            if (cube) {
                continue;
            }
            ASSERT_EQ(device_->Clear(0xFF000000), kOk);
            gfxtest::DrawScreenTexture(*device_, std::static_pointer_cast<Texture>(texture), 64,
                                       64);
            const std::vector<uint32_t> drawn = ReadBackBuffer();
            std::vector<uint32_t> expected(64 * 64);
            for (size_t i = 0; i < expected.size(); ++i) {
                const uint8_t* p = software.rgba.data() + i * 4;
                // The software bytes run R, G, B, A; here they are packed with alpha forced to
                // 0xFF, red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
                expected[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
            int worst = 0;
            for (uint32_t y = 0; y < 64; ++y) {
                for (uint32_t x = 0; x < 64; ++x) {
                    worst = std::max(
                        worst, gfxtest::ChannelDiff(drawn[y * 1024 + x], expected[y * 64 + x]));
                }
            }
            EXPECT_LE(worst, 2);
        }
    }
}

// Decoded in software and uploaded as texels: DXT pictures whose sizes are not powers of two
// that are multiples of 4 (they are rounded to powers of two), and every DXT picture once the
// context is told to decode them.
TEST_F(GlTest, DxtPicturesTheBlocksCannotServeAreDecodedInSoftware) {
    struct Case {
        uint32_t size;
        bool software;
        uint32_t expectedSize;
    };
    // Traced: size 2 is one partial block and stays 2 wide; 12 is a multiple of 4 but not a power
    // of two, so it becomes 16; 64 is decoded in software only after the context is switched.
    const Case cases[] = {{2, false, 2}, {12, false, 16}, {64, true, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string file = DxtFile(kKinds[0], c.size, 1);
        const std::shared_ptr<BaseTexture> first = Load(*device_, file, false);
        ASSERT_TRUE(first);
        if (c.software) {
            // The switch is made on the shared context after the first load, so a second Load is
            // needed to get a texture created under it.
            first->Data().context->DecodeDxtInSoftware();
            EXPECT_FALSE(first->Data().context->KeepsDxtBlocks());
        }
        const std::shared_ptr<BaseTexture> texture =
            c.software ? Load(*device_, file, false) : first;
        SurfaceDesc desc;
        ASSERT_EQ(texture->GetLevelDesc(0, desc), kOk);
        EXPECT_EQ(desc.format, Format::A8R8G8B8);
        EXPECT_EQ(desc.width, c.expectedSize);
        const Held held = Read(*texture);
        EXPECT_FALSE(held.compressed);
        EXPECT_EQ(held.internal, GLint(GL_RGBA8));
    }
}

} // namespace
