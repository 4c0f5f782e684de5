/*
 * Checks two pure static helpers of Engine. FullWeight maps the brightness option to the final
 * pass's gamma, and FrameRate turns a counter frequency and two readings into frames per second.
 */
#include "Game/Frame/Engine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(EngineMath, GammaOfTheFinalPassClampsBrightness) {
    struct Case {
        float brightness, gamma;
    };
    // Brightness 0, 0.5 and 1 give gamma 5, 1 and 1/1.8. Values past either end take the nearest
    // edge's gamma, and NaN acts as 0.5.
    for (const Case& c :
         {Case{0.0f, 5.0f}, Case{0.5f, 1.0f}, Case{1.0f, 1.0f / 1.8f}, Case{2.0f, 1.0f / 1.8f},
          Case{-1.0f, 5.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        EXPECT_NEAR(Engine::FullWeight(c.brightness), c.gamma, 1e-5f) << c.brightness;
    }
}

// Equal or reversed counter readings (a coarse clock) give 0 instead of a division by zero.
TEST(EngineMath, FrameRateIsZeroUnlessTheCounterAdvanced) {
    struct Case {
        std::int64_t frequency, start, end;
        std::int32_t rate;
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The rate is the frequency over the tick difference, truncated: 1e9/16666667 is about 59.99,
    // which gives 59. A rate beyond int32 is capped at its maximum.
    for (const Case& c :
         {Case{1000000000, 5, 5, 0}, Case{1000000000, 9, 5, 0}, Case{1000000000, 0, 16666667, 59},
          Case{1000, 0, 1, 1000}, Case{kMax, 0, 1, std::numeric_limits<std::int32_t>::max()}}) {
        EXPECT_EQ(Engine::FrameRate(c.frequency, c.start, c.end), c.rate)
            << c.start << " -> " << c.end;
    }
}

} // namespace
