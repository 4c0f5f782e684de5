#include "DemoGame.h"

#include "FileSystem/Locator.h"

#include <chrono>
#include <cstdlib>

namespace bench {

DemoGame::DemoGame() {
    // Whatever the caller chose wins; headless by default.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Locator::Instance().Init(KV_GAME_DIR);
    ::opts().windowed_ = true;
    // Made here, after the settings above, which the device and the game read when made.
    dx = std::make_unique<ScopedGlobal<DirectX>>(g_dx);
    game = std::make_unique<ScopedGlobal<Game>>(g_game);
    effects = std::make_unique<ScopedGlobal<Effects>>(g_effects);
    engine = std::make_unique<Engine>();
}

bool DemoGame::RunTo(const std::string& state) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::game().map_.Current() != state && std::chrono::steady_clock::now() < until) {
        engine->OnIdle();
    }
    return ::game().map_.Current() == state;
}

} // namespace bench
