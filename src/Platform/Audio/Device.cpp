/*
 * Owns a Mixer shared with every Buffer it makes, and at most one output feeding from it. That
 * output is a SessionOutput when a session records sound, otherwise an SdlOutput; Manual mode
 * opens none. The primary-buffer calls only check and record settings, and PlayPrimary's Resume is
 * what starts the SDL output. Secondary buffers become Voices wrapped in a Buffer that holds the
 * mixer, so the mixer can outlive the device. Calls that change mixer state take the mixer's
 * mutex, because SDL's audio thread renders concurrently.
 */
#include "Platform/Audio/Device.h"

#include "Platform/Audio/Mixer.h"
#include "Platform/Audio/SdlOutput.h"
#include "Platform/Audio/SessionOutput.h"
#include "Platform/Audio/Voice.h"
#include "Platform/Audio/WaveFormat.h"

#include <new>

namespace Audio {

Result Device::Create(const Options& options, std::unique_ptr<Device>* out) {
    // The range check also keeps the period inside SDL's 16-bit sample count.
    if (out == nullptr || options.periodFrames < 64 || options.periodFrames > 4096) {
        return ErrInvalidParam;
    }
    std::unique_ptr<Device> device(new Device());
    // The mixer starts with the requested period; under SDL it is overwritten with the period the
    // driver actually granted.
    device->mixer_ = std::make_shared<Mixer>(options.periodFrames);
    // A scripted run that records its sound renders it frame by frame instead of to SDL.
    if (options.output == Output::Sdl) {
        device->recorder_ = SessionOutput::Open(device->mixer_.get());
    }
    // A recording session never opens SDL, so output_ and recorder_ are never both set.
    if (options.output == Output::Sdl && device->recorder_ == nullptr) {
        if (const Result r =
                SdlOutput::Open(device->mixer_.get(), options.periodFrames, &device->output_);
            r != Ok) {
            // On failure the half-built device is destroyed here and *out is left untouched.
            return r;
        }
        // The device is paused, so no callback reads the period yet.
        std::lock_guard lock(device->mixer_->Mutex());
        // SDL may grant a period different from the one requested, and the mixer must render in
        // the granted size.
        device->mixer_->SetPeriodFrames(device->output_->PeriodFrames());
    }
    *out = std::move(device);
    return Ok;
}

Device::~Device() {
    output_.reset();
    recorder_.reset();
}

Result Device::SetCooperativeLevel(void* window, std::uint32_t level) {
    if (level < 1 || level > 4) {
        return ErrInvalidParam;
    }
    window_ = window;
    level_ = level;
    return Ok;
}

Result Device::CreatePrimaryBuffer(std::uint32_t flags) {
    // Only the Caps::Primary bit is required; the other bits are stored as given.
    if ((flags & Caps::Primary) == 0) {
        return ErrInvalidParam;
    }
    primaryFlags_ = flags;
    primaryCreated_ = true;
    return Ok;
}

Result Device::SetPrimaryFormat(std::span<const std::uint8_t> format) {
    if (!primaryCreated_) {
        return ErrInvalidCall;
    }
    WaveFormat f;
    // The format is validated but not stored, because the output format is fixed.
    if (ParseWaveFormat(format, &f) != Ok || !IsOutputFormat(f)) {
        return ErrBadFormat;
    }
    return Ok;
}

Result Device::PlayPrimary(std::uint32_t flags) {
    if (!primaryCreated_) {
        return ErrInvalidCall;
    }
    if ((flags & PlayLooping) == 0) {
        return ErrInvalidParam;
    }
    // In Manual mode or while recording there is no device to start, and the call still succeeds.
    if (output_ != nullptr) {
        output_->Resume();
    }
    return Ok;
}

Result Device::CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<Buffer>* out) {
    return MakeBuffer(desc, nullptr, out);
}

Result Device::CreateSoundBuffer(const BufferDesc& desc, std::vector<std::uint8_t> data,
                                 std::unique_ptr<Buffer>* out) {
    if (data.size() != desc.bytes) {
        return ErrInvalidParam;
    }
    // Points at the by-value parameter, which MakeBuffer moves into the voice, so the caller's
    // bytes are copied at most once.
    return MakeBuffer(desc, &data, out);
}

Result Device::MakeBuffer(const BufferDesc& desc, std::vector<std::uint8_t>* data,
                          std::unique_ptr<Buffer>* out) {
    // `out` is checked only here, which covers both CreateSoundBuffer overloads.
    if (out == nullptr || (desc.flags & Caps::Primary) != 0) {
        return ErrInvalidParam;
    }
    WaveFormat format;
    if (const Result r = ParseWaveFormat(desc.format, &format); r != Ok) {
        return r;
    }
    // Requires at least one whole frame, so the frame count below is at least 1.
    if (desc.bytes < format.blockAlign || desc.bytes > MaxBufferBytes) {
        return ErrInvalidParam;
    }
    try {
        auto voice = std::make_unique<Voice>();
        voice->format = format;
        voice->flags = desc.flags;
        voice->bytes = desc.bytes;
        // Any trailing partial block is dropped: 10 bytes with a blockAlign of 4 give 2 frames.
        voice->frames = desc.bytes / format.blockAlign;
        // Source frames per output frame, with 32 fraction bits: 22050 Hz gives 0x80000000 (half a
        // frame), 44100 Hz gives 1 << 32.
        voice->step = (std::uint64_t(format.rate) << 32) / Rate;
        if (data != nullptr) {
            voice->data = std::move(*data);
        } else {
            voice->data.assign(desc.bytes, voice->SilenceByte());
        }
        *out = std::make_unique<Buffer>(mixer_, std::move(voice));
    } catch (const std::bad_alloc&) {
        // Covers a failed allocation of the voice, its memory or the Buffer; nothing is written to
        // *out.
        return ErrOutOfMemory;
    }
    return Ok;
}

void Device::Render(std::int16_t* out, std::size_t frames) noexcept {
    mixer_->Render(out, frames);
}

void Device::SetFocused(bool focused) noexcept {
    std::lock_guard lock(mixer_->Mutex());
    mixer_->SetFocused(focused);
}

void Device::SimulateLoss(bool keepLost) {
    std::lock_guard lock(mixer_->Mutex());
    mixer_->LoseAll(keepLost);
}

const char* Device::DriverName() const noexcept {
    // Checked first because a recording device has no SDL output.
    if (recorder_ != nullptr) {
        return "session";
    }
    return output_ != nullptr ? output_->DriverName() : "manual";
}

} // namespace Audio
