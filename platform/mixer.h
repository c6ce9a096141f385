// The software mixer behind the sound functions: decoded sounds, each with a
// few voices (overlapping plays), resampled to the output rate and summed.
// It knows nothing of devices or threads; the caller locks around it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {

// A whole decoded sound: interleaved 16-bit samples, one or two channels.
struct SoundData {
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    int64_t Frames() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
};

// Volume 0..255 to a linear gain.  The one place to change the curve.
float VolumeGain(int volume);

class Mixer {
public:
    static constexpr int kMaxVoices = 32;

    explicit Mixer(int outputRate);

    // Registers a sound under the caller's id (replacing any sound there).
    void Add(int id, std::shared_ptr<const SoundData> data, int voices);
    // Removing hands the data back, so that the caller can let go of the
    // last reference (and free a long track of music) outside its lock.
    std::shared_ptr<const SoundData> Remove(int id);
    std::vector<std::shared_ptr<const SoundData>> RemoveAll();
    bool Has(int id) const;
    std::vector<int> Ids() const;

    // Starts a play and returns its ticket (0 when nothing started).
    // restart: a new play from the start on a free voice, or on the voice
    // that started longest ago when all are busy.  Otherwise a resume: it
    // does nothing while any voice plays, and else goes on from where Stop
    // left the sound (the start after it finished or was never played).
    uint64_t Play(int id, bool loop, bool restart);
    // Stops every voice; the position of the most recently started one is
    // kept for a resume.
    void Stop(int id);
    bool IsPlaying(int id) const;
    // True while the play with this ticket is still sounding.
    bool IsTicketPlaying(int id, uint64_t ticket) const;
    // Output frames until that play ends: 0 when it no longer plays, -1
    // when it loops.
    int64_t FramesLeft(int id, uint64_t ticket) const;

    void SetVolume(int id, int volume);       // clamped to 0..255
    void SetFrequency(int id, int hz);        // <= 0: the sound's own rate
    void SetLoopStart(int id, int64_t ms);

    // Mixes `frames` stereo frames into `out`, or only advances time when
    // `out` is null.
    void Mix(int16_t* out, int frames);

    // The frame (at the sound's own rate) the most recently started
    // playing voice has reached, or -1 when none plays.
    int64_t PlayingFrame(int id) const;
    int Volume(int id) const;

private:
    // Positions are 32.32 fixed-point frames of the source, so advancing by
    // many frames at once lands exactly where frame-by-frame stepping does.
    static constexpr int kFracBits = 32;
    static constexpr uint64_t kOne = uint64_t{1} << kFracBits;

    struct Voice {
        bool active = false;
        bool loop = false;
        uint64_t pos = 0;
        uint64_t ticket = 0;  // also the start order: higher started later
    };
    struct Sound {
        std::shared_ptr<const SoundData> data;
        std::vector<Voice> voices;
        int volume = 255;
        int hz = 0;                // 0: the data's own rate
        int64_t loopStart = 0;     // frames
        uint64_t resumePos = 0;
    };

    uint64_t Step(const Sound& sound) const;
    uint64_t LoopStartPos(const Sound& sound) const;
    // Moves a voice on by `frames` output frames without producing sound.
    void Skip(Sound& sound, Voice& voice, int64_t frames) const;
    void Render(Sound& sound, Voice& voice, float* acc, int frames) const;
    // Clears the resume position once the last voice has ended on its own.
    static void NoteEnded(Sound& sound);
    Sound* Find(int id);
    const Sound* Find(int id) const;

    int outputRate_;
    uint64_t nextTicket_ = 1;
    std::unordered_map<int, Sound> sounds_;
    std::vector<float> acc_;
};

}  // namespace plat
