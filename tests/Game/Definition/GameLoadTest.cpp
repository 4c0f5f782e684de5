/*
 * Checks that loading a definition reads the idle settings and the map, and that each kind of
 * failure ends the load with a set thrown text and exactly one log line naming where it happened.
 * Each case writes a definition into a temporary tree and points the locator at it. It then calls
 * Load on the fixture's game and compares the text caught from the throw with the lines logged
 * since the case began. The helpers Definition, Idle and Map build the XML, and leaving one of
 * them empty drops that element. Lua errors are checked both while a definition is read and
 * afterwards, by firing events and clicking zones on the loaded screen.
 */
#include "Core/Exception.h"
#include "DefinitionFixture.h"
#include "LogFile.h"
#include "States/Base.h"
#include "States/Screen.h"
#include "support/TestSupport.h"
#include "support/ThrownText.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <functional>
#include <lua.hpp>

namespace {

// The text of the error an action throws: what() of a standard exception (the engine's own
// included), empty when nothing is thrown.
std::string Thrown(const std::function<void()>& action) {
    // Only exceptions derived from std::exception are caught here; anything else leaves the helper
    // and fails the test that called it.
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    // An empty result cannot tell a load that threw nothing from one whose what() is empty; the
    // cases below expect a non-empty text.
    return "";
}

// The what() of boost::bad_lexical_cast, expected wherever an attribute's text cannot be read as a
// number.
const char* const kNotANumber =
    "bad lexical cast: source type value could not be interpreted as target";

// Each test gets its own temporary directory, so a test that loads several definitions rewrites
// one file in one tree.
class GameLoadTest : public test::DefinitionFixture {
protected:
    // A tree whose definition is `xml`.
    void WithDefinition(const std::string& xml) {
        // The locator looks for the definition in the tree's Data folder, so the file goes there;
        // a later call replaces the earlier case's file.
        test::WriteFile(dir_ / "Data" / "korvantine.xml", xml);
        // The locator is pointed at the tree again after each write, before the next Load.
        UseTree(dir_.Path().string());
    }

    // The idle element goes inside settings; passing an empty idle or map gives a document without
    // that element, which the "no idle" and "no map" cases use.
    static std::string Definition(const std::string& idle, const std::string& map) {
        return "<korvantine><settings>" + idle +
               "</settings><cursor tex=\"c\"/><inventory tex=\"\" back=\"\"/><library tex=\"\"/>" +
               map + "</korvantine>";
    }

    // Only the delay varies. The other values are read back in the first test: period 0.5 and 2,
    // and amplitudes 1e-3 (0.001) and -0.25.
    static std::string Idle(const std::string& delay) {
        return R"(<idle period_x="0.5" period_y="2" ampl_x="1e-3" ampl_y="-0.25" delay=")" + delay +
               "\"/>";
    }

    // Part "p" starts at state "s". The states text goes after the empty sounds and textures, so
    // it may also close this part and open another, as the later-part case does.
    static std::string Map(const std::string& states) {
        return R"(<map autoload="p" menu="m"><part name="p" start="s" load="l" effect="e">)"
               "<sounds/><textures/>" +
               states + "</part></map>";
    }

    test::TempDir dir_;
};

// The idle settings and the map are read; the script API is there before the first state's
// "init" runs; names are the file's bytes, whatever their code page.
TEST_F(GameLoadTest, ReadsTheSettingsAndTheMapWithTheApiInPlace) {
    // The name holds the single byte 0xE9 under a windows-1252 declaration, and the lookup below
    // uses the same byte.
    WithDefinition(
        R"(<?xml version="1.0" encoding="windows-1252"?>)" +
        Definition(
            Idle("4000"),
            Map("<screen name=\"caf\xE9\" src=\"s.png\"><event name=\"init\">seen = "
                "type(move) .. type(vars) .. type(vardump) .. type(game_exit)</event></screen>")));
    game().Load();
    const Game::Idle& idle = game().idle_;
    // All five idle fields are compared at once, so a field read into the wrong member shows up as
    // a single mismatch.
    EXPECT_EQ(
        std::vector<float>({idle.period_x, idle.period_y, idle.ampl_x, idle.ampl_y, idle.delay}),
        std::vector<float>({0.5f, 2.0f, 0.001f, -0.25f, 4000.0f}));
    EXPECT_NE(game().map_.GetState("caf\xE9"), nullptr);
    EXPECT_EQ(game().map_.MenuState(), "m");
    lua_State* L = game().lua_.Handle();
    // Pushes the global that the init event set; the pop afterwards leaves the interpreter's stack
    // as it was.
    lua_getfield(L, LUA_GLOBALSINDEX, "seen");
    // Each type() is concatenated in order: move, vars, vardump and game_exit, so the string shows
    // vars is a table and the other three are functions.
    EXPECT_STREQ(lua_tostring(L, -1), "functiontablefunctionfunction");
    lua_pop(L, 1);
}

