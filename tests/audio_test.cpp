// The mixer (driven directly, frame-exact), the decoders on files made by
// our own encoders, and the sound functions in manual audio mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sound_decode.h"
#include "tools/encode/audio_encode.h"

namespace {

using plat::Mixer;
using plat::SoundData;

// Ramps default to this rate so that one source frame gives one output frame, which lets the tests
// read a voice's position straight from the sample value.
constexpr int kOut = AUDIO_OUTPUT_RATE;

// A sound whose every sample tells where it is: frame i holds i + 1 (so a
// silent output is never mistaken for frame 0).  Stereo right is negated.
std::shared_ptr<const SoundData> Ramp(int frames, int rate = kOut, int channels = 1) {
    auto data = std::make_shared<SoundData>();
    data->rate = rate;
    data->channels = channels;
    for (int i = 0; i < frames; ++i) {
        // The value is a 16-bit sample, so frame numbers stay readable only up to 32766 (value
        // 32767). Ramps longer than that would wrap to negative values.
        data->samples.push_back(static_cast<int16_t>(i + 1));
        if (channels == 2) data->samples.push_back(static_cast<int16_t>(-(i + 1)));
    }
    return data;
}

std::shared_ptr<const SoundData> Constant(int frames, int16_t value) {
    auto data = std::make_shared<SoundData>();
    // Rate and channels stay at the SoundData defaults. Interpolating between equal samples gives
    // the same sample, so the expected outputs depend on volume and summing alone.
    data->samples.assign(static_cast<size_t>(frames), value);
    return data;
}

// Mixes `frames` frames and returns them (interleaved stereo).
std::vector<int16_t> Render(Mixer& mixer, int frames) {
    // Mix writes two samples per frame, left then right, so output frame k is at index 2 * k and
    // its right channel at 2 * k + 1.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// The left sample of the next output frame.
int NextSample(Mixer& mixer) { return Render(mixer, 1)[0]; }

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs before ok is looked at, so a short write still closes the file. Its result
    // counts too, because buffered bytes may fail to reach the disk only at that point.
    return std::fclose(f) == 0 && ok;
}

// ---------------------------------------------------------------------------
// Mixer
// ---------------------------------------------------------------------------

TEST(Mixer, NativeRatePlaysSamplesExactlyAndEnds) {
    Mixer mixer(kOut);
    // The last argument is how many voices this id may sound at the same time.
    mixer.Add(1, Ramp(100), 3);
    // The flags after the id are loop and restart. With restart false, Play resumes from the
    // remembered stop position instead of starting at frame 0.
    mixer.Play(1, false, true);
    // The 20 frames beyond the 100-frame source show that the voice falls silent and ends inside a
    // single Mix call, not at the start of the next one.
    std::vector<int16_t> out = Render(mixer, 120);
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(out[2 * k], k + 1) << k;
        ASSERT_EQ(out[2 * k + 1], k + 1) << "mono reaches both channels, frame " << k;
    }
    for (int k = 100; k < 120; ++k) ASSERT_EQ(out[2 * k], 0) << k;
    EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST(Mixer, StereoKeepsItsChannelsApart) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(10, kOut, 2), 1);
    mixer.Play(1, false, true);
    std::vector<int16_t> out = Render(mixer, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
}

// Plays a ramp through its end at several rates and loop points, and checks the last source frame,
// the blended frame between end and loop start, and the first frame after the jump. A loop start
// of 10 ms at 22050 Hz is 220.5 frames, cut down to 220.
TEST(Mixer, LoopGoesBackToTheLoopStartAtTheSoundsOwnRate) {
    struct Case {
        int rate;
        int loopMs;
        int expectedFrame;  // the source frame after the last one
    };
    const Case cases[] = {
        {44100, 0, 0},
        {44100, 10, 441},
        {22050, 10, 220},    // the file's rate, not the output's
        {44100, 1000, 0},    // past the end: the whole sound loops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, loop at " << c.loopMs << " ms");
        const int frames = 1000;
        Mixer mixer(kOut);
        mixer.Add(1, Ramp(frames, c.rate), 3);
        mixer.SetLoopStart(1, c.loopMs);
        mixer.Play(1, true, true);
        // Output frames to the end of the source, at its rate.
        const int toEnd = frames * kOut / c.rate;
        // Two frames beyond toEnd are enough to see the jump; index toEnd is the first output that
        // comes wholly from the loop start.
        std::vector<int16_t> out = Render(mixer, toEnd + 2);
        EXPECT_EQ(out[2 * ((frames - 1) * kOut / c.rate)], frames) << "last frame";
        // Between the last frame and the loop start, interpolation runs
        // from one to the other.
        const double f = 1.0 - static_cast<double>(c.rate) / kOut;
        // At 22050 Hz the output 1999 sits at source position 999.5, halfway from value 1000 to
        // value 221, so about 610.5 is expected. The tolerance of 0.5 allows rounding either way.
        // At 44100 Hz f is 0 and this is just the last frame again.
        EXPECT_NEAR(out[2 * (toEnd - 1)], frames + (c.expectedFrame + 1 - frames) * f, 0.5);
        EXPECT_EQ(out[2 * toEnd], c.expectedFrame + 1) << "first frame after the loop";
        EXPECT_TRUE(mixer.IsPlaying(1));
    }
}

