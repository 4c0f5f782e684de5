// The real executable in full screen on an X server of its own whose desktop is 1280x1024,
// with no window manager: the screen is taken as the server shows it while the title waits
// with the cursor on its door, then the door is clicked.
#include "PlayRun.h"

#include <bit>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The X server and tools the test uses, where their Debian packages put them.
const std::string kBin = "/usr/bin/";

// Xvfb with one screen of `screen` (WxHxD) on a display number it finds free, stopped when
// destroyed. It tells its number once it takes connections.
class XServer {
public:
    XServer(const std::string& program, const std::string& screen) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) {
                ::_exit(127);
            }
            ::execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                    screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&ready, 1, 60000) == 1 && ::read(fds[0], &c, 1) == 1 &&
               c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"; empty when the server did not start.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The picture of an xwd dump of true-colour pixels of 24 or 32 bits.
test::Picture ReadXwd(const fs::path& file) {
    const std::string bytes = test::ReadFile(file);
    // An unsigned number of `size` bytes at `at`.
    const auto number = [&bytes](std::size_t at, std::size_t size, bool bigEndian) {
        if (at + size > bytes.size()) {
            throw std::runtime_error("short xwd dump");
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < size; ++i) {
            v = v << 8 | std::uint8_t(bytes[at + (bigEndian ? i : size - 1 - i)]);
        }
        return v;
    };
    const auto header = [&number](int field) { return number(std::size_t(field) * 4, 4, true); };
    // Fields: header size 0, format 2, width 4, height 5, byte order 7, bits per pixel 11,
    // bytes per line 12, masks 14 to 16, colours 19.
    const std::uint32_t bits = header(11);
    if (header(2) != 2 || (bits != 24 && bits != 32)) {
        throw std::runtime_error("not a true-colour xwd dump: format " + std::to_string(header(2)) +
                                 ", " + std::to_string(bits) + " bits a pixel");
    }
    test::Picture picture;
    picture.width = header(4);
    picture.height = header(5);
    const std::size_t line = header(12);
    const std::size_t start = header(0) + std::size_t(header(19)) * 12;
    const auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        return mask == 0 ? 0u : (pixel & mask) >> std::countr_zero(mask);
    };
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel =
                number(start + y * line + x * bits / 8, bits / 8, header(7) != 0);
            picture.argb.push_back(0xFF000000u | channel(pixel, header(14)) << 16 |
                                   channel(pixel, header(15)) << 8 | channel(pixel, header(16)));
        }
    }
    return picture;
}

std::uint32_t At(const test::Picture& picture, int x, int y) {
    return picture.argb[std::size_t(y) * picture.width + std::size_t(x)] & 0xFFFFFF;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// The frame's pixel and its eight neighbours are alike: scaled, the pixel keeps its colour.
bool Flat(const test::Picture& frame, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, 1023), ny = std::clamp(y + dy, 0, 767);
            if (!Near(At(frame, nx, ny), At(frame, x, y), 4)) {
                return false;
            }
        }
    }
    return true;
}

// The pixels of the screen that do not show what they should: black above and below the
// frame, and inside it, scaled by 1.25 into the rows from 32 to 991, the frame's pixel under
// each screen pixel (where the scaling cannot blur it).
long Misplaced(const test::Picture& screen, const test::Picture& frame) {
    long wrong = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const std::uint32_t shown = At(screen, x, y);
            if (y < 32 || y >= 992) {
                wrong += shown != 0;
                continue;
            }
            const int fx = int((x + 0.5) * 0.8), fy = int((y - 32 + 0.5) * 0.8);
            wrong += Flat(frame, fx, fy) && !Near(shown, At(frame, fx, fy), 12);
        }
    }
    return wrong;
}

TEST(FullScreenPlay, TheWholeFrameShowsCentredOnADesktopOfAnotherSize) {
    for (const char* tool : {"Xvfb", "xwd", "xwininfo", "xprop"}) {
        ASSERT_TRUE(fs::exists(kBin + tool))
            << tool << " is missing: scripts/install-deps installs it";
    }
    const XServer server(kBin + "Xvfb", "1280x1024x24");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const std::string& display = server.Display();
    test::TempDir dir;
    test::AssembleGameTree(dir.Path(), fs::path(KV_SOURCE_DIR) / "tests/Game/Definition/game/Data");

    // On the real clock, paced by the display: frame 300 comes five seconds or more after the
    // first, long after the title is in, and the click five seconds or more after the screen
    // was taken.
    const std::string script = "at 300 move 600 330\n"
                               "at 310 capture title.png\n"
                               "at 610 press left\n"
                               "at 611 release left\n"
                               "at 700 close\n";
    test::ProcessResult dump;
    std::string geometry, windowClass;
    bool taken = false;
    play::PlayOptions options;
    options.environment = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display};
    options.timeout = std::chrono::seconds(480);
    options.watch = [&](int) {
        if (!taken && fs::exists(dir / "title.png")) {
            taken = true;
            dump = test::RunProcess(kBin + "xwd",
                                    {"-display", display, "-root", "-silent", "-out", "screen.xwd"},
                                    dir.Path());
            geometry = test::RunProcess(kBin + "xwininfo",
                                        {"-display", display, "-name", "Korvantine"}, dir.Path())
                           .out;
            windowClass = test::RunProcess(kBin + "xprop",
                                           {"-display", display, "-name", "Korvantine", "WM_CLASS"},
                                           dir.Path())
                              .out;
        }
        return false;
    };
    const play::Played played = play::Play(dir.Path(), script, {"--nomultithread"}, options);
    EXPECT_EQ(played.process.status, 0) << played.process.err;
    ASSERT_TRUE(taken) << played.process.err;
    ASSERT_EQ(dump.status, 0) << dump.err;

    // The window covers the desktop and is found by its title and class.
    EXPECT_NE(geometry.find("Width: 1280\n"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Height: 1024\n"), std::string::npos) << geometry;
    EXPECT_EQ(windowClass, "WM_CLASS(STRING) = \"Korvantine 1.0\", \"Korvantine 1.0\"\n");

    // The frame whole, centred between black bands, the cursor's red hot spot on the door
    // where the click goes; the click lands on the door, which leads to the yard.
    const test::Picture screen = ReadXwd(dir / "screen.xwd");
    const test::Picture frame = test::LoadPicture(dir / "title.png");
    ASSERT_EQ(screen.width, 1280u);
    ASSERT_EQ(screen.height, 1024u);
    EXPECT_EQ(At(frame, 600, 330), 0xFF0000u);
    EXPECT_TRUE(Near(At(screen, 750, 445), 0xFF0000u, 12));
    EXPECT_EQ(Misplaced(screen, frame), 0);
    const std::vector<std::string> states = {"title activate", "title deactivate", "yard activate"};
    EXPECT_EQ(test::OnlyLines(played.log, states), states);
}

} // namespace
