/*
 * Tests the Text control: how the shared loader turns XML attributes into a rectangle, drawing
 * flags, colour and text, and how Lua events replace that text. Each control is built through
 * Base::LoadCommon, so an init script runs inside that call. The tests then read the control's
 * fields directly and drive render passes by hand.
 */
#include "States/Controls/Text.h"

#include "../ControlProbe.h"
#include "Core/TextBound.h"
#include "States/Controls/HitTest.h"
#include "support/GameFixture.h"

#include <array>
#include <boost/lexical_cast.hpp>

namespace {

using State::Control::Base;
using State::Control::ParseColor;
using State::Control::Text;

class TextTest : public test::GameFixture {
protected:
    // Makes a fresh control and runs the common loader on the snippet's text element, so load
    // errors such as bad numbers surface from this call.
    std::shared_ptr<Text> Make(const std::string& xml) {
        auto text = std::make_shared<Text>();
        Base::LoadCommon(*text, test::ElementOf(xml, "text"));
        return text;
    }
};

TEST(TextColour, ParseColor) {
    // Each pair is an input and its expected ARGB, with alpha 0xFF in every case. A character that
    // is not a hex digit reads as F, so '#12 4-6' gives 0xFF12F4F6. Anything but '#' followed by
    // exactly six characters gives opaque white.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#FF8000", 0xFFFF8000},  {"#ff8000", 0xFFFF8000}, {"#GG0000", 0xFFFF0000},
        {"#0a0B0c", 0xFF0A0B0C},  {"#000000", 0xFF000000}, {"#fFfFfF", 0xFFFFFFFF},
        {"FF8000", 0xFFFFFFFF},   {"#FFF", 0xFFFFFFFF},    {"", 0xFFFFFFFF},
        {"#FF80000", 0xFFFFFFFF}, {"#12 4-6", 0xFF12F4F6},
    };
    for (const auto& [text, argb] : cases) {
        EXPECT_EQ(ParseColor(text), argb) << text;
    }
}

// The rectangle, the drawing flags and the colour from the attributes; alignment words are
// exact; far corners are pulled in instead of overflowing.
TEST_F(TextTest, LoadsItsBoxAlignmentAndColour) {
    const struct {
        const char* attributes;
        Gfx::Rect rect;
        std::uint32_t format;
        std::uint32_t colour;
    } cases[] = {
        {R"(x="100" y="50" w="200" h="30")", {100, 50, 300, 80}, 0x100, 0xFFFFFFFF},
        {"", {0, 0, 0, 0}, 0x100, 0xFFFFFFFF},
        {R"(alignx="center" aligny="middle" color="#102030")", {}, 0x105, 0xFF102030},
        {R"(alignx="right" aligny="bottom")", {}, 0x10A, 0xFFFFFFFF},
        {R"(alignx="Center" aligny="Middle")", {}, 0x100, 0xFFFFFFFF},
        {R"(alignx="top" aligny="left")", {}, 0x100, 0xFFFFFFFF},
        {R"(x="-20" y="-5" w="-10" h="10")", {-20, -5, -30, 5}, 0x100, 0xFFFFFFFF},
        {R"(x="2147483647" w="2147483647" y="-2147483648" h="-1")",
         {1 << 24, -(1 << 24), 1 << 24, -(1 << 24)},
         0x100,
         0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        const auto text = Make(std::string("<text ") + c.attributes + "/>");
        // Right and bottom are x+w and y+h: 100+200 gives 300, 50+30 gives 80, and -20 plus -10
        // gives -30. The last case shows each coordinate held to plus or minus 1<<24.
        const auto [left, top, right, bottom] = text->rect_;
        EXPECT_EQ((std::array{left, top, right, bottom}),
                  (std::array{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
            << c.attributes;
        EXPECT_EQ(text->format_, c.format) << c.attributes;
        EXPECT_EQ(text->colour_, c.colour) << c.attributes;
    }
    // Text that is not a whole number within int range is not clamped; it throws from the lexical
    // cast.
    for (const char* bad : {R"(x="1.5")", R"(w="wide")", R"(h="99999999999")"}) {
        EXPECT_THROW(Make(std::string("<text ") + bad + "/>"), boost::bad_lexical_cast) << bad;
    }
}

// "set_text" is bound only while one of the text's scripts runs; the text is never hit and
// never changes the cursor, whatever "click" says; its bytes pass unchanged.
TEST_F(TextTest, ScriptsReplaceTheTextWhichIsNeverHit) {
    const auto text = Make("<text text=\"caf\xE9\" click=\"yes\" x=\"0\" y=\"0\" w=\"1024\" "
                           "h=\"768\"><event name=\"render\">set_text(next)</event></text>");
    EXPECT_EQ(text->text_, "caf\xE9");
    EXPECT_FALSE(text->clickable_);
    EXPECT_EQ(text->GetContext(), "");
    game().lua_.Execute("next = 'score: 12'");
    Base::RenderPass(*text);
    EXPECT_EQ(text->text_, "score: 12");
    EXPECT_EQ(Eval("set_text"), "nil");
    // A square around the origin, made clickable by hand, still misses, so the hit test refuses a
    // Text whatever its region and flag.
    text->region_ = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    text->clickable_ = true;
    EXPECT_FALSE(State::Control::HitTestFlat(*text, {0.0f, 0.0f}));

    const auto init = Make(R"(<text text="a"><event name="init">set_text('b')</event></text>)");
    EXPECT_EQ(init->text_, "b") << "init runs after Load, with set_text bound";
    // A line longer than any screen shows is kept cut, and that is logged once for the text.
    NewLogLines();
    // 20 * 1024 * 1024 is the 20971520 bytes the log quotes. The second pass repeats the overlong
    // line, showing the warning is not written again.
    game().lua_.Execute("next = 'a\\n' .. string.rep('x', 20 * 1024 * 1024)");
    Base::RenderPass(*text);
    Base::RenderPass(*text);
    EXPECT_EQ(text->text_, "a\n" + std::string(kMaxTextLine, 'x'));
    EXPECT_EQ(NewLogLines(), (std::vector<std::string>{
                                 "Text in event 'render': line 2 holds 20971520 bytes, more than "
                                 "the 4096 a line may hold, and is cut there"}));
}

} // namespace
