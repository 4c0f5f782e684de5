/*
 * Runs the game binary in a prepared tree under a session script and collects its exit and log,
 * and supplies helpers that build such scripts, find reference pictures and measure recorded
 * sound. Play writes dir/session.txt, points the process at it through the environment, clears any
 * old log and reads the new one back. Walk expands shorthand actions into timed session commands.
 */
#include "PlayRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace play {

namespace fs = std::filesystem;

Played Play(const fs::path& dir, const std::string& script, std::vector<std::string> args,
            const PlayOptions& options) {
    // The sound command is appended after the script's last line, so the script must end in a
    // newline.
    test::WriteFile(dir / "session.txt",
                    options.sound.empty() ? script : script + "sound " + options.sound + "\n");
    test::StopOptions stop;
    stop.timeout = options.timeout;
    stop.fileSizeLimit = options.fileSizeLimit;
    stop.ready = options.watch;
    stop.environment = test::HeadlessEnvironment();
    stop.environment.push_back("KORVANTINE_SESSION=" + (dir / "session.txt").string());
    // Caller entries come last, after the headless set and the session path.
    stop.environment.insert(stop.environment.end(), options.environment.begin(),
                            options.environment.end());
    // The log path is relative, so with dir as the working directory it lands at the dir/run.log
    // read below.
    args.push_back("--log=run.log");
    // Each run's own log: a run in the same tree again starts a new one.
    fs::remove(dir / "run.log");
    Played played;
    played.process = test::RunProcessUntil((dir / "Bin/korvantine").string(), args, dir, stop);
    // With no log written, played.log stays empty.
    if (fs::exists(dir / "run.log")) {
        played.log = test::SplitLines(test::ReadFile(dir / "run.log"));
    }
    return played;
}

std::string Walk(unsigned step, const std::string& text) {
    std::ostringstream out;
    out << "step " << step << "\n";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // With no '#', find gives npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        unsigned frame = 0;
        std::string action;
        // Blank or comment-only lines have no frame and action, so they are skipped.
        if (!(words >> frame >> action)) {
            continue;
        }
        std::string rest;
        // rest keeps its leading space: "60 click 256 384" gives "at 60 move 256 384", then a
        // press at 62 and a release at 63.
        std::getline(words, rest);
        if (action == "click") {
            out << "at " << frame << " move" << rest << "\nat " << frame + 2 << " press left\nat "
                << frame + 3 << " release left\n";
        } else if (action == "rclick") {
            out << "at " << frame << " press right\nat " << frame + 1 << " release right\n";
        } else if (action == "key") {
            out << "at " << frame << " keydown" << rest << "\nat " << frame + 1 << " keyup" << rest
                << "\n";
        } else {
            out << "at " << frame << " " << action << rest << "\n";
        }
    }
    return out.str();
}

fs::path Expected(const std::string& name) {
    return fs::path(KV_SOURCE_DIR) / "tests/Game/Play/expected" / name;
}

std::vector<float> TenthPeaks(const fs::path& file) {
    constexpr std::size_t kFrames = 4410; // a tenth of a second at 44100 Hz
    const std::string bytes = test::ReadFile(file);
    std::vector<float> peaks;
    const std::size_t samples = bytes.size() / 2;
    // Each block is 4410 frames of two channels, so 8820 samples; a trailing part block is
    // dropped.
    for (std::size_t start = 0; start + kFrames * 2 <= samples; start += kFrames * 2) {
        int peak = 0;
        for (std::size_t i = start; i < start + kFrames * 2; ++i) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i * 2, 2);
            peak = std::max(peak, std::abs(int(s)));
        }
        // Dividing by 32768 maps the largest magnitude, from -32768, to exactly 1.
        peaks.push_back(float(peak) / 32768.0f);
    }
    return peaks;
}

} // namespace play
