// Sound buffers: creation flags and failures, volumes, static playback, loss and restore,
// 3-D positions, and the streamed ring's end, loop and late refills, all on a device in
// manual mode whose output is compared sample for sample.

#include "Sound/Sfx.h"

#include "Core/Exception.h"
#include "Platform/Audio/AudioTestSupport.h"
#include "Platform/Audio/Buffer.h"
#include "Platform/Audio/Event.h"
#include "Sound/SfxStreamed.h"
#include "SoundFiles.h"
#include "SoundFixture.h"
#include "support/ThrownText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace test;
using Sound::SfxStreamed;

// Passed as the creation flags of the plain sounds; the 3-D ones add Audio::Caps::Ctrl3D to it.
constexpr std::uint32_t kVolume = Audio::Caps::CtrlVolume;
// Frames of 16-bit stereo output in one stream block: a frame takes 4 bytes (2 channels of 2
// bytes), so a block of kBlockSize bytes holds kBlockSize / 4 frames.
constexpr std::uint32_t kBlockFrames = SfxStreamed::kBlockSize / 4;

// Samples are interleaved left and right, so frame n starts at index 2n; Slice(v, 3000, 3000)
// copies indices 6000 to 11999. The whole range must lie within v.
std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& v, std::size_t frame,
                                std::size_t frames) {
    return {v.begin() + frame * 2, v.begin() + (frame + frames) * 2};
}

// True when every sample from that frame onward is zero, and also when fromFrame is the end of v,
// since the range is then empty; fromFrame must not pass the end.
bool Silent(const std::vector<std::int16_t>& v, std::size_t fromFrame) {
    return std::all_of(v.begin() + fromFrame * 2, v.end(), [](std::int16_t s) { return s == 0; });
}

// Starts at 1, a value no case expects, so a GetVolume that writes nothing fails the comparison
// instead of passing.
std::int32_t VolumeOf(const Sound::Base& sound) {
    std::int32_t volume = 1;
    sound.Buffer().GetVolume(&volume);
    return volume;
}

// Each of the three mixer settings ORs its own placement (none, 0x4 or 0x8) into every buffer's
// flags, over a base value that differs for a plain, a 3-D and a streamed sound.
TEST(SfxTest, BufferFlagsFollowTheKindAndTheMixerPlacement) {
    SoundFixture fixture;
    fixture.Add("a.wav", StereoWave(Pattern(100)));
    fixture.Add("m.wav", WaveBytes(PcmFormat(1, 22050, 16, 2), Ramp(100), 100));
    const auto event = std::make_shared<Audio::Event>("SyncStream");
    const std::uint32_t placements[] = {0, 0x4, 0x8};
    for (int mixer = 0; mixer < 3; ++mixer) {
        SCOPED_TRACE(mixer);
        // Set before the sounds are built, because their flags are read right after construction.
        opts().soundMixer_ = mixer;
        const std::uint32_t place = placements[mixer];
        EXPECT_EQ(Sound::Sfx("a.wav", kVolume, false).Buffer().Flags(), 0x82u | place);
        EXPECT_EQ(Sound::Sfx("m.wav", kVolume | Audio::Caps::Ctrl3D, false).Buffer().Flags(),
                  0x92u | place);
        const SfxStreamed stream("a.wav", event, true);
        EXPECT_EQ(stream.Buffer().Flags(), 0x10180u | place);
        EXPECT_EQ(stream.Flags(), 0x10180u); // the placement is not kept with the sound
    }
}

