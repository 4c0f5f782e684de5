/*
 * Dirt spots are created on a fixed timetable from the elapsed Game::Time, each placed and cut
 * from its picture strip with random numbers, drawn every frame and dropped once their 50 ms have
 * passed. Render is the per-frame entry: it calls Update to add the due spots, draws every live
 * spot, then removes the expired ones. The random numbers come from two private twisters seeded
 * the same way, so a run's spots repeat from start to start.
 */
#include "Effects/Dirt.h"

#include "Core/Check.h"
#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Platform/Gfx/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// The classic seeding of the twister with 4357: state word j is 4357 * 69069^(j+1) modulo
// 2^32; the engine then stands at the end of its state.
struct ClassicSeed {
    using result_type = std::uint32_t;
    template <typename It>
    void generate(It begin, It end) const {
        // Unsigned arithmetic wraps modulo 2^32; multiplying before the store makes the first word
        // 4357 * 69069.
        std::uint32_t word = 4357;
        for (It at = begin; at != end; ++at) {
            word *= 69069u;
            *at = word;
        }
    }
};

std::mt19937 SeededTwister() {
    ClassicSeed seed;
    return std::mt19937(seed);
}

} // namespace

int Dirt::RandomCell() {
    // Each function owns its own engine, so RandomCell and RandomReal each walk the same sequence
    // from the start independently.
    static std::mt19937 generator = SeededTwister();
    // Four equal buckets of the 32-bit range.
    return static_cast<int>(static_cast<std::uint32_t>(generator()) >> 30);
}

float Dirt::RandomReal() {
    static std::mt19937 generator = SeededTwister();
    // The draw is scaled by 2^-32 into 0 to 1; rounding to float can make the largest draws reach
    // 1.0.
    const float u = static_cast<float>(static_cast<std::uint32_t>(generator())) * 0x1p-32f;
    return 0.0f + (1.0f - 0.0f) * u;
}

void Dirt::Render() {
    if (last_ < 0.0f) {
        last_ = game().Time();
    }
    Update();
    for (const Spot& spot : spots_) {
        Draw(spot);
    }
    const float now = game().Time();
    RemoveExpired(now);
    last_ = now;
}

void Dirt::Update() {
    const float now = game().Time();
    if (last_ < 0.0f) {
        last_ = now;
    }
    // Game::Time is in ms and the accumulators are in seconds. For example, last_ 1000 and now
    // 1600 give dt 0.6: small_ 0.6 goes through 0.35 to 0.1 (two spots) and large_ goes from 0.6
    // to 0.1 (one spot).
    const float dt = std::clamp((now - last_) / 1000.0f, 0.0f, kMaxStep);
    last_ = now;
    small_ += dt;
    large_ += dt;
    while (small_ > 0.25f) {
        AddSpot(kFirstPath, firstMissing_, 128, now);
        small_ -= 0.25f;
    }
    while (large_ > 0.5f) {
        AddSpot(kSecondPath, secondMissing_, 64, now);
        large_ -= 0.5f;
    }
}

void Dirt::AddSpot(const char* path, MissingPicture& missing, int cell, float now) {
    Spot spot;
    spot.tex = SimpleOnce(path, missing);
    spot.end = now + 50.0f;
    // The first draw gives the height and the second the width; swapping them changes every spot's
    // place.
    const float a = RandomReal();
    const float b = RandomReal();
    spot.dst = {b * 1024.0f, a * 768.0f, 0.0f};
    const int k = RandomCell();
    // The picture is a strip of four square cells side by side. For example, cell 128 and k 2 cut
    // {256, 0, 384, 128}.
    spot.rc = {cell * k, 0, cell * k + cell, cell};
    spots_.push_back(std::move(spot));
}

void Dirt::Draw(const Spot& spot) {
    CheckResult(GfxLink::Sprite().Draw(spot.tex, &spot.rc, nullptr, &spot.dst, 0xFFFFFFFF),
                ".\\Effects\\dirt",
                "dx().sprite()->Draw ( spot.tex, & spot.rc, 0, & spot.dst, 0xFFFFFFFF )");
}

void Dirt::RemoveExpired(float now) {
    // A spot that ends exactly at now survives one more frame.
    spots_.remove_if([now](const Spot& spot) { return spot.end < now; });
}