// Each failure keeps its error text and is logged once before it leaves, with where it is.
TEST_F(GameLoadTest, FailuresEndTheLoadAndSayWhere) {
    // The three XML-level failures and the missing-element failures all throw the same short text;
    // only the logged line carries the detail and the line and column.
    struct {
        const char* what;
        std::string xml;
        std::string error;
        std::string logged;
    } const cases[] = {
        {"not XML", "<korvantine>\n  <settings>\n</korvantine>", "HRESULT: 1\n",
         "Definition error: not well-formed XML: line 3, column 3: Start-end tags mismatch"},
        {"two roots", "<korvantine/>\n<korvantine/>", "HRESULT: 1\n",
         "Definition error: not well-formed XML: line 2, column 2: a second document element"},
        {"bad reference", "<korvantine>\n<a b='&nbsp;'/></korvantine>", "HRESULT: 1\n",
         "Definition error: not well-formed XML: line 2, column 2: a '<' or a bad reference in "
         "attribute 'b'"},
        {"not UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korvantine a=\"caf\xE9\"/>",
         "HRESULT: 1\n",
         "Definition error: not well-formed XML: line 2, column 19: bytes that are not UTF-8 in a "
         "document declared UTF-8"},
        {"no settings", "<korvantine><cursor/>" + Map("") + "</korvantine>", "HRESULT: 1\n",
         "Definition error: element 'settings' is missing in korvantine"},
        {"no idle", Definition("", Map("")), "HRESULT: 1\n",
         "Definition error: element 'idle' is missing in korvantine/settings"},
        {"no cursor",
         "<korvantine><settings>" + Idle("1") + "</settings>" + Map("") + "</korvantine>",
         "HRESULT: 1\n", "Definition error: element 'cursor' is missing in korvantine"},
        {"no map", Definition(Idle("1"), ""), "HRESULT: 1\n",
         "Definition error: element 'map' is missing in korvantine"},
        {"cursor without atlas",
         "<korvantine><settings>" + Idle("1") + "</settings><cursor/>" + Map("") + "</korvantine>",
         "Configuration error: \n  Attribute 'tex' not found at cursor",
         "Definition error: attribute 'tex' is missing at korvantine/cursor"},
        {"idle attribute missing",
         Definition(R"(<idle period_x="1" period_y="1" ampl_x="1" ampl_y="1"/>)", Map("")),
         "Configuration error: \n  Attribute 'delay' not found at idle",
         "Definition error: attribute 'delay' is missing at korvantine/settings/idle"},
        {"idle attribute not a number", Definition(Idle("1.5x"), Map("")), kNotANumber,
         "Definition error: attribute 'delay' is \"1.5x\" at korvantine/settings/idle"},
    };
    // Each case rewrites the file and loads the same game object again; the log is read only from
    // the point this case began.
    for (const auto& c : cases) {
        WithDefinition(c.xml);
        test::LogFileSince log;
        EXPECT_EQ(Thrown([&] { game().Load(); }), c.error) << c.what;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logged}) << c.what;
    }
    // Every spelling here must be refused as the delay: a trailing space, empty, NaN and infinity
    // spellings, an overflowing 1e999 and a hex float.
    for (const char* value :
         {"1.5x", "", "one", "1 ", "nan", "NaN", "inf", "-inf", "infinity", "1e999", "0x1p3"}) {
        WithDefinition(Definition(Idle(value), Map("")));
        EXPECT_THROW(game().Load(), boost::bad_lexical_cast) << value;
    }
}

