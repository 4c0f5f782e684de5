// Two writers replace one file at the same time, as two games saving one slot do.

#include "FileSystem/AtomicFile.h"
#include "support/TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Each writer replaces the file many times, in pieces so that its temporary file stays
// half-written for a while, while this thread reads the file over and over: every write
// succeeds, every read finds one writer's whole file, and nothing is left beside the file.
TEST(AtomicFileThreads, TwoWritersOfOneFileNeverLeaveABrokenFile) {
    constexpr int kWrites = 200;
    constexpr std::size_t kPiece = 4096;
    test::TempDir dir;
    const std::string path = (dir / "save_1.kgs").string();
    const std::string texts[] = {std::string(5 * kPiece, 'a'), std::string(7 * kPiece + 1, 'b')};
    ASSERT_TRUE(AtomicFile::WriteWhole(path, texts[0]));

    std::atomic<int> running{2};
    int failed[2] = {0, 0};
    const auto writer = [&](int n) {
        const std::string& text = texts[n];
        for (int i = 0; i < kWrites; ++i) {
            AtomicFile file(path);
            for (std::size_t at = 0; at < text.size(); at += kPiece) {
                const std::size_t size = std::min(kPiece, text.size() - at);
                file.Write(reinterpret_cast<const std::uint8_t*>(text.data() + at), size);
            }
            failed[n] += !file.Commit();
        }
        --running;
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    int reads = 0;
    int broken = 0;
    while (running > 0) {
        const std::string read = test::ReadFile(path);
        broken += read != texts[0] && read != texts[1];
        ++reads;
    }
    first.join();
    second.join();
    EXPECT_EQ(failed[0] + failed[1], 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    EXPECT_EQ(test::FileNames(dir.Path()), std::vector<std::string>{"save_1.kgs"});
}

} // namespace
