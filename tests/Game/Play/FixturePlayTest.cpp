// The fixture game played by a session script: the cursor moved onto the title's door and
// clicked, the transition to the yard through black, and the debug overlay of --info. The
// clock steps 20 ms per frame, so every frame number below is the same in every run.
#include "Game/Frame/Cursor.h"
#include "Game/Frame/Engine.h"
#include "Game/Options/Opts.h"
#include "PlayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class FixturePlayTest : public ::testing::Test {
protected:
    FixturePlayTest() {
        test::AssembleGameTree(dir_.Path(),
                               fs::path(KV_SOURCE_DIR) / "tests/Game/Definition/game/Data");
    }

    // The preload runs inline (--nomultithread), so the title is fully in by frame 60.
    play::Played Play(const std::string& actions, std::vector<std::string> args = {}) {
        args.push_back("--nomultithread");
        play::Played played = play::Play(dir_.Path(), "step 20\n" + actions, std::move(args));
        EXPECT_EQ(played.process.status, 0) << played.process.err;
        return played;
    }

    test::TempDir dir_;
};

std::uint32_t Rgb(const test::Picture& picture, int x, int y) {
    return picture.argb[std::size_t(y) * picture.width + std::size_t(x)] & 0xFFFFFF;
}

TEST_F(FixturePlayTest, ClickFadesThroughBlackToTheYard) {
    const play::Played played = Play("at 60 move 600 330\n"
                                     "at 64 capture title.png\n"
                                     "at 65 press left\n"
                                     "at 66 release left\n"
                                     "at 76 capture darkest.png\n"
                                     "at 95 capture yard.png\n"
                                     "at 96 close\n");
    const std::vector<std::string> states = {"title activate", "title deactivate", "title stop",
                                             "yard activate", "Destroying window"};
    EXPECT_EQ(test::OnlyLines(played.log, states), states);

    // The cursor's "do" cell (a red centre on its hot spot) where the script put it, and
    // not where it started, in the middle of the door.
    const test::Picture title = test::LoadPicture(dir_ / "title.png");
    EXPECT_EQ(Rgb(title, 600, 330), 0xFF0000u);
    EXPECT_EQ(Rgb(title, 512, 384), 0xE6C828u);
    EXPECT_TRUE(test::MatchesExpected(dir_ / "title.png", play::Expected("fixture_title.png")));

    // The end of the 200 ms fade out: black, the cursor included.
    const test::Picture darkest = test::LoadPicture(dir_ / "darkest.png");
    const std::uint32_t brightest = *std::max_element(
        darkest.argb.begin(), darkest.argb.end(),
        [](std::uint32_t a, std::uint32_t b) { return (a & 0xFFFFFF) < (b & 0xFFFFFF); });
    EXPECT_LE(brightest & 0xFFFFFF, 0x080808u);

    EXPECT_TRUE(test::MatchesExpected(dir_ / "yard.png", play::Expected("fixture_yard.png")));
}

// The overlay's numbers are those of the fixed clock (50 frames per second, the game time
// of frame 64), so the whole frame is compared.
TEST_F(FixturePlayTest, InfoShowsTheDebugOverlay) {
    Play("at 64 capture info.png\nat 65 close\n", {"--info"});
    EXPECT_TRUE(test::MatchesExpected(dir_ / "info.png", play::Expected("fixture_info.png")));
}

// An author's final pass that grades the picture: its plain look (the fixture's only one)
// shows the negative, at the brightness option's gamma. The engine's parameters are declared.
constexpr const char* kNegativeEffect = R"(@effect 1
@param texture2d ScreenTex filter=point address=clamp
@param texture2d BlurTex
@param texture2d NoiseTex
@param texture2d CloudTex
@param texture2d BlurMaskTex
@param float Time
@param float Exposure
@param float Gamma
@param float Cachet
@param float HDR
@common
VARYING vec2 vNdc;
#ifdef VERTEX_SHADER
vec4 Quad() {
    vNdc = gfx_Position.xy;
    return vec4(gfx_Position.xy, 1.0, 1.0);
}
#endif
vec4 Negative() {
    vec2 uv = gfx_TexelCentre(gfx_ScreenUV(vNdc), gfx_TargetSize);
    return vec4(pow(1.0 - texture(ScreenTex, uv).rgb, vec3(Gamma)), 1.0);
}
@technique clean
@pass
@state blend=off
@vertex
vec4 VSMain() { return Quad(); }
@fragment
vec4 PSMain() { return Negative(); }
)";

// The game's own final pass decides every frame's picture, with the look at rest (no fade, the
// brightness at its middle) as with the brightness slider moved: the whole title comes out as
// the negative of its usual frame, graded by the option's gamma, and the cursor, drawn over the
// final picture, keeps its colours.
TEST_F(FixturePlayTest, TheGamesFinalPassGradesEveryFrame) {
    test::WriteFile(dir_ / "Data/effect/oldcinema.fx", kNegativeEffect);
    const test::Picture usual = test::LoadPicture(play::Expected("fixture_title.png"));
    for (const float brightness : {0.5f, 0.75f}) {
        SCOPED_TRACE(brightness);
        Opts::Data options;
        options.brightness_ = brightness;
        test::WriteFile(dir_ / "Bin/korvantine.cfg", options.Format());
        Play("at 60 move 600 330\nat 64 capture graded.png\nat 65 close\n");
        const test::Picture graded = test::LoadPicture(dir_ / "graded.png");
        ASSERT_EQ(graded.argb.size(), usual.argb.size());
        EXPECT_EQ(Rgb(graded, 600, 330), 0xFF0000u);

        const float gamma = Engine::FullWeight(brightness);
        const auto negative = [gamma](std::uint32_t argb, int shift) {
            const float c = float((argb >> shift) & 0xFF) / 255.0f;
            return int(std::lround(255.0f * std::pow(1.0f - c, gamma)));
        };
        std::size_t off = 0;
        for (std::size_t i = 0; i < usual.argb.size(); ++i) {
            // The cursor's cell is left out.
            if (std::abs(int(i % 1024) - 600) < Cursor::kCell &&
                std::abs(int(i / 1024) - 330) < Cursor::kCell) {
                continue;
            }
            for (const int shift : {0, 8, 16}) {
                off += std::abs(int((graded.argb[i] >> shift) & 0xFF) -
                                negative(usual.argb[i], shift)) > 2;
            }
        }
        EXPECT_EQ(off, 0u);
    }
}

// A broken script never passes for a run: the program ends at once with the line's fault.
TEST_F(FixturePlayTest, BadScriptEndsTheRunWithAnError) {
    const play::Played played = play::Play(dir_.Path(), "step 20\nat 5 jump\n", {});
    EXPECT_EQ(played.process.status, 1);
    EXPECT_NE(played.process.err.find("line 2: unknown action 'jump'"), std::string::npos)
        << played.process.err;
}

} // namespace
