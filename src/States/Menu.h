#pragma once

#include "States/Screen.h"

namespace State {

// A screen of the game's menu; it never shows the inventory.
class Menu : public Screen {
public:
    bool ShowInventory() override { return false; }
    // Menus are neither saved nor reset: a new or loaded game leaves their controls as the
    // player last saw them (no "reset" reaches them); the menu's own "init" and "reset"
    // events still run.
    void LoadState(xs::IArchive& archive) override { Base::LoadState(archive); }
    void SaveState(xs::OArchive& archive) override { Base::SaveState(archive); }
    void Reset() override { Base::Reset(); }
};

} // namespace State
