/*
 * Tests how Map reads a definition: which sound attributes set flags, how a repeated part merges
 * its sounds, which missing items make Load throw, how neighbouring resources of one name
 * collapse, and where a picture keeps its background mark. Each test builds its XML with
 * MapElement or PartXml, loads it into a fresh Map and inspects the parts and resources the map
 * keeps.
 */
#include "Game/Map/Map.h"

#include "Core/Exception.h"
#include "MapXml.h"
#include "support/GameFixture.h"
#include "support/ThrownText.h"

#include <map>

namespace {

using MapTest = test::GameFixture;

// Any flag attribute present sets its flag unless its value is exactly "no", so an empty value or
// "NO" still sets it; the four flags together make 15.
TEST_F(MapTest, SoundFlagsAreSetUnlessExactlyNo) {
    struct {
        const char* attributes;
        unsigned int flags;
    } const cases[] = {
        {"", 0},
        {R"(pan="no" reverb="no" stream="no" loop="no")", 0},
        {R"(pan="")", SoundDef::kPan},
        {R"(pan="NO")", SoundDef::kPan},
        {R"(reverb="yes")", SoundDef::kReverb},
        {R"(stream="1")", SoundDef::kStream},
        {R"(loop="No")", SoundDef::kLoop},
        {R"(pan="x" reverb="x" stream="x" loop="x")", 15},
    };
    for (const auto& c : cases) {
        // The sound element is wrapped in a root so that ReadSoundDef is given a lone element.
        const auto doc = XmlDom::LoadString(std::string("<korvantine><sound src=\"a.ogg\" ") +
                                            c.attributes + "/></korvantine>");
        const SoundDef def = Map::ReadSoundDef(XmlDom::Child(XmlDom::Root(doc), "sound"));
        EXPECT_EQ(def.src_, "a.ogg");
        EXPECT_EQ(def.flags_, c.flags) << c.attributes;
    }
}

// A part defined again: the later definition names the states, sounds accumulate and the
// first of a path wins; "silence" is no sound.
TEST_F(MapTest, PartSoundsAndRepeatedParts) {
    Map map;
    // "p1" appears twice: the second element sets start, load and effect and adds c.ogg. "silence"
    // is dropped, the first a.ogg (loop) wins over the second (pan), and b.wav keeps its stream
    // flag from the first definition.
    map.Load(test::MapElement(
        test::PartXml("p1", "",
                      R"(<sound src="silence"/><sound src="a.ogg" loop="yes"/>)"
                      R"(<sound src="a.ogg" pan="yes"/><sound src="b.wav" stream="yes"/>)") +
        test::PartXml("p2", "") +
        R"(<part name="p1" start="again" load="l2" effect="cinema"><sounds>)"
        R"(<sound src="c.ogg"/><sound src="b.wav"/></sounds><textures/></part>)"));
    // Three part elements give two parts, because "p1" is defined twice.
    ASSERT_EQ(map.GetParts().size(), 2u);
    const Map::Part* p1 = map.GetPart("p1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->start_ + " " + p1->load_ + " " + p1->effect_, "again l2 cinema");
    ASSERT_EQ(p1->sounds_.size(), 3u);
    EXPECT_EQ(p1->sounds_.at("a.ogg").flags_, SoundDef::kLoop);
    EXPECT_EQ(p1->sounds_.at("b.wav").flags_, SoundDef::kStream);
    EXPECT_EQ(p1->sounds_.at("c.ogg").flags_, 0u);
}

TEST_F(MapTest, RequiredItemsFailTheLoad) {
    // Each entry lacks one item: the effect, the sounds, the textures, a screen's name, an event's
    // name or a video's name. The exact text is checked only where one is given.
    const std::pair<std::string, const char*> incomplete[] = {
        {R"(<part name="p" start="s" load="l"><sounds/><textures/></part>)", nullptr},
        {R"(<part name="p" start="s" load="l" effect="e"><textures/></part>)", nullptr},
        {R"(<part name="p" start="s" load="l" effect="e"><sounds/></part>)", nullptr},
        {test::PartXml("p", R"(<screen effect="x"/>)"), nullptr},
        {test::PartXml("p", R"(<pano name="a"><event>x = 1</event></pano>)"), nullptr},
        {test::PartXml("p", "<video/>"),
         "Configuration error: \n  Attribute 'name' not found at video"},
    };
    for (const auto& [xml, text] : incomplete) {
        Map map;
        // A non-empty text is taken as the sign that the load threw.
        const std::string thrown = test::ThrownText([&] { map.Load(test::MapElement(xml)); });
        EXPECT_NE(thrown, "") << xml;
        if (text) {
            EXPECT_EQ(thrown, text);
        }
    }
}

TEST(MapResources, NeighboursOfOneNameCollapse) {
    std::vector<MapResource> list = {{"A", 1, true}, {"A", 2},       {"B", 1, true},
                                     {"A", 1, true}, {"C", 2},       {"C", 2},
                                     {"C", 1},       {"D", 1, true}, {"D", 1, true}};
    // Worked trace: "A1b A2" becomes A1, taking the first kind and losing the mark since A2 had
    // none. "B1b" and the second "A1b" are no longer neighbours of one name and stay. "C2 C2 C1"
    // becomes C2, and "D1b D1b" stays a background.
    CollapseNeighbours(list);
    std::string collapsed;
    for (const MapResource& r : list) {
        collapsed += r.name_ + std::to_string(r.kind_) + (r.background_ ? "b " : " ");
    }
    // A run stays a background only when all of it was.
    EXPECT_EQ(collapsed, "A1 B1b A1b C2 D1b ");
}

// A picture keeps the background mark, which lets its texture keep only the rows the frame
// shows, only where every state of every part that names it draws it as a background.
TEST_F(MapTest, BackgroundsAreMarkedWhereEveryUseIsOne) {
    // hall.png is a screen background in both parts and keeps its mark. shared.png loses it even
    // in "intro" because "house" uses it as an image, and desk.png loses it because pano "e" names
    // it as well.
    Map map;
    map.Load(test::MapElement(
        test::PartXml("intro",
                      R"(<screen name="a" src="hall.png"/>)"
                      R"(<screen name="b" src="shared.png"/>)"
                      R"(<transition name="t_a_b" from="a" to="b"><flash screen="flash.png"/>)"
                      R"(</transition>)") +
        test::PartXml(
            "house",
            R"(<screen name="c" src="hall.png"/>)"
            R"(<screen name="d" src="desk.png">)"
            R"(<image tex="shared.png" frames="1" start="a"><state name="a" frame="1"/></image></screen>)"
            R"(<pano name="e" src="desk.png"/>)")));
    // Each record adds one character under its part, name and kind, so a duplicate record would
    // show up as a longer string such as "bb".
    std::map<std::string, std::string> marks;
    for (const auto& [part, record] : map.GetParts()) {
        for (const MapResource& r : record.resources_) {
            marks[part + " " + r.name_ + std::to_string(r.kind_)] += r.background_ ? "b" : "-";
        }
    }
    EXPECT_EQ(marks, (std::map<std::string, std::string>{{"intro hall.png1", "b"},
                                                         {"intro shared.png1", "-"},
                                                         {"intro flash.png1", "b"},
                                                         {"house hall.png1", "b"},
                                                         {"house desk.png1", "-"},
                                                         {"house shared.png1", "-"},
                                                         {"house desk.png2", "-"}}));
}

} // namespace