TEST(Mixer, LoopIsTheSameWhenOnlyAdvancingTime) {
    // Skipping time (no device, or a silent voice) must land where mixing does.
    for (int volume : {255, 0}) {
        // The two mixers get identical settings and differ only in how time passes. 30011 Hz
        // against 44100 gives a fractional step, so any rounding difference at a loop jump or a
        // block border would build up over the run.
        Mixer mixed(kOut), skipped(kOut);
        for (Mixer* m : {&mixed, &skipped}) {
            m->Add(1, Ramp(1000, 22050), 1);
            m->SetLoopStart(1, 7);
            m->SetFrequency(1, 30011);
            m->SetVolume(1, volume);
            m->Play(1, true, true);
        }
        for (int i = 0; i < 37; ++i) Render(mixed, 1733);
        // A null buffer advances time without producing samples. The 64121 frames taken in one
        // call cover about 43636 source frames and some fifty loops, and must end where 37
        // separate blocks end.
        skipped.Mix(nullptr, 37 * 1733);
        EXPECT_EQ(mixed.PlayingFrame(1), skipped.PlayingFrame(1)) << "volume " << volume;
    }
}

TEST(Mixer, FrequencySetsThePlaybackRate) {
    struct Case {
        int sourceRate;
        int hz;
        double speed;  // source frames per output frame
    };
    const Case cases[] = {
        {44100, 48000, 48000.0 / 44100},
        {44100, 22050, 0.5},
        {22050, 24050, 24050.0 / 44100},
        {22050, 0, 0.5},     // <= 0: the file's own rate
        {44100, -300, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz on a " << c.sourceRate << " Hz sound");
        Mixer mixer(kOut);
        // The fastest case uses about 4800 source frames in this test, so 20000 keeps the voice
        // from reaching its end.
        mixer.Add(1, Ramp(20000, c.sourceRate), 3);
        mixer.SetFrequency(1, c.hz);
        mixer.Play(1, false, true);
        const int n = 4410;
        std::vector<int16_t> out = Render(mixer, n + 1);
        // The position is read after n + 1 outputs, one step beyond n * speed. At 44100 Hz that is
        // 4411 against 4410, which the tolerance just covers.
        EXPECT_NEAR(mixer.PlayingFrame(1), n * c.speed, 1.0);
        // Linear interpolation of a ramp is the ramp: output k = 1 + k * speed.
        for (int k : {1, 7, 1000, n}) EXPECT_NEAR(out[2 * k], 1 + k * c.speed, 1.0) << "frame " << k;
    }
}

TEST(Mixer, FrequencyChangesAPlayingVoiceAtOnce) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(20000), 1);
    mixer.Play(1, false, true);
    Render(mixer, 1000);
    mixer.SetFrequency(1, 88200);
    Render(mixer, 1000);
    // The first 1000 outputs move one source frame each and the next 1000 move two, so 1000 + 2000
    // = 3000. A change that waited for the next Play would give 2000.
    EXPECT_EQ(mixer.PlayingFrame(1), 3000);
}