TEST(SfxTest, SourcesThatCannotPlayAreRefused) {
    SoundFixture fixture;
    fixture.Add("empty.wav", WaveBytes(PcmFormat(2, 44100, 16, 4), "", 0));
    fixture.Add("three.wav", WaveBytes(PcmFormat(3, 44100, 16, 6), Ramp(60), 60));
    fixture.Add("snd/ch0.wav", WaveBytes(PcmFormat(0, 44100, 16, 4), Ramp(60), 60));
    fixture.Add("rate0.wav", WaveBytes(PcmFormat(2, 0, 16, 4), Ramp(60), 60));
    fixture.Add("float.wav", WaveBytes(PcmFormat(2, 44100, 32, 8, 3) + Le16(0), Ramp(64), 64));
    const struct {
        const char* src;
        std::string condition; // logged; empty for an error of the source itself
        std::string error;
    } cases[] = {
        {"empty.wav", "file_->Size()", "the file holds no sound"},
        {"three.wav", "((HRESULT)0x00000000L) == dx().sound()->CreateSoundBuffer", "3 channels"},
        {"snd/ch0.wav", "((HRESULT)0x00000000L) == dx().sound()->CreateSoundBuffer", "0 channels"},
        {"rate0.wav", "((HRESULT)0x00000000L) == dx().sound()->CreateSoundBuffer",
         "a rate of 0 samples per second"},
        {"float.wav", "((HRESULT)0x00000000L) == dx().sound()->CreateSoundBuffer",
         "format 3, not PCM"},
        {"missing.wav", "", "Cannot open WAV file: 'missing.wav"},
        {"sound.mp3", "file_", "the extension is neither wav nor ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        LogSince log;
        // The sound is a temporary; only the text of what it throws is kept.
        const std::string error = ThrownText([&] { Sound::Sfx(c.src, kVolume, false); });
        EXPECT_EQ(error, c.error);
        if (!c.condition.empty()) {
            const auto lines = log.Lines();
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], "\tAt .\\Sound\\Sfx");
            // rfind(prefix, 0) == 0 is a starts-with test, so the logged condition may go on past
            // the expected text.
            EXPECT_EQ(lines[1].rfind("\tOn " + c.condition, 0), 0u) << lines[1];
        }
    }
}

// The expected values follow 2000 × log10(volume), rounded: 0.5 gives −602 and 0.1 gives −2000; 0,
// NaN and negative volumes floor at −10000, and 2.0 is capped at 0.
TEST(SfxTest, VolumeIsLinearAndRepeatsMakeNoCall) {
    SoundFixture fixture;
    fixture.Add("a.wav", StereoWave(Pattern(100)));
    Sound::Sfx sound("a.wav", kVolume, false);
    const struct {
        float volume;
        std::int32_t preset; // written into the buffer first, to see whether a call came
        std::int32_t expected;
    } steps[] = {
        {0.0f, -1, -10000}, {1.0f, -1, 0},       {0.5f, -1, -602},     {0.1f, -1, -2000},
        {2.0f, -1, 0},      {1.0f, -5000, 0},    {1.0f, -5000, -5000}, // repeated: no call
        {NAN, -1, -10000},  {-3.0f, -1, -10000},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.volume);
        // The preset survives only when SetVolume makes no call: step six asks 1.0 after 2.0 and
        // writes 0, while step seven asks 1.0 again and leaves the −5000 preset in place.
        ASSERT_EQ(sound.Buffer().SetVolume(s.preset), Audio::Ok);
        sound.SetVolume(s.volume);
        EXPECT_EQ(VolumeOf(sound), s.expected);
    }
    EXPECT_EQ(sound.Volume(), -3.0f); // stored as asked
}

TEST(SfxTest, StaticSoundPlaysOnceAndIsRefilledAfterALoss) {
    SoundFixture fixture;
    const auto samples = Pattern(3000);
    fixture.Add("a.wav", StereoWave(samples));
    Sound::Sfx sound("a.wav", kVolume, false);

    sound.Play(1.0f, false);
    // The file holds 3000 frames, so the last 1096 of the 4096 rendered are silent and the
    // non-looping sound has stopped by then.
    auto out = Render(fixture.Device(), 4096);
    EXPECT_EQ(Slice(out, 0, 3000), samples);
    EXPECT_TRUE(Silent(out, 3000));
    EXPECT_FALSE(sound.IsPlaying());

    // A lost buffer is silent until the next play restores and refills it.
    fixture.Device().SimulateLoss();
    // A lost buffer reports that it is not playing.
    EXPECT_FALSE(sound.IsPlaying());
    sound.SeekStart();
    // Looping play after SeekStart: the 6000 rendered frames hold the samples twice, one copy
    // right after the other.
    sound.Play(1.0f, true);
    out = Render(fixture.Device(), 6000);
    EXPECT_EQ(Slice(out, 0, 3000), samples);
    EXPECT_EQ(Slice(out, 3000, 3000), samples);
    EXPECT_TRUE(sound.IsPlaying());
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    // The play above already restored the buffer, so there is nothing left to restore.
    EXPECT_FALSE(sound.RestoreIfLost());

    // A buffer the device keeps lost is given up after a bounded wait.
    fixture.Device().SimulateLoss(true);
    LogSince log;
    const std::string error = ThrownText([&] { sound.Play(1.0f, false); });
    EXPECT_EQ(error.rfind("HRESULT: -2005401450\n", 0), 0u) << error;
    // The failure is logged as a single condition line.
    EXPECT_EQ(log.Count("\tOn hr"), 1);
    // Ends the permanent loss before the fixture tears the device down.
    fixture.Device().SimulateLoss(false);
}

