/*
 * Two threads each write ten thousand distinct lines to one log file at the same time. The file
 * must then hold exactly those twenty thousand lines, none torn or merged.
 */
#include "Core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

// Two threads writing at once leave every line intact in the file.
TEST(LogThreads, ConcurrentWritersNeverInterleave) {
    constexpr int kLines = 10000;
    const auto line = [](char who, int i) {
        return std::string(1, who) + " line number " + std::to_string(i) +
               " of the preload worker and the user-interface thread";
    };
    test::TempDir dir;
    std::set<std::string> expected;
    {
        // The log lives in this block, so it is destroyed after both joins and before the file is
        // read.
        Log log((dir / "t.log").string());
        auto writer = [&](char who) {
            for (int i = 0; i < kLines; ++i) {
                log.Write(line(who, i));
            }
        };
        std::thread a(writer, 'a');
        std::thread b(writer, 'b');
        a.join();
        b.join();
    }
    for (int i = 0; i < kLines; ++i) {
        expected.insert({line('a', i), line('b', i)});
    }
    const std::vector<std::string> lines = test::SplitLines(test::ReadFile(dir / "t.log"));
    // The count catches lost or joined lines, and comparing sets catches any line whose text was
    // mixed with another.
    ASSERT_EQ(lines.size(), 2u * kLines);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
}

} // namespace
