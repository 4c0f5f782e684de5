/*
 * Tests the behaviour that all controls share through Base: loading names, click flags and events
 * from XML, running passes that bind a control's Lua functions around its event script, giving
 * outer scripts their bindings back, and keying controls in a ControlMap. The fixture registers
 * the Lua function `note` to write to a Journal that ControlProbe also writes its operations to.
 * Each test can then compare one ordered list of lines. Make loads a probe and empties the
 * journal, so checks see only what the test itself triggers.
 */
#include "ControlProbe.h"
#include "Core/Exception.h"
#include "Script/Exception.h"
#include "States/Controls/ControlMap.h"
#include "support/GameFixture.h"

#include <memory>

namespace {

using Lines = std::vector<std::string>;
using State::Control::Base;

// Fires one event of another control from inside a script: what `move` does when it runs
// the scripts of the states and controls it switches.
struct Inner {
    // Registered as a Lua function, so a running script can start another control's "activate"
    // event while the outer script is still running.
    void Fire() { Base::FireEvent(*control, "activate"); }
    Base* control = nullptr;
};

class ControlBaseTest : public test::GameFixture {
protected:
    // `note` is registered once, before any control loads, so every script the tests load writes
    // into the same journal as the probes.
    ControlBaseTest() { game().lua_.Register("note", &journal_, &test::Journal::Note); }

    // A probe read from a `zone` element holding `content`, its journal emptied.
    std::shared_ptr<test::ControlProbe> Make(const std::string& tag, const std::string& content,
                                             const std::string& attributes = "") {
        auto control = std::make_shared<test::ControlProbe>(&journal_, tag);
        Base::LoadCommon(
            *control, test::ElementOf("<zone " + attributes + ">" + content + "</zone>", "zone"));
        // Drops the Load and Reset lines, and any init lines, that LoadCommon wrote, so callers
        // start from an empty journal.
        journal_.Take();
        return control;
    }

    // An event script that notes the event and who is bound.
    static std::string Noting(const std::string& event) {
        // For example, Noting("init") run for probe "a" notes "init a", because `who` answers the
        // probe's tag while it is bound.
        return "<event name=\"" + event + "\">note('" + event + " ' .. who())</event>";
    }

    test::Journal journal_;
};

TEST_F(ControlBaseTest, LoadCommonReadsNameEventsAndClickThenLoadResetAndInit) {
    test::ControlProbe control(&journal_, "a");
    Base::LoadCommon(control,
                     test::ElementOf(R"(<zone name="door" context="walk">)" + Noting("init") +
                                         R"(<event name="render">note('first')</event>)"
                                         R"(<event name="render">note('second')</event>)"
                                         R"(</zone>)",
                                     "zone"));
    // LoadCommon calls Load, then Reset, and only then runs the init script, with the control
    // bound around it.
    EXPECT_EQ(journal_.Take(), (Lines{"Load", "Reset", "Bind a", "init a", "Unbind a"}));
    EXPECT_EQ(control.name_, "door");
    // A control with no click attribute is clickable.
    EXPECT_TRUE(control.clickable_);
    // The later event of one name is the one that runs.
    Base::FireEvent(control, "render");
    EXPECT_EQ(journal_.Take(), (Lines{"Bind a", "second", "Unbind a"}));
}

TEST_F(ControlBaseTest, OnlyTheExactTextNoMakesAControlUnclickableAndEventsNeedNames) {
    // Only the exact lowercase "no" turns clicking off; "No" and an empty value keep the default.
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {R"(click="no")", false}, {R"(click="No")", true}, {R"(click="")", true}};
    for (const auto& [attribute, clickable] : cases) {
        EXPECT_EQ(Make("a", "", attribute)->clickable_, clickable) << attribute;
    }
    try {
        Make("a", "<event>x = 1</event>");
        FAIL() << "an event without a name loaded";
    } catch (const exception& e) {
        EXPECT_STREQ(e.what(), "Configuration error: \n  Attribute 'name' not found at event");
    }
}