// Only a playing 3-D sound takes the position without a warning; a plain sound, even while
// playing, and a stopped 3-D sound each log one.
TEST(SfxTest, OnlyPlaying3DSoundsTakeAPosition) {
    SoundFixture fixture;
    fixture.Add("m.wav", WaveBytes(PcmFormat(1, 44100, 16, 2), Ramp(20000), 20000));
    Sound::Sfx flat("m.wav", kVolume, true);
    Sound::Sfx spatial("m.wav", kVolume | Audio::Caps::Ctrl3D, true);
    const struct {
        Sound::Sfx* sound;
        bool play;
        long warnings;
    } cases[] = {{&flat, true, 1}, {&spatial, false, 1}, {&spatial, true, 0}};
    for (const auto& c : cases) {
        if (c.play) {
            c.sound->Play(1.0f, true);
        }
        // Opened after Play so that only the lines from SetPosition are counted.
        LogSince log;
        c.sound->SetPosition(1.0f, 0.0f, 0.0f);
        EXPECT_EQ(log.Count("Trying to position stopped sound"), c.warnings);
        c.sound->Stop();
    }
}

// The 1000 bytes of 8-bit data sit at the start of the ring, and the rest is 0x80, the mid value
// of unsigned 8-bit PCM, not 0.
TEST(SfxTest, RingOfAnEightBitSourceIsPaddedWith0x80) {
    SoundFixture fixture;
    fixture.Add("8.wav", WaveBytes(PcmFormat(1, 11025, 8, 1), Ramp(1000, 1), 1000));
    SfxStreamed sound("8.wav", std::make_shared<Audio::Event>(), false);
    void* data = nullptr;
    std::uint32_t bytes = 0;
    // Locks the whole ring from offset 0, so a single region covers it and the second region's
    // pointers can stay null.
    ASSERT_EQ(sound.Buffer().Lock(0, SfxStreamed::kRingSize, &data, &bytes, nullptr, nullptr, 0),
              Audio::Ok);
    const std::string ring(static_cast<const char*>(data), bytes);
    sound.Buffer().Unlock(data, 0, nullptr, 0);
    EXPECT_EQ(ring, Ramp(1000, 1) + std::string(SfxStreamed::kRingSize - 1000, '\x80'));
}

