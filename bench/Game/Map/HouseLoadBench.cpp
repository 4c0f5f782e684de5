// The demo game's house part loaded through the whole engine, as a player's "New game" loads
// it: from the activation of its loading screen (the preload's first step) to the part being
// ready (the last of its pictures decoded and counted), with the loading screen's frame rate
// meanwhile, the frame during which the part became ready, and the longest frame of the second
// after. In the same run, interleaved: the same pictures read and decoded in a plain loop on one
// thread, and the bare clear-and-present loop's frame rate.
#include "../../support/DemoGame.h"
#include "FileSystem/Locator.h"
#include "Game/Frame/Engine.h"
#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexturePreload.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRefresh = std::chrono::microseconds(16667);
// How long after a part is ready its frames are watched for a hitch.
constexpr auto kAfter = std::chrono::seconds(1);

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The CPU time of the calling thread, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// The time a frame spends in each stage of the frame pipeline, in milliseconds, and the CPU time
// the user-interface thread spent on the frame: a long stage with little of it waited (for the
// rasteriser, mostly) rather than worked.
struct Stages {
    // The stage `name` begins (nullptr: the frame ends).
    void Enter(const char* name) {
        const Clock::time_point now = Clock::now();
        const double cpu = ThreadCpuMs();
        if (!current.empty()) {
            ms[current] += Ms(now - since);
            cpuMs += cpu - cpuSince;
        }
        current = name != nullptr ? name : "";
        since = now;
        cpuSince = cpu;
    }
    std::map<std::string, double> ms;
    double cpuMs = 0.0;
    std::string current;
    Clock::time_point since;
    double cpuSince = 0.0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The game's preload target, noting when the preload starts (its first step) and when the last
// texture load ends.
class Timing : public PreloadTarget {
public:
    void LoadTexture(const MapResource& resource) override {
        Note();
        GameTexturePreload().LoadTexture(resource);
        std::lock_guard<std::mutex> lock(mutex_);
        end_ = std::max(end_, Clock::now());
    }
    void ReleaseTexture(const MapResource& resource) override {
        Note();
        GameTexturePreload().ReleaseTexture(resource);
    }
    void EvictManagedResources() override {
        Note();
        GameTexturePreload().EvictManagedResources();
    }
    void LoadSound(const SoundDef& sound) override {
        Note();
        GameTexturePreload().LoadSound(sound);
        std::lock_guard<std::mutex> lock(mutex_);
        end_ = std::max(end_, Clock::now());
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = false;
        start_ = end_ = {};
    }
    bool Started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }
    Clock::time_point Start() {
        std::lock_guard<std::mutex> lock(mutex_);
        return start_;
    }
    Clock::time_point End() {
        std::lock_guard<std::mutex> lock(mutex_);
        return end_;
    }

private:
    void Note() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!started_) {
            started_ = true;
            start_ = Clock::now();
        }
    }

    std::mutex mutex_;
    bool started_ = false;
    Clock::time_point start_, end_;
};

// The demo game run to its main menu, every preload of its parts timed from the first.
struct Demo : bench::DemoGame {
    Demo() {
        ::game().map_.SetPreloadTarget(&timing);
        RunTo("menu_main");
    }
    ~Demo() {
        ::game().map_.JoinPreload();
        ::game().map_.SetPreloadTarget(&GameTexturePreload());
    }

    Timing timing;
};

Demo& Shared() {
    static Demo demo;
    return demo;
}

// The house's pictures, as its part lists them.
std::vector<std::string> HousePictures() {
    std::vector<std::string> paths;
    for (const MapResource& resource : game().map_.GetParts().at("house").resources_) {
        if (resource.kind_ == MapResource::kSimple) {
            paths.push_back(resource.name_);
        }
    }
    return paths;
}

// The bare frame loop's rate on the same device.
double BareFps() {
    Gfx::Device& device = GfxLink::Device();
    constexpr int kFrames = 100;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        device.BeginScene();
        device.Clear(0xFF000000);
        device.EndScene();
        device.Present();
    }
    return kFrames * 1000.0 / Ms(Clock::now() - start);
}

// The house's pictures read and decoded one after another on this thread, kept until all are
// decoded as the part keeps them; milliseconds.
double PlainDecodeMs(const std::vector<std::string>& paths) {
    Gfx::Device& device = GfxLink::Device();
    std::vector<std::shared_ptr<Gfx::Texture>> textures(paths.size());
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::vector<std::uint8_t> bytes;
        Locator::Instance().ReadAll(paths[i], bytes);
        device.CreateTextureFromFileInMemory(bytes.data(), bytes.size(), textures[i]);
    }
    return Ms(Clock::now() - start);
}

