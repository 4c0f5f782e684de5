/*
 * Tests two start-up helpers. ScopedGlobal fills an empty global pointer through a factory and
 * clears it again when the scope ends, in reverse order on an error. PlacementLines turns the
 * sound placement options into log lines. Tracked records each construction and destruction in one
 * shared list, so the order of creation and teardown can be compared as a whole.
 */
#include "Game/Startup/Startup.h"

#include "Core/Exception.h"

#include <gtest/gtest.h>

namespace {

struct Tracked {
    // Static and shared by every instance, so the test clears it first.
    static inline std::vector<std::string> events_;
    std::string name_;
    explicit Tracked(std::string name) : name_(std::move(name)) { events_.push_back("+" + name_); }
    ~Tracked() { events_.push_back("-" + name_); }
};

Tracked* g_first = nullptr;
Tracked* g_second = nullptr;

// An error destroys what was created, in reverse order; an object that already existed is
// kept (not replaced) and destroyed at the end of the scope.
TEST(ScopedGlobal, ErrorsUnwindInReverseAndExistingObjectsAreKept) {
    Tracked::events_.clear();
    std::string error;
    RunProtected(
        []() -> int {
            ScopedGlobal<Tracked> first(g_first, [] { return new Tracked("first"); });
            ScopedGlobal<Tracked> second(g_second, [] { return new Tracked("second"); });
            throw exception("step failed");
        },
        error);
    EXPECT_EQ(error, "step failed");
    EXPECT_EQ(g_first, nullptr);
    EXPECT_EQ(g_second, nullptr);
    // Placed before the holder exists: the holder's factory must not run (no "+late" event), yet
    // the holder still destroys this object when its scope closes.
    g_first = new Tracked("early");
    {
        ScopedGlobal<Tracked> holder(g_first, [] { return new Tracked("late"); });
        EXPECT_EQ(g_first->name_, "early");
    }
    EXPECT_EQ(g_first, nullptr);
    EXPECT_EQ(Tracked::events_, (std::vector<std::string>{"+first", "+second", "-second", "-first",
                                                          "+early", "-early"}));
}

TEST(PlacementLines, OneLineEachForKnownValuesOnly) {
    Opts::Data d;
    EXPECT_EQ(PlacementLines(d),
              (std::vector<std::string>{"Sound buffer placement: auto", "Sound mixing: auto"}));
    d.soundBuffer_ = Opts::kPlacementSoft;
    d.soundMixer_ = Opts::kPlacementHard;
    EXPECT_EQ(PlacementLines(d),
              (std::vector<std::string>{"Sound buffer placement: soft", "Sound mixing: hard"}));
    // 7 is not one of the known placement values, so its line is dropped and only the mixer line
    // remains.
    d.soundBuffer_ = 7;
    EXPECT_EQ(PlacementLines(d), (std::vector<std::string>{"Sound mixing: hard"}));
}

} // namespace