// Each case plays once without looping; step is how many frames are mixed between two refills, and
// 2 * kBlockFrames makes every refill come two whole blocks late.
TEST(SfxTest, StreamWithoutLoopPlaysToItsEndAndRewinds) {
    const struct {
        const char* what;
        std::size_t frames;
        std::size_t step; // frames mixed between two refills
    } cases[] = {
        {"shorter than the ring", 25000, 1024},
        {"longer than the ring", 150000, 1024},
        {"refills two blocks late", 25000, 2 * kBlockFrames},
        {"long, refills two blocks late", 150000, 2 * kBlockFrames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoundFixture fixture;
        const auto samples = Pattern(c.frames);
        fixture.Add("s.wav", StereoWave(samples));
        const auto event = std::make_shared<Audio::Event>();
        SfxStreamed sound("s.wav", event, false);
        LogSince log;
        sound.Play(1.0f, true);
        // One ring turn after the last data at most, plus the lateness of the refills.
        const std::size_t limit = c.frames + 2 * SfxStreamed::kRingSize / 4 + c.step;
        const auto out = fixture.Drive(sound, *event, limit, c.step);
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(log.Count("end reached"), 1);
        // The upper bound allows the data, plus at most one ring turn and two steps mixed before
        // the stream stops at its end.
        EXPECT_LE(out.size() / 2, c.frames + SfxStreamed::kRingSize / 4 + 2 * c.step);
        ASSERT_GE(out.size() / 2, c.frames);
        EXPECT_EQ(Slice(out, 0, c.frames), samples);
        EXPECT_TRUE(Silent(out, c.frames));
        // Preset to 1 so that a rewind to 0 can be seen.
        std::uint32_t play = 1;
        sound.Buffer().GetCurrentPosition(&play, nullptr);
        EXPECT_EQ(play, 0u);

        // Ready to play again from its beginning.
        sound.Play(1.0f, true);
        // The single refill in Step gives the first 1000 frames again.
        EXPECT_EQ(Slice(fixture.Step(sound, *event, 1000), 0, 1000), Slice(samples, 0, 1000));
    }
}

TEST(SfxTest, LoopingStreamRepeatsAfterTheFirstTurnOfTheRing) {
    SoundFixture fixture;
    const std::size_t frames = 25000;
    const auto samples = Pattern(frames);
    fixture.Add("s.wav", StereoWave(samples));
    const auto event = std::make_shared<Audio::Event>();
    SfxStreamed sound("s.wav", event, true);
    LogSince log;
    sound.Play(1.0f, true);
    // The length of the ring in 16-bit stereo frames.
    const std::size_t ring = SfxStreamed::kRingSize / 4;
    const std::size_t total = 3 * ring; // few enough wraps for the log's last lines
    const auto out = fixture.Drive(sound, *event, total);
    ASSERT_TRUE(sound.IsPlaying());
    EXPECT_EQ(Slice(out, 0, frames), samples);
    // Here the ring is longer than the 25000-frame file, so the first turn holds the file once,
    // followed by silence up to the ring's end.
    EXPECT_TRUE(Silent(Slice(out, 0, ring), frames)); // the silence the reset wrote
    for (std::size_t f = ring; f < total; ++f) {
        // From the second turn on, output frame f carries file frame (f − ring) mod frames; for
        // example, f = ring + 25001 gives k = 1.
        const std::size_t k = (f - ring) % frames;
        ASSERT_EQ(out[f * 2], samples[k * 2]) << f;
        ASSERT_EQ(out[f * 2 + 1], samples[k * 2 + 1]) << f;
    }
    EXPECT_EQ(log.Count("end reached"), 0);
    const long wraps = log.Count("SfxStreamed::Looping");
    // The wraps are counted from the log, so the check uses bounds rather than an exact count: a
    // ring of slack on each side and one extra wrap each way.
    EXPECT_GE(wraps, static_cast<long>((total - ring) / frames) - 1);
    EXPECT_LE(wraps, static_cast<long>((total + ring) / frames) + 1);
}

// A file that reports 6000 bytes but decodes to nothing, played in a loop, wraps once, reports its
// end once and stops, having output only silence.
TEST(SfxTest, LoopingStreamThatDecodesNothingEnds) {
    SoundFixture fixture;
    fixture.Add("mute.ogg", OggBytes(1, 22050, 3000, 1, false));
    const auto event = std::make_shared<Audio::Event>();
    SfxStreamed sound("mute.ogg", event, true);
    // 3000 mono frames × 2 bytes each.
    ASSERT_EQ(sound.File()->Size(), 6000u);
    LogSince log;
    sound.Play(1.0f, true);
    // 22050 Hz mono: one block lasts 32768 output frames.
    const auto out = fixture.Drive(sound, *event, 12 * SfxStreamed::kBlockSize);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(Silent(out, 0));
    EXPECT_EQ(log.Count("SfxStreamed::Looping"), 1);
    EXPECT_EQ(log.Count("end reached"), 1);
}

} // namespace
