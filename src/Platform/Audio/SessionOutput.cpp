/*
 * Open builds the output only for an active session that names a sound file, and registers Render
 * as that session's frame callback. The destructor clears the callback, so the session never calls
 * an output that no longer exists. Each Render appends to the truncated file whatever frames the
 * session clock has made due since the last call.
 */
#include "Platform/Audio/SessionOutput.h"

#include "Core/Exception.h"
#include "Platform/Audio/Device.h"
#include "Platform/Audio/Mixer.h"
#include "Platform/Session/Session.h"

namespace Audio {

namespace {

exception WriteError(const std::filesystem::path& file) {
    return exception("Cannot write the recorded sound '" + file.string() + "'");
}

} // namespace

std::unique_ptr<SessionOutput> SessionOutput::Open(Mixer* mixer) {
    Session::Session* session = Session::Session::Active();
    // Null here makes Device fall back to SDL.
    if (session == nullptr || session->SoundFile().empty()) {
        return nullptr;
    }
    std::unique_ptr<SessionOutput> output(new SessionOutput(*session, mixer, session->SoundFile()));
    // The raw pointer stays valid because the destructor unregisters this callback.
    session->OnFramePresented([out = output.get()] { out->Render(); });
    return output;
}

SessionOutput::SessionOutput(Session::Session& session, Mixer* mixer, std::filesystem::path file)
    : session_(session), mixer_(mixer), path_(std::move(file)),
      file_(path_, std::ios::binary | std::ios::trunc) {
    // The constructor throws, so Open never registers a callback for a file it could not open.
    if (!file_) {
        throw WriteError(path_);
    }
}

SessionOutput::~SessionOutput() {
    session_.OnFramePresented(nullptr);
}

void SessionOutput::Render() {
    // Counted from the start, so a step of no whole number of frames loses nothing.
    const std::uint64_t due = session_.Milliseconds() * Device::Rate / 1000;
    // Zero when the clock has not advanced: nothing is rendered and nothing is written.
    const std::size_t frames = static_cast<std::size_t>(due - written_);
    samples_.resize(frames * Device::Channels);
    mixer_->Render(samples_.data(), frames);
    // Flushed every frame: a run that ends abruptly still leaves its sound so far.
    file_.write(reinterpret_cast<const char*>(samples_.data()),
                static_cast<std::streamsize>(samples_.size() * sizeof(std::int16_t)));
    if (!file_.flush()) {
        throw WriteError(path_);
    }
    written_ = due;
}

} // namespace Audio
