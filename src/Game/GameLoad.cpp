// Loading the game definition "korvantine.xml".

#include "Core/Exception.h"
#include "FileSystem/Locator.h"
#include "Game/Definition/XmlNumber.h"
#include "Game/Game.h"
#include "Script/Where.h"

#include <cstdint>
#include <vector>

void Game::Load() {
    std::vector<std::uint8_t> bytes;
    if (!Locator::Instance().ReadAll("korvantine.xml", bytes)) {
        throw exception("Cannot load 'korvantine.xml'");
    }
    // An error while reading is logged with what was being read (Where).
    Where::Reading([&] {
        const XmlDom::Document document =
            XmlDom::LoadString(std::string(bytes.begin(), bytes.end()));
        const XmlDom::Element root = XmlDom::Root(document);
        LoadIdle(XmlDom::Child(root, "settings"));
        cursor_.Load(XmlDom::Child(root, "cursor"));
        // Before the script API, whose globals bind the cursor and the inventory.
        inventory_.Load(root);
        RegisterApi();
        map_.Load(XmlDom::Child(root, "map"));
    });
}

void Game::LoadIdle(const XmlDom::Element& settings) {
    const XmlDom::Element idle = XmlDom::Child(settings, "idle");
    idle_.period_x = XmlNumber::RequiredFloat(idle, "period_x");
    idle_.period_y = XmlNumber::RequiredFloat(idle, "period_y");
    idle_.ampl_x = XmlNumber::RequiredFloat(idle, "ampl_x");
    idle_.ampl_y = XmlNumber::RequiredFloat(idle, "ampl_y");
    idle_.delay = XmlNumber::RequiredFloat(idle, "delay");
}
