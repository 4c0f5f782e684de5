/*
 * Holds a parsed test script and the folder its captures and sound file are resolved against. The
 * process's session is loaded once, from the file an environment variable names. Its fixed clock
 * comes from the count of presented frames, which FramePresented advances before it calls the
 * listener. TakeInput moves a cursor through the command list and hands out each input command
 * once, up to the frame drawn next. CapturesOf looks up the files of a given frame.
 */
#include "Platform/Session/Session.h"

#include "Core/Exception.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Session {

namespace {

std::unique_ptr<Session> FromEnvironment() {
    const char* file = std::getenv(Session::kVariable);
    // Unset or empty means no session. A set variable whose file fails to load throws from Load.
    if (file == nullptr || *file == '\0') {
        return nullptr;
    }
    return Session::Load(file);
}

} // namespace

Session::Session(Script script, std::filesystem::path folder)
    : script_(std::move(script)), folder_(std::move(folder)) {}

Session* Session::Active() {
    // A throwing initialiser leaves the variable uninitialised: the next call tries again.
    static const std::unique_ptr<Session> active = FromEnvironment();
    return active.get();
}

std::unique_ptr<Session> Session::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An unopened file or a read error throws. An empty file reaches the parser as empty text.
    if (!in.is_open() || in.bad()) {
        throw exception("Cannot read the session script '" + file.string() + "'");
    }
    Script script;
    std::string error;
    if (!ParseScript(text, script, error)) {
        throw exception("Bad session script '" + file.string() + "', " + error);
    }
    // The script's paths are resolved against the folder that holds the script.
    return std::make_unique<Session>(std::move(script), file.parent_path());
}

std::uint64_t Session::Milliseconds() const {
    return std::uint64_t(Presented()) * script_.step;
}

// With a 16 ms step and 3 frames presented: 48 ms, and a counter of 48 × 1000 = 48000
// microseconds.
std::int64_t Session::Counter() const {
    return std::int64_t(Milliseconds()) * (kCounterFrequency / 1000);
}

void Session::FramePresented() {
    // The count moves before the listener runs, so the listener already reads the clock at the
    // next frame's time.
    presented_.fetch_add(1, std::memory_order_acq_rel);
    if (presentedListener_) {
        presentedListener_();
    }
}

std::filesystem::path Session::SoundFile() const {
    return script_.sound.empty() ? std::filesystem::path() : folder_ / script_.sound;
}

std::vector<std::filesystem::path> Session::CapturesOf(unsigned frame) const {
    // Each capture command of the frame adds one file, so a frame may have several files or none.
    std::vector<std::filesystem::path> files;
    for (const Command& command : script_.commands) {
        if (command.frame == frame && command.kind == Command::Kind::Capture) {
            files.push_back(folder_ / command.file);
        }
    }
    return files;
}

std::vector<Command> Session::TakeInput() {
    std::vector<Command> input;
    // After 4 frames are presented, commands of frames up to 5 are taken. taken_ only moves
    // forward, so each command is returned at most once. The loop stops at the first command of a
    // later frame.
    const unsigned next = Presented() + 1;
    for (; taken_ < script_.commands.size() && script_.commands[taken_].frame <= next; ++taken_) {
        // Capture commands advance the cursor but are not returned.
        if (script_.commands[taken_].kind != Command::Kind::Capture) {
            input.push_back(script_.commands[taken_]);
        }
    }
    return input;
}

} // namespace Session