// What a resume (restart 0) starts from after each history.
TEST(Mixer, ResumeStartsWhereTheSoundWasStopped) {
    struct Case {
        const char* name;
        // Runs on a fresh mixer holding an 800-frame ramp as id 1, and must leave the sound not
        // playing, since a resume during play is ignored.
        std::function<void(Mixer&)> before;
        int expectedFrame;
    };
    const Case cases[] = {
        {"never played", [](Mixer&) {}, 0},
        {"stopped at 300",
         [](Mixer& m) {
             m.Play(1, false, true);
             Render(m, 300);
             m.Stop(1);
             Render(m, 500);  // time passes while stopped
         },
         300},
        {"stopped twice",
         [](Mixer& m) {
             m.Play(1, false, true);
             Render(m, 300);
             m.Stop(1);
             Render(m, 50);
             // No voice is playing at this second Stop, so it has no position to record and must
             // not replace the remembered 300.
             m.Stop(1);
         },
         300},
        {"played to the end",
         [](Mixer& m) {
             m.Play(1, false, true);
             // 1000 frames run past the 800-frame source. A natural end leaves nothing to resume,
             // so the next Play starts at frame 0.
             Render(m, 1000);
         },
         0},
        {"stopped, resumed, finished",
         [](Mixer& m) {
             m.Play(1, false, true);
             Render(m, 300);
             m.Stop(1);
             m.Play(1, false, false);
             // The resumed voice has 500 frames left and finishes here. The 300 from the earlier
             // Stop must be forgotten by then, or the next resume would start from it.
             Render(m, 800);
         },
         0},
        {"two plays, the later one stopped at 100",
         [](Mixer& m) {
             m.Play(1, false, true);
             Render(m, 200);
             m.Play(1, false, true);
             Render(m, 100);
             // The earlier voice is at 300 and the later one at 100 when both are stopped; the
             // resume point comes from the play that started last.
             m.Stop(1);
         },
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kOut);
        mixer.Add(1, Ramp(800), 3);
        c.before(mixer);
        EXPECT_FALSE(mixer.IsPlaying(1));
        // Play returns a nonzero ticket when it starts a voice, so this also shows that a resume
        // with no history still plays.
        EXPECT_NE(mixer.Play(1, false, false), 0u);
        EXPECT_EQ(NextSample(mixer), c.expectedFrame + 1);
    }
}

TEST(Mixer, ResumeWhilePlayingChangesNothing) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(800), 3);
    mixer.Play(1, false, true);
    Render(mixer, 250);
    // A return of 0 means no voice was started. The loop flag differs from the running play's on
    // purpose, to show that the refused call does not change it.
    EXPECT_EQ(mixer.Play(1, true, false), 0u);
    // Still one voice, still where it was, and not looping.
    EXPECT_EQ(NextSample(mixer), 251);
    Render(mixer, 600);
    // 251 + 600 passes the 800-frame end, so a voice that had picked up the loop flag would still
    // be playing here.
    EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST(Mixer, FourthOverlappingPlayRestartsTheOldest) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(2000), 3);
    for (int i = 0; i < 3; ++i) {
        mixer.Play(1, false, true);
        Render(mixer, 100);
    }
    // Voices at 300, 200 and 100: each output is the sum of their frames.
    EXPECT_EQ(NextSample(mixer), 301 + 201 + 101);
    // All three voices are busy, so this play has to take one of them over instead of adding a
    // fourth.
    mixer.Play(1, false, true);
    // The one at 301 starts again; the others go on.
    EXPECT_EQ(NextSample(mixer), 1 + 202 + 102);
}

TEST(Mixer, VoiceCountIsPerHandle) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(2000), 1);
    mixer.Play(1, false, true);
    Render(mixer, 100);
    mixer.Play(1, false, true);  // the only voice starts over
    // With one voice allowed, the first play is replaced. Had it kept sounding, the sum would be
    // 101 + 1 = 102.
    EXPECT_EQ(NextSample(mixer), 1);
}

TEST(Mixer, VolumeIsClampedAndLinear) {
    struct Case {
        int volume;
        int expected;  // output for a sample of 10000
    };
    const Case cases[] = {
        {-48, 0}, {0, 0}, {51, 2000}, {255, 10000}, {300, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume);
        Mixer mixer(kOut);
        mixer.Add(1, Constant(1000, 10000), 3);
        // Set while stopped; it holds for the play that follows.
        mixer.SetVolume(1, c.volume);
        mixer.Play(1, false, true);
        EXPECT_EQ(NextSample(mixer), c.expected);
        // Volume reports the value after clamping, so -48 reads back as 0 and 300 as 255.
        EXPECT_EQ(mixer.Volume(1), std::clamp(c.volume, 0, 255));
    }
}

TEST(Mixer, VolumeAppliesToAPlayingVoiceAndHoldsForAResume) {
    Mixer mixer(kOut);
    mixer.Add(1, Constant(1000, 10000), 3);
    mixer.Play(1, false, true);
    EXPECT_EQ(NextSample(mixer), 10000);
    mixer.SetVolume(1, 51);
    EXPECT_EQ(NextSample(mixer), 2000);
    mixer.Stop(1);
    mixer.Play(1, false, false);
    // The volume belongs to the sound and not to one voice, so the 51 set during the first play
    // still holds for the resumed one.
    EXPECT_EQ(NextSample(mixer), 2000);
}