// Each round: the bare frame rate, the plain decode, then "New game" from the menu: the loading
// screen comes through its transition and its activation starts the preload, whose part is
// ready when its last picture is decoded, and a second of frames after that moves to its start
// screen; then back to the menu, which unloads the house. Memory freed by a round goes back to
// the system before the next measure, so each pays for its fresh pages alike, as the first load
// of a process does, whichever thread's heap it allocates from.
// Argument 1: the loading screen's frames are paced to a 60 Hz display, as a swap with vertical
// sync paces them (a frame that misses its refresh waits for the next); argument 0: they run
// back to back, as the offscreen swap lets them.
void HousePart(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    Demo& demo = Shared();
    Map& map = game().map_;
    const std::vector<std::string> paths = HousePictures();
    double readyMs = 0.0, plainMs = 0.0, loadingFrames = 0.0, bareFps = 0.0, worstMs = 0.0;
    double readyFrameMs = 0.0, afterWorstMs = 0.0, afterExcessMs = 0.0;
    Stages worstStages;
    double worstIndex = 0.0; // which frame after the ready one that was, from 1
    for (auto _ : state) {
        bareFps += BareFps();
        malloc_trim(0);
        plainMs += PlainDecodeMs(paths);
        malloc_trim(0);

        demo.timing.Reset();
        map.LoadPart("house", false);
        while (!demo.timing.Started()) {
            demo.engine->OnIdle();
        }
        // The loading screen's frames until the move it waits for, and on for a second after the
        // part is ready; those done before it was ready are the loading screen's frames
        // meanwhile, the one under way when it became ready is the last of them, drawn while the
        // last pictures decoded, and those begun after it hand the part's pictures to the device
        // and move to its start screen.
        std::vector<Clock::time_point> frameEnds{Clock::now()};
        std::vector<Stages> frameStages;
        while (map.Current() == "house_loading" || Clock::now() < demo.timing.End() + kAfter) {
            // "Input": the input devices and the device check before the pipeline's stages;
            // "Late": how long the paced wait for the next refresh overslept.
            Stages stages;
            stages.Enter("Input");
            demo.engine->ObserveStages([&stages](const char* name) { stages.Enter(name); });
            demo.engine->OnIdle();
            stages.Enter(nullptr);
            demo.engine->ObserveStages(nullptr);
            if (paced) {
                const auto refreshes = (Clock::now() - frameEnds.front()) / kRefresh + 1;
                const Clock::time_point due = frameEnds.front() + refreshes * kRefresh;
                std::this_thread::sleep_until(due);
                stages.ms["Late"] = Ms(Clock::now() - due);
            }
            frameStages.push_back(std::move(stages));
            frameEnds.push_back(Clock::now());
        }
        const Clock::time_point start = demo.timing.Start(), end = demo.timing.End();
        const double ready = Ms(end - start);
        state.SetIterationTime(ready / 1000.0);
        readyMs += ready;
        std::vector<double> after;
        // The longest of them: its frame, and its number after the ready one, from 1.
        std::size_t longest = 0, longestAfter = 0;
        for (std::size_t i = 1; i < frameEnds.size(); ++i) {
            const double frameMs = Ms(frameEnds[i] - frameEnds[i - 1]);
            if (frameEnds[i] <= end) {
                loadingFrames += 1.0;
                worstMs = std::max(worstMs, frameMs);
            } else if (frameEnds[i - 1] < end) {
                readyFrameMs = std::max(readyFrameMs, frameMs);
            } else if (frameEnds[i] <= end + kAfter) {
                after.push_back(frameMs);
                if (longest == 0 || frameMs > after[longestAfter - 1]) {
                    longest = i;
                    longestAfter = after.size();
                }
            }
        }
        if (!after.empty()) {
            const double worst = after[longestAfter - 1];
            if (worst > afterWorstMs) {
                afterWorstMs = worst;
                worstStages = frameStages[longest - 1];
                worstIndex = double(longestAfter);
            }
            afterExcessMs = std::max(afterExcessMs, worst - Median(after));
        }
        if (!demo.RunTo("hall")) {
            state.SkipWithError("the hall never came");
            return;
        }
        map.LoadPart("intro", false);
        if (!demo.RunTo("menu_main")) {
            state.SkipWithError("the menu never came back");
            return;
        }
    }
    const double rounds = double(state.iterations());
    state.counters["pictures"] = double(paths.size());
    state.counters["ready_ms"] = readyMs / rounds;
    state.counters["plain_ms"] = plainMs / rounds;
    state.counters["ready_vs_plain"] = readyMs / plainMs;
    state.counters["loading_fps"] = loadingFrames * 1000.0 / readyMs;
    state.counters["worst_frame_ms"] = worstMs;
    // The frame during which the part became ready, longest of the rounds.
    state.counters["ready_frame_ms"] = readyFrameMs;
    // The frames begun after the part was ready and done within a second: the longest, and how
    // much longer that is than their median, in refreshes of a 60 Hz display; worst rounds.
    state.counters["after_worst_ms"] = afterWorstMs;
    state.counters["after_excess_refreshes"] = afterExcessMs / Ms(kRefresh);
    // Where that frame's time went, by the frame pipeline's stages, and how much of it the
    // user-interface thread spent working.
    for (const auto& [name, ms] : worstStages.ms) {
        state.counters["after_worst_" + name + "_ms"] = ms;
    }
    state.counters["after_worst_cpu_ms"] = worstStages.cpuMs;
    state.counters["after_worst_index"] = worstIndex;
    state.counters["bare_fps"] = bareFps / rounds;
}

} // namespace

BENCHMARK(HousePart)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond)->UseManualTime();