// A state or control that cannot be read names its part, state, control (kind and key), the
// attribute and its value, and the element's path; the error text is the one it always was. A
// stripe must be defined by the time an image naming it is read: not in a later part.
TEST_F(GameLoadTest, AStateOrControlThatCannotBeReadSaysWhere) {
    // Used only by the last case, whose screen lacks src, so the error must come before the init
    // event would trace.
    const std::string state = "<event name=\"init\">trace('read')</event>";
    // The path prefixes that the expected log lines end with, using the part and state names the
    // cases declare.
    const std::string screenAt = "korvantine/map/part[@name='p']/screen[@name='s']";
    const std::string panoAt = "korvantine/map/part[@name='p']/pano[@name='h']";
    struct {
        const char* what;
        std::string states;
        std::string error;
        std::string logged;
    } const cases[] = {
        {"mapped image of no stripe",
         R"(<screen name="s" src="s.png"><imagemapped name="door" tex="nostripe" start="a">)"
         R"(<state name="a" frame="1"/></imagemapped></screen>)",
         "No stripe 'nostripe'",
         "Definition error in part 'p', state 's', control imagemapped 'door': attribute 'tex' "
         "is \"nostripe\" at " +
             screenAt + "/imagemapped[@name='door']"},
        {"mapped image of a stripe defined in a later part",
         R"(<screen name="s" src="s.png"><imagemapped name="door" tex="late" start="a"/></screen>)"
         R"(</part><part name="q" start="s" load="l" effect="e"><sounds/>)"
         R"(<textures><stripe name="late" width="4" height="4"/></textures>)",
         "No stripe 'late'",
         "Definition error in part 'p', state 's', control imagemapped 'door': attribute 'tex' "
         "is \"late\" at " +
             screenAt + "/imagemapped[@name='door']"},
        {"frames of 0",
         R"(<pano name="h" src="c"><image name="sign" tex="t.png" frames="0" side="1")"
         R"( start="a"/></pano>)",
         "Configuration error: \n  Attribute 'frames' out of range (1 or more) at image 't.png'",
         "Definition error in part 'p', state 'h', control image 'sign': attribute 'frames' is "
         "\"0\" at " +
             panoAt + "/image[@name='sign']"},
        {"side above 5",
         R"(<pano name="h" src="c"><imagemapped tex="st" side="6" start="a"/></pano>)",
         "Configuration error: \n  Attribute 'side' out of range (0 to 5) at image",
         "Definition error in part 'p', state 'h', control imagemapped 'imagemapped0': attribute "
         "'side' is \"6\" at " +
             panoAt + "/imagemapped"},
        {"control attribute missing",
         R"(<screen name="s" src="s.png"><image tex="a.png" frames="1"/><image tex="b.png")"
         R"( frames="1" start="x"/></screen>)",
         "Configuration error: \n  Attribute 'start' not found at image",
         "Definition error in part 'p', state 's', control image 'image0': attribute 'start' is "
         "missing at " +
             screenAt + "/image[1]"},
        {"image state attribute missing",
         R"(<screen name="s" src="s.png"><image name="i" tex="a.png" frames="1" start="a">)"
         R"(<state name="a" frame="x"/></image></screen>)",
         kNotANumber,
         "Definition error in part 'p', state 's', control image 'i': attribute 'frame' is "
         "\"x\" at " +
             screenAt + "/image[@name='i']/state[@name='a']"},
        {"transition time that is not finite",
         R"(<screen name="s" src="s.png"/><transition name="t" from="s" to="s" out="nan"/>)",
         "Bad float format",
         "Definition error in part 'p', state 't': attribute 'out' is \"nan\" at "
         "korvantine/map/part[@name='p']/transition[@name='t']"},
        {"state attribute missing", "<screen name=\"s\">" + state + "</screen>",
         "Configuration error: \n  Attribute 'src' not found at screen",
         "Definition error in part 'p', state 's': attribute 'src' is missing at " + screenAt},
    };
    // Part p defines stripe "st", so in the "side above 5" case the tex resolves and only the side
    // is at fault.
    for (const auto& c : cases) {
        WithDefinition(Definition(
            Idle("1"), R"(<map autoload="p" menu="m"><part name="p" start="s" load="l" effect="e">)"
                       R"(<sounds/><textures><stripe name="st" width="4" height="4"/></textures>)" +
                           c.states + "</part></map>"));
        test::LogFileSince log;
        EXPECT_EQ(Thrown([&] { game().Load(); }), c.error) << c.what;
        const std::vector<std::string> lines = log.Lines();
        // Exactly one line starts with "Definition error", so the failure is logged once and not
        // again by each caller it passes through.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.rfind("Definition error", 0) == 0;
                                }),
                  1)
            << c.what;
        // The error line must also be the last line logged, after anything the load wrote earlier.
        EXPECT_EQ(lines.empty() ? "" : lines.back(), c.logged) << c.what;
    }
}

// A Lua error logs the interpreter's own message (chunk name and line) with the part, state,
// control and event whose script it was, while the definition is read and while the game
// runs; the error's text stays as it was. A move to no state is logged the same way, and the
// script goes on.
// The text of an error of a script that ran `code`.
std::string Failed(const std::string& code) {
    // The text a lua::exception carries for a script that failed to run; the interpreter's own
    // message appears only in the log.
    return "LUA: Runtime error\nMessage: Execute - call failed\nCode: " + code;
}

