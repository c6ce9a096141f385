/*
 * Plays registered sounds by moving voices through their source samples and summing them into
 * 16-bit stereo. Play activates a voice and gives it a ticket; Mix then takes the active voices
 * through Render, or through Skip when nothing would be heard, and clamps the float sum at the
 * end. Both keep an active voice's position below the end of the data, which the sample reads and
 * FramesLeft rely on. A sound's resumePos is written by Stop, cleared by NoteEnded and read by a
 * resuming Play.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Far above any rate the game asks for; keeps the fixed-point step sane.
constexpr int kMaxRate = 1 << 20;
// Skip in steps small enough that step * frames cannot overflow.
constexpr int64_t kSkipChunk = int64_t{1} << 20;

}  // namespace

float VolumeGain(int volume) { return static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f; }

// A rate of zero or less becomes 44100, so Step does not divide by zero.
Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

// The data must not be null, as Play and Step read through it unchecked. Replacing a sound drops
// its voices, and since nextTicket_ runs on, their tickets match no later play.
void Mixer::Add(int id, std::shared_ptr<const SoundData> data, int voices) {
    Sound sound;
    sound.data = std::move(data);
    // At least one voice must exist: Play takes front() and dereferences min_element.
    sound.voices.resize(static_cast<size_t>(std::clamp(voices, 1, kMaxVoices)));
    sounds_[id] = std::move(sound);
}

std::shared_ptr<const SoundData> Mixer::Remove(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return nullptr;
    std::shared_ptr<const SoundData> data = std::move(it->second.data);
    sounds_.erase(it);
    return data;
}

std::vector<std::shared_ptr<const SoundData>> Mixer::RemoveAll() {
    std::vector<std::shared_ptr<const SoundData>> data;
    data.reserve(sounds_.size());
    for (auto& [id, sound] : sounds_) data.push_back(std::move(sound.data));
    sounds_.clear();
    return data;
}

bool Mixer::Has(int id) const { return sounds_.count(id) != 0; }

std::vector<int> Mixer::Ids() const {
    std::vector<int> ids;
    ids.reserve(sounds_.size());
    for (const auto& entry : sounds_) ids.push_back(entry.first);
    return ids;
}

Mixer::Sound* Mixer::Find(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const Mixer::Sound* Mixer::Find(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

uint64_t Mixer::Step(const Sound& sound) const {
    int hz = sound.hz > 0 ? sound.hz : sound.data->rate;
    hz = std::clamp(hz, 1, kMaxRate);
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 gives 2^31, half a
    // frame. The clamp to at least 1 Hz keeps the step above zero, which FramesLeft needs as it
    // divides by it.
    return (static_cast<uint64_t>(hz) << kFracBits) / static_cast<uint64_t>(outputRate_);
}

uint64_t Mixer::LoopStartPos(const Sound& sound) const {
    // A loop start past the end would loop a single frame for ever, a
    // buzz; looping the whole sound is the sane reading of such a value.
    int64_t frames = sound.data->Frames();
    // A start equal to the frame count also falls back to 0, so end - loopPos, the divisor when a
    // voice wraps, stays above zero for a sound with frames.
    int64_t start = sound.loopStart < frames ? sound.loopStart : 0;
    return static_cast<uint64_t>(start) << kFracBits;
}

uint64_t Mixer::Play(int id, bool loop, bool restart) {
    Sound* sound = Find(id);
    // An empty sound must not get a voice: Render reads a sample before it checks for the end.
    if (sound == nullptr || sound->data->Frames() == 0) return 0;

    Voice* voice = nullptr;
    uint64_t pos = 0;
    if (restart) {
        for (Voice& v : sound->voices) {
            if (!v.active) {
                voice = &v;
                break;
            }
        }
        if (voice == nullptr) {
            // The lowest ticket started longest ago. With tickets 7, 5 and 9 all busy, the voice
            // of 5 is taken over, and IsTicketPlaying then reports 5 as finished.
            voice = &*std::min_element(
                sound->voices.begin(), sound->voices.end(),
                [](const Voice& a, const Voice& b) { return a.ticket < b.ticket; });
        }
    } else {
        if (IsPlaying(id)) return 0;
        voice = &sound->voices.front();
        pos = sound->resumePos;
    }
    voice->active = true;
    voice->loop = loop;
    voice->pos = pos;
    voice->ticket = nextTicket_++;
    return voice->ticket;
}

void Mixer::Stop(int id) {
    Sound* sound = Find(id);
    if (sound == nullptr) return;
    const Voice* latest = nullptr;
    for (Voice& v : sound->voices) {
        // With tickets 3 and 8 playing, the position of 8 is kept. It has to be read before the
        // loop below clears the active flags.
        if (v.active && (latest == nullptr || v.ticket > latest->ticket)) latest = &v;
    }
    // Stopping a sound that is already silent keeps the old position.
    if (latest != nullptr) sound->resumePos = latest->pos;
    for (Voice& v : sound->voices) v.active = false;
}

bool Mixer::IsPlaying(int id) const {
    const Sound* sound = Find(id);
    if (sound == nullptr) return false;
    return std::any_of(sound->voices.begin(), sound->voices.end(),
                       [](const Voice& v) { return v.active; });
}

bool Mixer::IsTicketPlaying(int id, uint64_t ticket) const {
    const Sound* sound = Find(id);
    if (sound == nullptr || ticket == 0) return false;
    return std::any_of(sound->voices.begin(), sound->voices.end(),
                       [ticket](const Voice& v) { return v.active && v.ticket == ticket; });
}

int64_t Mixer::FramesLeft(int id, uint64_t ticket) const {
    const Sound* sound = Find(id);
    if (sound == nullptr || ticket == 0) return 0;
    for (const Voice& v : sound->voices) {
        if (!v.active || v.ticket != ticket) continue;
        if (v.loop) return -1;
        const uint64_t end = static_cast<uint64_t>(sound->data->Frames()) << kFracBits;
        const uint64_t step = Step(*sound);
        // Rounds up, because a partly used last step still yields an output frame: 3 source frames
        // left at a step of 2 make 2 output frames. The answer holds for the current frequency and
        // changes with SetFrequency.
        return static_cast<int64_t>((end - v.pos + step - 1) / step);
    }
    return 0;
}

void Mixer::SetVolume(int id, int volume) {
    if (Sound* sound = Find(id)) sound->volume = std::clamp(volume, 0, 255);
}

void Mixer::SetFrequency(int id, int hz) {
    if (Sound* sound = Find(id)) sound->hz = hz > 0 ? hz : 0;
}

void Mixer::SetLoopStart(int id, int64_t ms) {
    Sound* sound = Find(id);
    if (sound == nullptr) return;
    // Counted at the data's own rate, whatever SetFrequency chose: 500 ms at 44100 is frame 22050.
    // The upper bound is checked later, in LoopStartPos.
    sound->loopStart = ms > 0 ? ms * sound->data->rate / 1000 : 0;
}

int64_t Mixer::PlayingFrame(int id) const {
    const Sound* sound = Find(id);
    if (sound == nullptr) return -1;
    const Voice* latest = nullptr;
    for (const Voice& v : sound->voices) {
        if (v.active && (latest == nullptr || v.ticket > latest->ticket)) latest = &v;
    }
    return latest == nullptr ? -1 : static_cast<int64_t>(latest->pos >> kFracBits);
}

int Mixer::Volume(int id) const {
    const Sound* sound = Find(id);
    return sound == nullptr ? 0 : sound->volume;
}

// Mix calls this just for sounds that had a voice run out in that pass, so a position saved by
// Stop survives while the sound is silent.
void Mixer::NoteEnded(Sound& sound) {
    bool any = std::any_of(sound.voices.begin(), sound.voices.end(),
                           [](const Voice& v) { return v.active; });
    if (!any) sound.resumePos = 0;
}

void Mixer::Skip(Sound& sound, Voice& voice, int64_t frames) const {
    const uint64_t end = static_cast<uint64_t>(sound.data->Frames()) << kFracBits;
    const uint64_t step = Step(sound);
    const uint64_t loopPos = LoopStartPos(sound);
    while (frames > 0 && voice.active) {
        int64_t n = std::min(frames, kSkipChunk);
        frames -= n;
        voice.pos += step * static_cast<uint64_t>(n);
        if (voice.pos >= end) {
            if (voice.loop) {
                // The remainder folds several loops passed in one chunk into one jump: with loop
                // start 4, end 10 and position 23, 4 + 13 % 6 gives 5.
                voice.pos = loopPos + (voice.pos - end) % (end - loopPos);
            } else {
                voice.active = false;
            }
        }
    }
}

void Mixer::Render(Sound& sound, Voice& voice, float* acc, int frames) const {
    const SoundData& data = *sound.data;
    const int64_t count = data.Frames();
    const uint64_t end = static_cast<uint64_t>(count) << kFracBits;
    const uint64_t step = Step(sound);
    const uint64_t loopPos = LoopStartPos(sound);
    const int64_t loopFrame = static_cast<int64_t>(loopPos >> kFracBits);
    const float gain = VolumeGain(sound.volume);
    const int16_t* s = data.samples.data();
    const bool stereo = data.channels == 2;
    constexpr float kFracScale = 1.0f / static_cast<float>(kOne);

    for (int k = 0; k < frames; ++k) {
        // The position splits into a whole frame and a fraction for linear interpolation: at 2.25,
        // frames of 100 and 200 give 125.
        const int64_t i = static_cast<int64_t>(voice.pos >> kFracBits);
        const float f = static_cast<float>(voice.pos & (kOne - 1)) * kFracScale;
        // The frame after the last is the loop start when looping, else
        // silence: the sound fades into its end over one frame.
        int64_t j = i + 1;
        if (j >= count) j = voice.loop ? loopFrame : -1;
        if (stereo) {
            float l0 = s[2 * i], r0 = s[2 * i + 1];
            float l1 = j >= 0 ? s[2 * j] : 0.0f, r1 = j >= 0 ? s[2 * j + 1] : 0.0f;
            acc[2 * k] += (l0 + (l1 - l0) * f) * gain;
            acc[2 * k + 1] += (r0 + (r1 - r0) * f) * gain;
        } else {
            float a = s[i], b = j >= 0 ? s[j] : 0.0f;
            float v = (a + (b - a) * f) * gain;
            acc[2 * k] += v;
            acc[2 * k + 1] += v;
        }
        voice.pos += step;
        if (voice.pos >= end) {
            if (voice.loop) {
                // A remainder and not a plain subtraction, since one step can be longer than the
                // whole loop.
                voice.pos = loopPos + (voice.pos - end) % (end - loopPos);
            } else {
                voice.active = false;
                return;
            }
        }
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    if (out != nullptr) acc_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (auto& [id, sound] : sounds_) {
        bool ended = false;
        for (Voice& voice : sound.voices) {
            if (!voice.active) continue;
            // A silent voice still moves on, it just costs nothing to mix.
            if (out == nullptr || sound.volume == 0) {
                Skip(sound, voice, frames);
            } else {
                Render(sound, voice, acc_.data(), frames);
            }
            ended = ended || !voice.active;
        }
        // Done after the voice loop, as another voice of the same sound may still be playing.
        if (ended) NoteEnded(sound);
    }
    if (out == nullptr) return;
    for (size_t i = 0; i < acc_.size(); ++i) {
        // Clamping waits until the voices are summed, so opposite peaks can cancel first: 30000 +
        // 30000 - 30000 stays 30000, while 20000 + 20000 is held at 32767.
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(acc_[i]), -32768L, 32767L));
    }
}

}  // namespace plat