TEST_F(ControlBaseTest, PassesRunTheControlAndItsEventInTheirOrder) {
    struct Case {
        void (*pass)(Base&);
        Lines expected;
    };
    // Reset, Render and Stop passes run the script before the control's own operation, StartPass
    // runs Start first, and the other passes run only the script.
    const Case cases[] = {
        {Base::ResetPass, {"Bind a", "reset a", "Unbind a", "Reset"}},
        {Base::RenderPass, {"Bind a", "render a", "Unbind a", "Render"}},
        {Base::StopPass, {"Bind a", "stop a", "Unbind a", "Stop"}},
        {Base::StartPass, {"Start", "Bind a", "start a", "Unbind a"}},
        {Base::DeactivatePass, {"Bind a", "deactivate a", "Unbind a"}},
        {Base::ActivatePass, {"Bind a", "activate a", "Unbind a"}},
        {Base::OnEnter, {"Bind a", "enter a", "Unbind a"}},
        {Base::OnOver, {"Bind a", "over a", "Unbind a"}},
        {Base::OnLeave, {"Bind a", "leave a", "Unbind a"}},
    };
    const auto scripted =
        Make("a", Noting("reset") + Noting("render") + Noting("stop") + Noting("start") +
                      Noting("deactivate") + Noting("activate") + Noting("enter") + Noting("over") +
                      Noting("leave"));
    // Without scripts, or with empty ones, only the control's own operations run: nothing
    // is bound.
    const auto bare = Make("b", R"(<event name="render"></event><event name="reset"/>)");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].pass(*scripted);
        EXPECT_EQ(journal_.Take(), cases[i].expected) << i;
        cases[i].pass(*bare);
        Lines own;
        for (const std::string& line : cases[i].expected) {
            // Lines without a space are the control's own operations. Lines with a space come from
            // binding or scripts, which the bare control must not produce. For ResetPass, own is
            // {"Reset"}.
            if (line.find(' ') == std::string::npos) {
                own.push_back(line);
            }
        }
        EXPECT_EQ(journal_.Take(), own) << i;
    }
}

TEST_F(ControlBaseTest, NestedScriptsGiveTheOuterScriptItsFunctionsBack) {
    const auto outer = Make("a", R"(<event name="activate">note('before ' .. who()))"
                                 R"( fire_inner() note('after ' .. who()))"
                                 R"( local ok = pcall(fire_failing))"
                                 R"( note(tostring(ok) .. ' ' .. who())</event>)");
    const auto inner = Make("b", Noting("activate"));
    const auto failing = Make("c", R"(<event name="activate">note(who()) error('boom')</event>)");
    Inner fireInner{inner.get()};
    Inner fireFailing{failing.get()};
    game().lua_.Register("fire_inner", &fireInner, &Inner::Fire);
    game().lua_.Register("fire_failing", &fireFailing, &Inner::Fire);
    // Something bound `who` for longer, as a state binds its functions while it runs.
    test::ControlProbe state(nullptr, "state");
    // This probe has no journal, so calls to this global `who` note nothing.
    game().lua_.Register("who", &state, &test::ControlProbe::Who);

    Base::ActivatePass(*outer);
    // Inside the outer script, b is bound and then unbound, after which `who` answers "a" again.
    // pcall catches c's error after c is unbound, and the outer script goes on with its own
    // binding.
    EXPECT_EQ(journal_.Take(),
              (Lines{"Bind a", "before a", "Bind b", "activate b", "Unbind b", "after a", "Bind c",
                     "c", "Unbind c", "false a", "Unbind a"}));
    // Once the pass ends, the longer-lived binding of `who` is back.
    EXPECT_EQ(Eval("who()"), "state");
}

TEST_F(ControlBaseTest, AFailingScriptLeavesNothingOfItsControlBound) {
    const auto control = Make("a", R"(<event name="stop">note(who()) error('boom')</event>)");
    // The script's error leaves StopPass as a lua::exception.
    EXPECT_THROW(Base::StopPass(*control), lua::exception);
    // The pass ends at the error: the control's Stop does not run.
    EXPECT_EQ(journal_.Take(), (Lines{"Bind a", "a", "Unbind a"}));
    // Nothing bound `who` globally in this test, so it is nil again after the unbind.
    EXPECT_EQ(Eval("who"), "nil");
}

TEST_F(ControlBaseTest, KeysAreTheNameOrTheTagAndPositionAndLaterKeysWin) {
    const auto screen = test::ElementOf(
        R"(<screen><zone context="1"/><image/><zone name="door" context="2"/>)"
        R"(<zone context="3"/><zone name="zone0" context="4"/><zone name="door" context="5"/>)"
        R"(</screen>)",
        "screen");
    State::Control::ControlMap<State::Control::FlatControl> controls;
    // An unnamed control is keyed by its tag and its index among all elements of that tag, named
    // ones included. The zone with context 3 is the third zone, so its key is zone2.
    State::Control::CreateControls<test::ControlProbe>(screen, "zone", controls);
    State::Control::CreateControls<test::ControlProbe>(screen, "image", controls);
    Lines seen;
    // The expected list is in key order: door, image0, zone0, zone2.
    for (const auto& [key, control] : controls) {
        seen.push_back(key + ":" + control->GetContext() + ":" + control->name_);
    }
    // zone0 is first the unnamed zone, then the one named so; the second "door" wins.
    EXPECT_EQ(seen, (Lines{"door:5:door", "image0::", "zone0:4:zone0", "zone2:3:"}));
}

} // namespace
