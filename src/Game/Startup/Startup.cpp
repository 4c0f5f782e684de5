/*
 * Runs the start-up block inside a catch-all that turns any escaping error into text and exit code
 * 1, and names the sound placement settings for the log.
 */
#include "Game/Startup/Startup.h"

#include "Core/Exception.h"
#include "Script/Exception.h"

namespace {

// Null for a value outside the three known placements, so PlacementLines writes no line for it.
const char* PlacementName(std::int32_t placement) {
    switch (placement) {
    case Opts::kPlacementAuto:
        return "auto";
    case Opts::kPlacementSoft:
        return "soft";
    case Opts::kPlacementHard:
        return "hard";
    default:
        return nullptr;
    }
}

} // namespace

int RunProtected(const std::function<int()>& block, std::string& error) {
    // Cleared first, so an empty error after the call means the block ended normally.
    error.clear();
    try {
        return block();
    } catch (const exception& e) {
        error = e.what();
    } catch (const lua::exception& e) {
        error = e.Text();
    } catch (...) {
        error = "Unspecified error";
    }
    return 1;
}

std::vector<std::string> PlacementLines(const Opts::Data& data) {
    std::vector<std::string> lines;
    if (const char* name = PlacementName(data.soundBuffer_)) {
        lines.push_back(std::string("Sound buffer placement: ") + name);
    }
    if (const char* name = PlacementName(data.soundMixer_)) {
        lines.push_back(std::string("Sound mixing: ") + name);
    }
    return lines;
}
