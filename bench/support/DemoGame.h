#pragma once

#include "Effects/Effects.h"
#include "Game/Frame/Engine.h"
#include "Game/Game.h"
#include "Game/Options/Opts.h"
#include "Game/Startup/DirectX.h"
#include "Game/Startup/Startup.h"
#include "Platform/Window/CCustomMessageLoop.h"

#include <memory>
#include <string>
#include <wx/init.h>

namespace bench {

// The process-wide objects as the start-up routine makes them, over the assembled demo game
// (KV_GAME_DIR), windowed and headless unless the environment names SDL drivers. No frame has
// run yet: a benchmark first sets up what its measure needs, then runs the game to its menu.
// The objects are destroyed in the reverse order, as the start-up routine tears down.
struct DemoGame {
    DemoGame();

    // Frames until `state` is current (through its transition); false after 20 s.
    bool RunTo(const std::string& state);

    wxInitializer library;
    CCustomMessageLoop loop;
    ScopedGlobal<Opts::Data> opts_{g_opts};
    std::unique_ptr<ScopedGlobal<DirectX>> dx;
    std::unique_ptr<ScopedGlobal<Game>> game;
    std::unique_ptr<ScopedGlobal<Effects>> effects;
    std::unique_ptr<Engine> engine;
};

} // namespace bench