TEST_F(GameLoadTest, ALuaErrorSaysWhoseScriptItWas) {
    WithDefinition(Definition(
        Idle("1"), Map(R"(<screen name="s" src="s.png"><event name="start">x = nil + 1</event>)"
                       R"(<zone name="z">
nosuch()</zone><zone name="n">trace(nil)</zone><zone name="m">move('nowhere')</zone>)"
                       R"(</screen>)"
                       R"(<screen name="t" src="t.png"><zone><event name="init">)"
                       R"(if lost then error('lost') end</event></zone></screen>)")));
    // The first load runs t's init with lost unset, so it succeeds.
    game().Load();
    // Screen is needed to reach FireEvent and the controls; a failed cast stops the test.
    const auto screen = std::dynamic_pointer_cast<State::Screen>(game().map_.GetState("s"));
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* what;
        std::function<void()> run;
        std::string logged;
        std::string error; // the error's own text
    } cases[] = {
        {"state event", [&] { screen->FireEvent("start"); },
         "Lua error in part 'p', state 's', event 'start': [string \"x = nil + 1\"]:1: attempt "
         "to perform arithmetic on a nil value",
         Failed("x = nil + 1")},
        {"zone click (logged, and the game goes on)", [&] { screen->Controls().at("z")->Click(); },
         "Lua error in part 'p', state 's', control zone 'z', event 'click': [string \"...\"]:2: "
         "attempt to call global 'nosuch' (a nil value)",
         Failed("\nnosuch()")},
        {"an argument an engine function refuses", [&] { screen->Controls().at("n")->Click(); },
         "Lua error in part 'p', state 's', control zone 'n', event 'click': [string "
         "\"trace(nil)\"]:1: Not a string",
         "Not a string"},
        {"a move to no state (logged, and the script goes on)",
         [&] { screen->Controls().at("m")->Click(); },
         "Lua error in part 'p', state 's', control zone 'm', event 'click': [string "
         "\"move('nowhere')\"]:1: Trying to get undefined state 'nowhere'",
         ""},
        {"control event while the definition is read",
         [&] {
             // lost is set in the same interpreter before the reload, so this time t's zone init
             // raises while the definition is read.
             game().lua_.Execute("lost = true");
             game().Load();
         },
         "Lua error in part 'p', state 't', control zone 'zone0', event 'init': [string \"if "
         "lost then error('lost') end\"]:1: lost",
         Failed("if lost then error('lost') end")},
    };
    for (const auto& c : cases) {
        test::LogFileSince log;
        std::string error;
        try {
            c.run();
        } catch (const lua::exception& e) {
            error = e.Text();
        }
        const std::vector<std::string> lines = log.Lines();
        // The expected line must appear exactly; lines logged before it by the same run are
        // allowed.
        const auto logged = std::find(lines.begin(), lines.end(), c.logged);
        ASSERT_NE(logged, lines.end()) << c.what;
        // Exactly one line of either prefix, so a Lua error inside the load is not logged again as
        // a definition error.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.rfind("Lua error", 0) == 0 ||
                                           line.rfind("Definition error", 0) == 0;
                                }),
                  1)
            << c.what;
        // The error's own text, thrown on, or logged next by the click's catcher.
        const std::string& expected = c.error;
        // For example, Failed("\nnosuch()") has three newlines, so count is 4.
        const auto count = std::count(expected.begin(), expected.end(), '\n') + 1;
        // When nothing was thrown and at least count lines follow the logged one, the error text
        // is rebuilt from them. For the move case the expected text is empty, so any line logged
        // after its error would be read here and fail the case.
        if (error.empty() && lines.end() - logged > count) {
            error = logged[1];
            // Joins the lines from logged[1] up to logged[count] with newlines; for zone z that is
            // four lines.
            for (auto line = logged + 2; line != logged + 1 + count; ++line) {
                error += "\n" + *line;
            }
        }
        EXPECT_EQ(error, expected) << c.what;
    }
}

TEST_F(GameLoadTest, MissingDefinition) {
    // Nothing was written into this tree, so Data holds no definition.
    UseTree(dir_.Path().string());
    test::LogFileSince log;
    // The thrown text and the logged line differ in wording: "Cannot load" is thrown, while
    // "Cannot open file" is the one line logged.
    EXPECT_EQ(test::ThrownText([&] { game().Load(); }), "Cannot load 'korvantine.xml'");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Cannot open file 'korvantine.xml'"});
}

} // namespace