TEST(Mixer, SumIsClampedToSixteenBits) {
    Mixer mixer(kOut);
    mixer.Add(1, Constant(100, 30000), 3);
    mixer.Add(2, Constant(100, -30000), 3);
    mixer.Play(1, false, true);
    mixer.Play(1, false, true);
    // Two voices at 30000 sum to 60000, which does not fit a 16-bit sample. It must stick at the
    // limit; plain truncation would wrap to -5536.
    EXPECT_EQ(NextSample(mixer), 32767);
    // Needed before the negative sound starts, because the two pairs would otherwise cancel to 0
    // and hide the lower limit.
    mixer.Stop(1);
    mixer.Play(2, false, true);
    mixer.Play(2, false, true);
    EXPECT_EQ(NextSample(mixer), -32768);
}

TEST(Mixer, StopSilencesEveryVoice) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(1000), 3);
    mixer.Play(1, true, true);
    // A second voice on the same id, one looping and one not, so that Stop has to find both.
    mixer.Play(1, false, true);
    EXPECT_TRUE(mixer.IsPlaying(1));
    mixer.Stop(1);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_EQ(NextSample(mixer), 0);
}

TEST(Mixer, FramesLeftCountsToTheEndOfThatPlay) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(1000, 22050), 3);
    // The returned ticket names this one play, so its progress can be followed apart from other
    // voices of the same id.
    uint64_t once = mixer.Play(1, false, true);
    uint64_t looped = mixer.Play(1, true, true);
    // The count is in output frames: 1000 source frames at 22050 Hz last 2000 frames at 44100 Hz.
    // A looping play has no end and gives -1.
    EXPECT_EQ(mixer.FramesLeft(1, once), 2000);
    EXPECT_EQ(mixer.FramesLeft(1, looped), -1);
    // Stopping one frame short pins the end exactly: the play is alive after 1999 frames and gone
    // after 2000.
    mixer.Mix(nullptr, 1999);
    EXPECT_TRUE(mixer.IsTicketPlaying(1, once));
    mixer.Mix(nullptr, 1);
    EXPECT_FALSE(mixer.IsTicketPlaying(1, once));
    // A finished ticket counts as 0 frames left, which is distinct from the -1 of a loop, so a
    // caller waiting for the end can tell them apart.
    EXPECT_EQ(mixer.FramesLeft(1, once), 0);
    EXPECT_TRUE(mixer.IsTicketPlaying(1, looped));
}

TEST(Mixer, UnknownIdsAreHarmless) {
    Mixer mixer(kOut);
    mixer.Add(1, Ramp(100), 3);
    mixer.Remove(1);
    // 0 is the ticket for "nothing started", here because the id was removed. Id 7 below was never
    // added at all.
    EXPECT_EQ(mixer.Play(1, false, true), 0u);
    mixer.Stop(7);
    mixer.SetVolume(7, 3);
    mixer.SetFrequency(7, 3);
    mixer.SetLoopStart(7, 3);
    EXPECT_FALSE(mixer.IsPlaying(7));
    EXPECT_EQ(mixer.PlayingFrame(7), -1);
    EXPECT_EQ(NextSample(mixer), 0);
}

// ---------------------------------------------------------------------------
// Decoders
// ---------------------------------------------------------------------------

struct Codec {
    const char* name;
    std::function<std::vector<uint8_t>(const Pcm16&)> encode;
    plat::SoundFormat format;
    // The lowest similarity accepted between the samples before encoding and after decoding. WAV
    // stores the samples themselves and must match almost perfectly; the lossy formats get more
    // room.
    double minCorrelation;
};

const Codec kCodecs[] = {
    {"wav", EncodeWav, plat::SoundFormat::Wav, 0.9999},
    {"ogg", [](const Pcm16& p) { return EncodeOggVorbis(p); }, plat::SoundFormat::OggVorbis, 0.95},
    {"mp3", [](const Pcm16& p) { return EncodeMp3(p); }, plat::SoundFormat::Mp3, 0.95},
};

// Normalised correlation of the overlapping part of two sample runs.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    // The sums are doubles because products of 16-bit samples, added over tens of thousands of
    // frames, would overflow an int.
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    // A silent input gives 0 instead of a division by zero, so a decoder that returns silence
    // fails the comparison. The result does not depend on loudness, and extra samples in the
    // longer run are ignored, so the caller checks length separately.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Sends a two-tone signal through each encoder and back through DecodeSound, for mono and stereo
