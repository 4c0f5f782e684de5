/*
 * Tests the session script parser and the Session that plays a script back. Bad lines are refused
 * with a numbered message, and good ones become commands sorted by frame. A Session built from a
 * script drives a fixed clock, hands out each frame's input once, and names capture and sound
 * files under its folder. Load wraps reading and parsing, and turns either failure into an
 * exception whose text names the file.
 */
#include "Platform/Session/Session.h"

#include "Core/Exception.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

namespace {

using Session::Command;
using Kind = Command::Kind;

// Every kind of bad line is refused with its line number, so a broken script cannot pass.
TEST(SessionScript, RefusesBadLinesWithTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 3", "line 1: unknown command 'jump'"},
        {"# fine\n\nstep", "line 3: 'step' takes one number"},
        {"step 0", "line 1: the step must be a whole number of milliseconds from 1 to 60000"},
        {"step 20ms", "line 1: the step must be a whole number of milliseconds from 1 to 60000"},
        {"range -5", "line 1: the range must be a whole number of mouse units from 1 to 1000000"},
        {"at 0 close", "line 1: 'at' needs a frame number from 1 and an action"},
        {"at x close", "line 1: 'at' needs a frame number from 1 and an action"},
        {"at 5", "line 1: 'at' needs a frame number from 1 and an action"},
        {"at 5 fly", "line 1: unknown action 'fly'"},
        {"at 5 move 10", "line 1: 'move' takes a pixel: x y"},
        {"at 5 move 1024 0", "line 1: the pixel must lie in the 1024x768 frame"},
        {"at 5 move 0 -1", "line 1: the pixel must lie in the 1024x768 frame"},
        {"at 5 press thumb", "line 1: unknown button 'thumb'"},
        {"at 5 release", "line 1: 'release' takes a button: left, right or middle"},
        {"at 5 keydown NoSuchKey", "line 1: unknown key 'NoSuchKey'"},
        {"at 5 capture ../up.png", "line 1: 'capture' takes a plain file name ending in .png"},
        {"at 5 capture shot.bmp", "line 1: 'capture' takes a plain file name ending in .png"},
        {"at 5 close now", "line 1: 'close' takes nothing more"},
        {"sound a.raw\nstep 20", "line 1: 'sound' needs a 'step' line before it"},
        {"step 20\nsound ../a.raw", "line 2: 'sound' takes a plain file name ending in .raw"},
    };
    // Each case parses into a fresh Script and error string, so no earlier case's output is left
    // in them.
    for (const auto& c : cases) {
        Session::Script script;
        std::string error;
        EXPECT_FALSE(Session::ParseScript(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Commands come out by frame, in line order within a frame; a move is a pin and, one frame
// later, the motion from the corner.
TEST(SessionScript, OrdersCommandsByFrameAndSplitsMoves) {
    Session::Script script;
    std::string error;
    // The trailing '# per frame' and the double space must be ignored. 'at 10 move' sits after 'at
    // 11 press' in the text to show that sorting is by frame first.
    ASSERT_TRUE(Session::ParseScript("step 20  # per frame\nrange 500\n"
                                     "at 11 press left\nat 10 move 512 384\n"
                                     "at 11 capture a.png\nat 12 keyup Escape\nat 12 close\n",
                                     script, error))
        << error;
    EXPECT_EQ(script.step, 20u);
    EXPECT_EQ(script.range, 500);
    // Worked order: the move at frame 10 becomes a Pin there and a MoveFromCorner at frame 11.
    // Within frame 11, the press, the move's second half and the capture keep the order of their
    // lines (3, 4, 5).
    const std::vector<std::pair<unsigned, Kind>> expected = {
        {10, Kind::Pin},     {11, Kind::Press}, {11, Kind::MoveFromCorner},
        {11, Kind::Capture}, {12, Kind::KeyUp}, {12, Kind::Close}};
    std::vector<std::pair<unsigned, Kind>> actual;
    for (const Command& c : script.commands) {
        actual.emplace_back(c.frame, c.kind);
    }
    EXPECT_EQ(actual, expected);
    // commands[2] is the MoveFromCorner, and it carries the target pixel the move line gave.
    EXPECT_EQ(script.commands[2].x, 512);
    EXPECT_EQ(script.commands[2].y, 384);
}

// The fixed clock counts presented frames; input is handed out once, for the frame drawn
// next, and captures and the sound recording name files in the session's folder. The
// listener of presented frames sees the clock moved on.
TEST(Session, FixedClockAndInputFollowPresentedFrames) {
    Session::Script script;
    std::string error;
    // From this script, frame 1 gets the press, frame 3 the Pin (the capture is not input), frame
    // 4 the MoveFromCorner and frame 5 the close, which gives the expected counts below.
    ASSERT_TRUE(Session::ParseScript("step 20\nsound s.raw\nat 1 press left\nat 3 move 0 0\n"
                                     "at 3 capture x.png\nat 5 close\n",
                                     script, error));
    Session::Session session(script, "/captures");
    EXPECT_EQ(session.SoundFile(), "/captures/s.raw");
    std::vector<std::uint64_t> heard;
    session.OnFramePresented([&] { heard.push_back(session.Milliseconds()); });
    EXPECT_TRUE(session.FixedStep());
    std::vector<std::pair<unsigned, std::size_t>> taken;
    for (unsigned frame = 1; frame <= 5; ++frame) {
        // Before a frame is presented, the clock reads (frame - 1) * 20 ms, and Counter runs a
        // thousand ticks per millisecond: frame 3 reads 40 ms and 40000.
        EXPECT_EQ(session.Milliseconds(), (frame - 1) * 20u);
        EXPECT_EQ(session.Counter(), std::int64_t(frame - 1) * 20000);
        taken.emplace_back(frame, session.TakeInput().size());
        EXPECT_TRUE(session.TakeInput().empty()) << "taken twice in frame " << frame;
        session.FramePresented();
    }
    const std::vector<std::pair<unsigned, std::size_t>> expected = {
        {1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 1}};
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{20, 40, 60, 80, 100}));
    EXPECT_EQ(session.CapturesOf(3), std::vector<std::filesystem::path>{"/captures/x.png"});
    EXPECT_TRUE(session.CapturesOf(4).empty());
}

// A script that cannot be read or parsed ends the run with the file and the reason.
TEST(Session, LoadReportsTheFileAndTheReason) {
    test::TempDir dir;
    test::WriteFile(dir / "bad.txt", "step 20\nat 3 wave\n");
    const auto what = [](const std::filesystem::path& file) {
        return test::ThrownText([&] { Session::Session::Load(file); });
    };
    // ParseScript's own message follows the file name, so the line number still refers to the
    // script's text.
    EXPECT_EQ(what(dir / "bad.txt"), "Bad session script '" + (dir / "bad.txt").string() +
                                         "', line 2: unknown action 'wave'");
    EXPECT_EQ(what(dir / "none.txt"),
              "Cannot read the session script '" + (dir / "none.txt").string() + "'");
    test::WriteFile(dir / "good.txt", "at 2 capture f.png\n");
    // A script with no 'step' line loads but leaves the clock unfixed.
    EXPECT_FALSE(Session::Session::Load(dir / "good.txt")->FixedStep());
}

} // namespace
