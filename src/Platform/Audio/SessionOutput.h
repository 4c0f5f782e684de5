#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Session {
class Session;
}

namespace Audio {

class Mixer;

// The output of a scripted run that records its sound: no device is opened, and after
// every presented frame the mixer renders that frame's step of the fixed clock into the
// script's sound file. The recording thus follows the scripted clock however fast or slow
// the machine plays the script. The samples are those the device plays: interleaved 16-bit
// stereo at 44100 Hz. Lives on the user-interface thread.
class SessionOutput {
public:
    // Null when no session is active or its script records no sound. Throws exception when
    // the file cannot be made. `mixer` must outlive the output.
    static std::unique_ptr<SessionOutput> Open(Mixer* mixer);
    SessionOutput(const SessionOutput&) = delete;
    SessionOutput& operator=(const SessionOutput&) = delete;
    // Stops listening to the session's frames.
    ~SessionOutput();

private:
    SessionOutput(Session::Session& session, Mixer* mixer, std::filesystem::path file);
    // Renders the sound up to the clock's time and appends it to the file; throws exception
    // when the write fails.
    void Render();

    Session::Session& session_;
    Mixer* mixer_;
    std::filesystem::path path_;
    std::ofstream file_;
    std::uint64_t written_ = 0; // frames
    std::vector<std::int16_t> samples_;
};

} // namespace Audio