// at three rates, and compares format, rate, channel count, frame count and waveform.
TEST(AudioDecode, EachFormatKeepsLengthRateChannelsAndSound) {
    struct Shape {
        int rate;
        int channels;
    };
    for (const Codec& codec : kCodecs) {
        for (Shape shape : {Shape{44100, 1}, Shape{22050, 2}, Shape{48000, 2}}) {
            SCOPED_TRACE(testing::Message() << codec.name << " " << shape.rate << " Hz x" << shape.channels);
            Pcm16 pcm = MakeTone({440, 660}, 0.75, shape.rate, shape.channels, 0.5);
            if (shape.channels == 2) {
                // A different right channel, to catch swapped or merged channels.
                for (size_t i = 1; i < pcm.samples.size(); i += 2) pcm.samples[i] = static_cast<int16_t>(pcm.samples[i] / 4);
            }
            std::vector<uint8_t> file = codec.encode(pcm);
            ASSERT_FALSE(file.empty());
            // The format is found from the bytes alone, with no file name to go by.
            EXPECT_EQ(plat::SniffSoundFormat(file.data(), file.size()), codec.format);
            std::optional<SoundData> data = plat::DecodeSound(file.data(), file.size());
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(data->rate, shape.rate);
            EXPECT_EQ(data->channels, shape.channels);
            // Exact for the lossy ones too: Ogg's granule positions and
            // LAME's delay and padding tag give the true length.
            EXPECT_EQ(data->Frames(), static_cast<int64_t>(pcm.samples.size()) / shape.channels);
            EXPECT_GT(Correlation(pcm.samples, data->samples), codec.minCorrelation);
            if (shape.channels == 2) {
                double left = 0, right = 0;
                for (size_t i = 0; i + 1 < data->samples.size(); i += 2) {
                    left += std::abs(data->samples[i]);
                    right += std::abs(data->samples[i + 1]);
                }
                // The right channel was cut to a quarter, so the summed levels should give 0.25.
                // Swapped channels would give about 4 and merged ones about 1.
                EXPECT_NEAR(right / left, 0.25, 0.05);
            }
        }
    }
}

TEST(AudioDecode, EncodersAreDeterministic) {
    Pcm16 pcm = MakeTone({523.25}, 0.3, 44100, 2);
    // Encoding the same input twice must give identical bytes, so nothing taken from a clock or a
    // random source may end up in the file.
    for (const Codec& codec : kCodecs) EXPECT_EQ(codec.encode(pcm), codec.encode(pcm)) << codec.name;
}

TEST(AudioDecode, WavOfOtherSampleFormatsBecomesSixteenBit) {
    // 8-bit unsigned PCM, mono: 0x80 is silence, 0xFF near full scale.
    std::vector<uint8_t> wav = EncodeWav(Pcm16{8000, 1, {}});
    const std::vector<uint8_t> samples = {0x80, 0xFF, 0x00, 0xC0};
    wav[34] = 8;                     // bits per sample
    wav[32] = 1;                     // block align
    // The field is little-endian: 0x1F40 is 8000, one byte per sample at 8000 Hz.
    wav[28] = 0x40; wav[29] = 0x1F;  // bytes per second: 8000
    // Only the low byte of each size field is written here and below, which works while the sizes
    // stay under 256: 4 bytes of data and a RIFF size of 36 + 4 = 40.
    wav[40] = static_cast<uint8_t>(samples.size());
    wav[4] = static_cast<uint8_t>(36 + samples.size());
    wav.insert(wav.end(), samples.begin(), samples.end());
    std::optional<SoundData> data = plat::DecodeSound(wav.data(), wav.size());
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->rate, 8000);
    ASSERT_EQ(data->samples.size(), 4u);
    EXPECT_NEAR(data->samples[0], 0, 1);
    // The expected value is (byte - 128) * 256: 0xFF gives 127 * 256 = 32512, 0x00 gives -32768
    // and 0xC0 gives 64 * 256 = 16384.
    EXPECT_NEAR(data->samples[1], 32512, 1);
    EXPECT_NEAR(data->samples[2], -32768, 1);
    EXPECT_NEAR(data->samples[3], 16384, 1);
}

TEST(AudioDecode, NonSoundBytesFail) {
    const std::string text = "[Config]\nvolume=100\nThis is not a sound file at all.\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<uint8_t> zeros(5000, 0);
    std::vector<uint8_t> truncatedOgg = EncodeOggVorbis(MakeTone({440}, 0.2));
    // The cut keeps the Ogg signature at the start but loses most of the stream, so recognising
    // the format is not enough to succeed.
    truncatedOgg.resize(30);
    std::vector<uint8_t> wavHeaderOnly = EncodeWav(MakeTone({440}, 0.2));
    // 20 bytes keep the RIFF and WAVE marks but end before the format fields and any data.
    wavHeaderOnly.resize(20);
    // A complete header with no samples is refused as well, so callers get a failure and not a
    // sound of zero length.
    std::vector<uint8_t> emptyWav = EncodeWav(Pcm16{});
    for (const auto* input : {&bytes, &zeros, &truncatedOgg, &wavHeaderOnly, &emptyWav}) {
        EXPECT_FALSE(plat::DecodeSound(input->data(), input->size()).has_value())
            << "input of " << input->size() << " bytes";
    }
    EXPECT_FALSE(plat::DecodeSound(nullptr, 0).has_value());
}

