#include "Core/Log.h"

#include "Core/TextBound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A log file that cannot be opened, or that fails a write (a full disk), is reported once on
// standard error; the log goes on in memory and keeps every line for the console.
TEST(Log, UnusableFileIsReportedOnceAndTheLinesAreKept) {
    test::TempDir dir;
    const std::string missing = (dir / "no-such-folder" / "k.log").string();
    const struct {
        std::string path;
        std::string report;
    } cases[] = {
        {missing, "Cannot open log file '" + missing + "'; logging to memory only\n"},
        {"/dev/full", "Cannot write log file '/dev/full'; logging to memory only\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        Log log(c.path);
        log.Write("kept");
        log.Write("also kept");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        EXPECT_FALSE(log.HasFile()) << c.path;
        EXPECT_EQ(log.Lines(), "kept\nalso kept") << c.path;
    }
}

// Without a file the last ten entries are kept; an entry holding newlines is one entry.
TEST(Log, KeepsTheLastTenEntriesWithoutAFile) {
    Log log("");
    EXPECT_FALSE(log.HasFile());
    EXPECT_EQ(log.Lines(), "");
    for (int i = 1; i <= 10; ++i) {
        log.Write("line " + std::to_string(i));
    }
    log.Write("a\nb");
    EXPECT_EQ(log.Lines(), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\n"
                           "line 10\na\nb");
    // The console draws the kept entries every frame: a long one is kept cut.
    log.Write(std::string(20 << 20, 'l'));
    EXPECT_EQ(test::SplitLines(log.Lines()).back(), std::string(kMaxTextLine, 'l'));
}

TEST(Log, WritesEveryLineToItsFileTruncatingTheOldOne) {
    test::TempDir dir;
    test::WriteFile(dir / "k.log", "old contents\n");
    Log log((dir / "k.log").string());
    EXPECT_TRUE(log.HasFile());
    log.Write("first");
    log.Write("100% %1% done");
    // Flushed at once: readable while the log is open.
    EXPECT_EQ(test::ReadFile(dir / "k.log"), "first\n100% %1% done\n");
}

// Values quoted from files are cut after 80 bytes, never inside a UTF-8 character, and say so.
TEST(Log, LongValuesAreCut) {
    const std::string e = "\xC3\xA9";
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {std::string(80, 'a'), std::string(80, 'a')},
        {std::string(81, 'a'), std::string(80, 'a') + "...[81 bytes, cut]"},
        {std::string(79, 'a') + e + "z", std::string(79, 'a') + "...[82 bytes, cut]"},
        {std::string(78, 'a') + e + "z", std::string(78, 'a') + e + "...[81 bytes, cut]"},
        {std::string(3 << 20, '7'), std::string(80, '7') + "...[3145728 bytes, cut]"},
    };
    for (const auto& [value, quoted] : cases) {
        EXPECT_EQ(LogValue(value), quoted) << value.size();
    }
}

TEST(Log, FormatSubstitutesPositionalPlaceholders) {
    LogFormat("Loaded texture '%1%' (%2%)", "gfx/a.dds", 3);
    EXPECT_EQ(test::SplitLines(Log::Instance().Lines()).back(), "Loaded texture 'gfx/a.dds' (3)");
}

} // namespace
