/*
 * Draws the game's text with FreeType glyphs cached in one 512-square, single-channel OpenGL
 * texture. Font::Create resolves a face name to a font file through fontconfig, sizes the FreeType
 * face to the requested cell height and allocates the empty atlas. Each draw call cuts the text to
 * its counted part and checks that it runs on the user-interface thread. LayOutText then hands
 * glyph positions back to FontFace::Draw, which rasterises unseen glyphs into atlas slots through
 * Find, builds two triangles per glyph and streams them through the renderer's fixed pipeline.
 * GlyphsDrawn reports the quad count of the last draw.
 */
#include "Platform/Gfx/Font.h"

#include "Platform/Gfx/Gl/GlRenderer.h"
#include "Platform/Gfx/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Gfx {

namespace Internal {

namespace {

// The glyph atlas: slots of one cell, filled on demand, emptied when full.
constexpr int kAtlasSize = 512;
constexpr int kSlotWidth = 16, kSlotHeight = 24;
constexpr int kSlotsPerRow = kAtlasSize / kSlotWidth;
// 32 slots per row times 21 whole rows (512 / 24, remainder dropped) gives 672 slots; the bottom 8
// texel rows are never used.
constexpr int kSlotCount = kSlotsPerRow * (kAtlasSize / kSlotHeight);

// left and top are FreeType's bearings from the pen position; width and height are the copied
// size, cut to one slot.
struct Glyph {
    int slot = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

// Must match FvfXyzRhw | FvfDiffuse | FvfTex1 as Stream reads it: four position floats, one packed
// colour and two texture coordinates, 28 bytes in all.
struct TextVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// The file of a face name through fontconfig ("Courier New" -> Liberation Mono).
std::string ResolveFace(const std::string& name) {
    // Returns an empty string when fontconfig cannot start, the name does not parse or nothing
    // matches; Font::Create reports that as kErrNotAvailable.
    if (!FcInit()) {
        return std::string();
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr) {
        return std::string();
    }
    // The configuration and default substitutions run before matching, so aliases and missing
    // properties are filled in first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path is copied out before the match pattern that owns it is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

// A slot number is the map size at the moment the glyph was added, so the atlas slots and the map
// entries stay in step.
struct FontFace {
    // The face is freed before the library that created it. The atlas goes to the context's
    // deletion queue, so a font may be destroyed on any thread. A font that failed before its
    // renderer was set releases nothing here.
    ~FontFace() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
        if (renderer) {
            renderer->Context().ReleaseTexture(atlas);
        }
    }

    // How the cells of a text are laid out: in what may show, and how far a quad may reach
    // out of its cell.
    using LayOut = std::function<void(const Rect& visible, int reach, const TextCell& cell)>;

    const Glyph* Find(char32_t code);
    // Draws the glyph quads of the cells that `layOut` hands on.
    int Draw(const LayOut& layOut, const Rect& rect, uint32_t format, uint32_t argb);

    std::shared_ptr<Renderer> renderer;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    GLuint atlas = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<TextVertex> vertices;
    std::size_t quads = 0; // drawn by the last Draw
};

// Returns the cached glyph, or on a miss renders the code point into the next free slot. Once all
// 672 slots are taken, the cache is cleared and filling restarts at slot 0, overwriting the atlas
// in place. Returns null only when neither the code point nor the missing-glyph box renders, or
// when code 0 itself fails to render.
const Glyph* FontFace::Find(char32_t code) {
    if (auto it = glyphs.find(code); it != glyphs.end()) {
        return &it->second;
    }
    if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0) {
        // A code point the face cannot render draws its missing-glyph box.
        if (code == 0 || FT_Load_Glyph(face, 0, FT_LOAD_RENDER) != 0) {
            return nullptr;
        }
    }
    // Clearing invalidates earlier Glyph pointers, so each pointer must be used before the next
    // Find.
    if (glyphs.size() >= size_t(kSlotCount)) {
        glyphs.clear();
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Glyph glyph;
    glyph.slot = int(glyphs.size());
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    // Bitmaps larger than a slot are cut to 16 by 24 so they never spill into a neighbouring slot.
    glyph.width = std::min(int(bitmap.width), kSlotWidth);
    glyph.height = std::min(int(bitmap.rows), kSlotHeight);
    // Blank glyphs such as a space still take a map entry and a slot number but upload nothing;
    // Draw skips them.
    if (glyph.width > 0 && glyph.height > 0) {
        std::vector<uint8_t> cell(size_t(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
            // A negative pitch stores rows bottom first, so row y is read from the end of the
            // buffer.
            const uint8_t* row = bitmap.pitch >= 0
                                     ? bitmap.buffer + y * bitmap.pitch
                                     : bitmap.buffer + (int(bitmap.rows) - 1 - y) * -bitmap.pitch;
            std::copy(row, row + glyph.width, cell.begin() + y * glyph.width);
        }
        glBindTexture(GL_TEXTURE_2D, atlas);
        // Glyph rows are packed at their own width, for example 7 bytes. Unpack alignment must
        // therefore be 1 during the upload, and it is restored to the default 4 afterwards.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Slot 33 lands at column 33 % 32 = 1 and row 33 / 32 = 1, that is texel (16, 24).
        glTexSubImage2D(GL_TEXTURE_2D, 0, (glyph.slot % kSlotsPerRow) * kSlotWidth,
                        (glyph.slot / kSlotsPerRow) * kSlotHeight, glyph.width, glyph.height,
                        GL_RED, GL_UNSIGNED_BYTE, cell.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    return &glyphs.emplace(code, glyph).first->second;
}

// Returns the Stream error, or kOk, including when nothing is visible. The whole text is drawn in
// one call, with the atlas modulated by argb and alpha-blended.
int FontFace::Draw(const LayOut& layOut, const Rect& rect, uint32_t format, uint32_t argb) {
    vertices.clear();
    const float texel = 1.0f / float(kAtlasSize);
    // What can show: the target, and within it the rectangle unless the text is not clipped.
    Rect visible{0, 0, int32_t(renderer->TargetWidth()), int32_t(renderer->TargetHeight())};
    if ((format & TextNoClip) == 0) {
        visible = {std::max(visible.left, rect.left), std::max(visible.top, rect.top),
                   std::min(visible.right, rect.right), std::min(visible.bottom, rect.bottom)};
    }
    // reach is 24, the larger side of a slot and so the most a cut glyph bitmap can measure.
    layOut(visible, std::max(kSlotWidth, kSlotHeight), [&](int x, int y, char32_t c) {
        const Glyph* glyph = Find(c);
        if (glyph == nullptr || glyph->width <= 0 || glyph->height <= 0) {
            return;
        }
        // Corners on pixel edges: half a pixel before the pixel centres.
        const float x0 = float(x + glyph->left) - 0.5f;
        // kAscent moves the pen from the cell's top down to the baseline, and bitmap_top lifts the
        // bitmap above the baseline.
        const float y0 = float(y + kAscent - glyph->top) - 0.5f;
        const float x1 = x0 + float(glyph->width), y1 = y0 + float(glyph->height);
        // Slot 33 gives u0 = 16 / 512 = 0.03125 and v0 = 24 / 512 = 0.046875; only the glyph's own
        // width and height within the slot are sampled.
        const float u0 = float((glyph->slot % kSlotsPerRow) * kSlotWidth) * texel;
        const float v0 = float((glyph->slot / kSlotsPerRow) * kSlotHeight) * texel;
        const float u1 = u0 + float(glyph->width) * texel;
        const float v1 = v0 + float(glyph->height) * texel;
        const TextVertex tl{x0, y0, 0, 1, argb, u0, v0}, tr{x1, y0, 0, 1, argb, u1, v0};
        const TextVertex bl{x0, y1, 0, 1, argb, u0, v1}, br{x1, y1, 0, 1, argb, u1, v1};
        // Two triangles per glyph, tl-tr-bl and tr-br-bl, so every six vertices make one quad.
        vertices.insert(vertices.end(), {tl, tr, bl, tr, br, bl});
    });
    // Counted before the early return, so a draw that places nothing reports zero glyphs.
    quads = vertices.size() / 6;
    if (vertices.empty()) {
        return kOk;
    }
    if (int r = renderer->Stream(FvfXyzRhw | FvfDiffuse | FvfTex1, sizeof(TextVertex),
                                 vertices.data(), vertices.size() * sizeof(TextVertex));
        r != kOk) {
        return r;
    }
    // Pretransformed vertices, texture times diffuse for colour and alpha, source-alpha blending,
    // and fully transparent texels discarded.
    DrawState s = renderer->ModulatedScreenState(true);
    s.texture = atlas;
    const bool clip = (format & TextNoClip) == 0;
    // The scissor takes the full rect, while visible only limits where layout runs. The scissor
    // test is switched off after the draw so that later draws are not clipped.
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        renderer->Scissor(rect.left, rect.top, rect.right, rect.bottom);
    }
    renderer->DrawFixed(s, GL_TRIANGLES, GLsizei(vertices.size()), false);
    glDisable(GL_SCISSOR_TEST);
    return kOk;
}

} // namespace Internal

int Font::Create(const std::shared_ptr<Internal::Renderer>& renderer, const FontDesc& desc,
                 std::shared_ptr<Font>& out) {
    // Only heights from 1 to 256 pixels are accepted; any other height fails before any FreeType
    // or GL work.
    if (desc.height <= 0 || desc.height > 256) {
        return kErrInvalidCall;
    }
    auto face = std::make_unique<Internal::FontFace>();
    const std::string file = Internal::ResolveFace(desc.face);
    // Returns before the renderer is set, so the discarded FontFace frees only its FreeType
    // objects.
    if (file.empty() || FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0) {
        return kErrNotAvailable;
    }
    // The requested height is the cell (ascent + descent), as the game's font sizes are.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    // FreeType sizes are 26.6 fixed point, so a height of 16 becomes 1024.
    request.height = FT_Long(desc.height) << 6;
    if (FT_Request_Size(face->face, &request) != 0) {
        return kErrNotAvailable;
    }
    face->renderer = renderer;
    glGenTextures(1, &face->atlas);
    glBindTexture(GL_TEXTURE_2D, face->atlas);
    // The atlas starts zeroed so that unused texels carry no coverage.
    std::vector<uint8_t> empty(size_t(Internal::kAtlasSize) * Internal::kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Internal::kAtlasSize, Internal::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, empty.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 is allocated; capping the level keeps the texture complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Coverage is the alpha of a white texel: the colour then modulates it.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    out = std::make_shared<Font>(std::move(face));
    return kOk;
}

Font::Font(std::unique_ptr<Internal::FontFace> face) : face_(std::move(face)) {}

Font::~Font() = default;

namespace {

// The first `count` units (all for -1), up to the terminating zero, as the count -1 calls expect.
template <typename Unit>
std::basic_string_view<Unit> Counted(std::basic_string_view<Unit> text, int count) {
    // Any negative count keeps the whole text. For "ab\0c", count 3 gives "ab\0" and then "ab";
    // count -1 also gives "ab"; count 0 gives an empty view.
    if (count >= 0) {
        text = text.substr(0, std::min(text.size(), size_t(count)));
    }
    // find returns npos when there is no zero unit, and the min then keeps the full length.
    return text.substr(0, std::min(text.size(), text.find(Unit(0))));
}

} // namespace

int Font::DrawText(const std::string& text, int count, const Rect& rect, uint32_t format,
                   uint32_t argb, int* heightOut) {
    return Draw(Counted(std::string_view(text), count), rect, format, argb, heightOut);
}

int Font::DrawTextW(const std::wstring& text, int count, const Rect& rect, uint32_t format,
                    uint32_t argb, int* heightOut) {
    return Draw(Counted(std::wstring_view(text), count), rect, format, argb, heightOut);
}

template <typename View>
int Font::Draw(View text, const Rect& rect, uint32_t format, uint32_t argb, int* heightOut) {
    // Other threads get kErrInvalidCall, and nothing is laid out.
    if (!face_->renderer->OnUiThread()) {
        return kErrInvalidCall;
    }
    return face_->Draw(
        [&](const Rect& visible, int reach, const Internal::TextCell& cell) {
            // The view is captured by reference and stays valid for the whole call; heightOut is
            // passed through to LayOutText.
            Internal::LayOutText(text, rect, format, visible, reach, cell, heightOut);
        },
        rect, format, argb);
}

size_t Font::GlyphsDrawn() const {
    // Quads built by the latest draw on this font, counted even if streaming them then failed.
    return face_->quads;
}

std::wstring DecodeCodePage(const std::string& text) {
    std::wstring result;
    result.reserve(text.size());
    for (char c : text) {
        // Each byte becomes exactly one wide character; the uint8_t cast keeps bytes above 127
        // from going negative before the table lookup.
        result.push_back(wchar_t(Internal::CodePageChar(uint8_t(c))));
    }
    return result;
}

} // namespace Gfx