// ---------------------------------------------------------------------------
// The sound functions, in manual audio mode
// ---------------------------------------------------------------------------

class AudioApi : public testing::Test {
protected:
    void SetUp() override {
        // The platform starts while game_ is constructed, before SetUp. A failed ASSERT here makes
        // gtest skip the test body.
        ASSERT_TRUE(game_.Started());
        folder_ = HeadlessGame::TempFolder("audio");
    }

    // Writes a sound file into the game folder and returns its path.
    std::string Fixture(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = folder_ + "/" + name;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    // A sound of `frames` frames whose frame i holds i + 1, as a WAV file.
    std::string RampFile(const std::string& name, int frames, int rate = kOut) {
        Pcm16 pcm;
        pcm.rate = rate;
        // As with Ramp, values wrap beyond 32767 frames; the longest file made here has 30000.
        for (int i = 0; i < frames; ++i) pcm.samples.push_back(static_cast<int16_t>(i + 1));
        return Fixture(name, EncodeWav(pcm));
    }

    static int NextOutput() {
        int16_t frame[2];
        // Reading a sample moves audio time on by one frame for every sound, so each call counts
        // in the positions the tests expect.
        AdvanceAudio(1, frame);
        return frame[0];
    }

    HeadlessGame game_;
    std::string folder_;
};

TEST_F(AudioApi, LoadsEveryFormatByContentWhateverTheName) {
    Pcm16 tone = MakeTone({440}, 0.2, 22050, 1);
    const std::string files[] = {
        Fixture("a.wav", EncodeWav(tone)),
        Fixture("b.ogg", EncodeOggVorbis(tone)),
        Fixture("c.mp3", EncodeMp3(tone)),
        Fixture("wave-named.mp3", EncodeWav(tone)),
        Fixture("ogg-named.wav", EncodeOggVorbis(tone)),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        int h = LoadSoundFile(file.c_str());
        ASSERT_GT(h, 0);
        PlaySoundHandle(h, PLAY_BACKGROUND);
        EXPECT_EQ(IsSoundPlaying(h), 1);
        // 0.2 s at 22050 Hz is 8820 output frames at 44100 Hz.
        AdvanceAudio(8820 - 64);
        EXPECT_EQ(IsSoundPlaying(h), 1);
        // Together with the earlier step this makes exactly 8820 frames, so each format must end
        // within the last 64 frames, the lossy ones included.
        AdvanceAudio(64);
        EXPECT_EQ(IsSoundPlaying(h), 0);
    }
    EXPECT_EQ(LoadSoundFile((folder_ + "/missing.wav").c_str()), -1);
    // The file exists and can be read, but its content matches no format; the .mp3 name does not
    // help it.
    EXPECT_EQ(LoadSoundFile(Fixture("junk.mp3", std::vector<uint8_t>(300, 'x')).c_str()), -1);
    EXPECT_EQ(LoadSoundFile(nullptr), -1);
}

TEST_F(AudioApi, HandlesOfOneFileShareItsSamples) {
    std::string path = RampFile("shared.wav", 1000);
    int first = LoadSoundFile(path.c_str());
    // Overwriting the file shows whether the second load read it again.
    Fixture("shared.wav", EncodeWav(Pcm16{kOut, 1, std::vector<int16_t>(50, 7)}));
    int second = LoadSoundFile(path.c_str());
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    PlaySoundHandle(second, PLAY_BACKGROUND);
    AdvanceAudio(500);
    // 501 proves the second handle plays the ramp from the first load. Reading the file again
    // would have given 50 frames of 7 and then silence.
    EXPECT_EQ(NextOutput(), 501);
    // Each handle has its own voices and settings.
    EXPECT_EQ(IsSoundPlaying(first), 0);
    // Mutes the first handle while the second is playing; the next output of 502 shows that volume
    // is kept per handle although the samples are shared.
    SetSoundVolume(0, first);
    EXPECT_EQ(NextOutput(), 502);

    // Once every handle is gone the file is read afresh.
    ReleaseHandle(first);
    // Both handles have to go, since either one alone keeps the shared samples alive.
    ReleaseHandle(second);
    int third = LoadSoundFile(path.c_str());
    PlaySoundHandle(third, PLAY_BACKGROUND);
    EXPECT_EQ(NextOutput(), 7);
}

TEST_F(AudioApi, LoopStartLoopsAfterTheEnd) {
    int h = LoadSoundFile(RampFile("loop.wav", 4410).c_str());
    // 50 ms at 44100 Hz is 2205 frames, and frame 2205 holds the value 2206.
    SetSoundLoopStart(50, h);  // frame 2205
    PlaySoundHandle(h, PLAY_LOOP);
    AdvanceAudio(4409);
    EXPECT_EQ(NextOutput(), 4410);
    EXPECT_EQ(NextOutput(), 2206);
    // The loop is 4410 - 2205 = 2205 frames long. One was just read and 2204 are skipped here, so
    // the next output is the loop start again.
    AdvanceAudio(2204);
    EXPECT_EQ(NextOutput(), 2206);
    EXPECT_EQ(IsSoundPlaying(h), 1);
}

TEST_F(AudioApi, FrequencyIsAnAbsoluteRate) {
    int h = LoadSoundFile(RampFile("fast.wav", 30000).c_str());
    SetSoundFrequency(48000, h);
    PlaySoundHandle(h, PLAY_BACKGROUND);
    AdvanceAudio(4410);
    const int fast = NextOutput();
    // 4410 outputs at 48000 Hz cover 4800 source frames, so the value is about 4801.
    EXPECT_NEAR(fast, 1 + 4410 * 48000.0 / 44100, 1.0);
    SetSoundFrequency(-1, h);  // back to the file's rate, at once
    AdvanceAudio(4410);
    // The two samples lie 4411 output frames apart, at about one source frame each. Staying at
    // 48000 Hz would make the difference about 4801.
    EXPECT_NEAR(NextOutput() - fast, 4411, 1.0);
}

TEST_F(AudioApi, StopThenResumeContinues) {
    int h = LoadSoundFile(RampFile("resume.wav", 1000).c_str());
    PlaySoundHandle(h, PLAY_BACKGROUND);
    AdvanceAudio(400);
    StopSoundHandle(h);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(NextOutput(), 0);
    // The last argument chooses between resuming (0) and starting over (1). The silent frame read
    // above must not move the resume point, so the next value is 401.
    PlaySoundHandle(h, PLAY_BACKGROUND, 0);
    EXPECT_EQ(NextOutput(), 401);
    PlaySoundHandle(h, PLAY_BACKGROUND, 1);
    // The restart adds a second voice instead of moving the resumed one, so the output is frame 0
    // of the new voice plus the old one at 402.
    EXPECT_EQ(NextOutput(), 1 + 402);
}

TEST_F(AudioApi, FourthPlayOnThreeBuffersRestartsTheOldest) {
    // The second argument sets how many plays of this handle may overlap. 5000 frames are long
    // enough that no voice ends by itself during the test.
    int h = LoadSoundFile(RampFile("overlap.wav", 5000).c_str(), 3);
    for (int i = 0; i < 4; ++i) {
        PlaySoundHandle(h, PLAY_BACKGROUND);
        AdvanceAudio(1000);
    }
    // Started at 0, 1000, 2000 and 3000; the fourth took the first's voice,
    // so the voices are at 1000, 3000 and 2000.
    EXPECT_EQ(NextOutput(), 1001 + 3001 + 2001);
}

TEST_F(AudioApi, VolumeIsClamped) {
    struct Case {
        int volume;
        int expected;
    };
    std::string path = Fixture("loud.wav", EncodeWav(Pcm16{kOut, 1, std::vector<int16_t>(100, 10000)}));
    // 10000 * 250 / 255 is 9803.9, so the expected 9804 also shows that scaling rounds to nearest
    // instead of cutting off.
    for (Case c : {Case{-48, 0}, Case{300, 10000}, Case{250, 9804}}) {
        SCOPED_TRACE(c.volume);
        int h = LoadSoundFile(path.c_str());
        SetSoundVolume(c.volume, h);
        PlaySoundHandle(h, PLAY_BACKGROUND);
        EXPECT_EQ(NextOutput(), c.expected);
        // Releasing ends this case's voice. Otherwise it would still be sounding and add to the
        // next case's output.
        ReleaseHandle(h);
    }
}

TEST_F(AudioApi, BlockingPlayReturnsAtTheEnd) {
    int h = LoadSoundFile(RampFile("jingle.wav", 2000, 22050).c_str());
    int other = LoadSoundFile(RampFile("bgm.wav", 30000).c_str());
    // Starts before the blocking play and serves as a clock: its position afterwards tells how
    // much audio time the wait used up.
    PlaySoundHandle(other, PLAY_LOOP);
    PlaySoundHandle(h, PLAY_BLOCKING);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    // Time went on for the other sound by exactly the jingle's length.
    EXPECT_EQ(NextOutput(), 4001);
}

TEST_F(AudioApi, BlockingPlayReturnsAtOnceOnClose) {
    int h = LoadSoundFile(RampFile("long.wav", 30000).c_str());
    // The request has to come before the play, because the blocking call would otherwise run to
    // the end of the sound.
    RequestWindowClose();
    PlaySoundHandle(h, PLAY_BLOCKING);
    // Still playing, which shows that the wait was given up and not that the sound was run to its
    // end.
    EXPECT_EQ(IsSoundPlaying(h), 1);
    PlaySoundHandle(-1, PLAY_BLOCKING);
}

TEST_F(AudioApi, ReleasedStaleAndForeignHandlesAreHarmless) {
    std::string path = RampFile("bad.wav", 1000);
    int released = LoadSoundFile(path.c_str());
    PlaySoundHandle(released, PLAY_LOOP);
    ReleaseHandle(released);
    EXPECT_EQ(NextOutput(), 0) << "releasing cuts the sound off";
    int live = LoadSoundFile(path.c_str());
    // A released handle's number is not handed out again at once, so the old number cannot reach
    // the new sound.
    ASSERT_NE(live, released);
    // A valid handle of another kind, which the sound functions must ignore.
    int picture = CreateBlankImage(4, 4);
    for (int h : {-1, 0, released, picture, live + 1000}) {
        SCOPED_TRACE(h);
        // With no sound to wait for, a blocking play has to return instead of waiting for an end
        // that does not come.
        PlaySoundHandle(h, PLAY_BLOCKING);
        PlaySoundHandle(h, PLAY_LOOP);
        StopSoundHandle(h);
        SetSoundVolume(10, h);
        SetSoundFrequency(10, h);
        SetSoundLoopStart(10, h);
        EXPECT_EQ(IsSoundPlaying(h), 0);
        ReleaseHandle(h);
    }
    // The live sound was not touched by any of it.
    PlaySoundHandle(live, PLAY_BACKGROUND);
    // A value of 1 at full level shows that the volume and frequency of 10 set on the other
    // handles did not reach this one.
    EXPECT_EQ(NextOutput(), 1);
    StopMusicChannel();
    // StopMusicChannel leaves sounds played through handles running, so the ramp simply goes on.
    EXPECT_EQ(NextOutput(), 2);
    ReleaseAllSounds();
    EXPECT_EQ(NextOutput(), 0);
    EXPECT_EQ(IsSoundPlaying(live), 0);
    int after = LoadSoundFile(path.c_str());
    // Handle numbers keep rising even after everything is released, so old numbers do not become
    // valid again.
    EXPECT_GT(after, live);
}

TEST(AudioLifecycle, EveryCallAfterShutdownIsHarmless) {
    int h;
    std::string path;
    {
        HeadlessGame game;
        ASSERT_TRUE(game.Started());
        path = HeadlessGame::TempFolder("audio-shutdown") + "/s.wav";
        ASSERT_TRUE(WriteFile(path, EncodeWav(MakeTone({440}, 0.1))));
        h = LoadSoundFile(path.c_str());
        ASSERT_GT(h, 0);
        PlaySoundHandle(h, PLAY_LOOP);
        // Shuts down while the sound is still looping, so every call below meets a handle that was
        // valid a moment ago.
        ShutdownPlatform();
        EXPECT_EQ(LoadSoundFile(path.c_str()), -1);
        PlaySoundHandle(h, PLAY_BLOCKING);
        StopSoundHandle(h);
        SetSoundVolume(1, h);
        EXPECT_EQ(IsSoundPlaying(h), 0);
        ReleaseHandle(h);
        ReleaseAllSounds();
        // Filled with ones so that a zero in the last slot proves AdvanceAudio still writes
        // silence to the whole buffer.
        int16_t out[4] = {1, 1, 1, 1};
        AdvanceAudio(2, out);
        EXPECT_EQ(out[3], 0);
    }  // the harness shuts down a second time
}

TEST(AudioLifecycle, WithoutManualModeTimeStillPasses) {
    // Real time, on the dummy device or, when no driver works, on the wall
    // clock: a short blocking play must end by itself either way.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv calls below may invalidate the pointer from getenv. Afterwards
    // previous is used only to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    const std::string path = HeadlessGame::TempFolder("audio-realtime") + "/short.wav";
    ASSERT_TRUE(WriteFile(path, EncodeWav(MakeTone({440}, 0.05))));
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        // The driver variable and the manual mode are both set before InitPlatform, so that each
        // pass starts up with them.
        SetManualAudio(false);
        ASSERT_EQ(InitPlatform(), 0);
        int h = LoadSoundFile(path.c_str());
        ASSERT_GT(h, 0);
        // Audio time has to move without AdvanceAudio here; if it stood still, this call would
        // hang.
        PlaySoundHandle(h, PLAY_BLOCKING);
        EXPECT_EQ(IsSoundPlaying(h), 0);
        ShutdownPlatform();
    }
    // An unset variable is removed again and not set to an empty string, so later tests in the
    // process see the environment as it was.
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
