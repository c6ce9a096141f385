// The sound functions: a callback mixer on an SDL audio device, 44100 Hz
// stereo.  Every sound is decoded whole at load time, and the PCM of one
// file is shared by all its handles: the game reloads the same effects all
// the time and keeps dozens of handles of one explosion.
//
// Without a device the mixer keeps time by the wall clock, so that plays
// still end and blocking jingles still return, in silence.  In manual mode
// (tests) time moves only through AdvanceAudio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sound_decode.h"

namespace {

using Clock = std::chrono::steady_clock;

struct AudioState {
    bool ready = false;
    bool manual = false;
    bool ownsSubsystem = false;
    SDL_AudioDeviceID device = 0;
    bool paused = false;
    // Wall-clock time keeping when there is no device: the frames due since
    // `clockBase`, of which `clockFrames` have been mixed.
    Clock::time_point clockBase;
    int64_t clockFrames = 0;
    std::unique_ptr<plat::Mixer> mixer;
    std::unordered_map<std::string, std::weak_ptr<const plat::SoundData>> cache;
};

AudioState gAudio;

// How long a blocking play sleeps between looks at its sound.
constexpr int kBlockingPollMs = 5;
// A blocking play in manual mode advances this many frames at a time,
// looking at the window in between as a real wait would.
constexpr int64_t kManualBlockingChunk = 4096;

// Holds the device lock, so that the callback never sees half a change.
class DeviceLock {
public:
    DeviceLock() : device_(gAudio.device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

void AudioCallback(void*, Uint8* stream, int len) {
    // SDL holds the device lock around the callback.
    gAudio.mixer->Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

void RestartClock() {
    gAudio.clockBase = Clock::now();
    gAudio.clockFrames = 0;
}

// Brings the mixer up to date: in clock mode by the time that has passed;
// a device that has gone away (unplugged) hands over to the clock.
void CatchUp() {
    if (!gAudio.ready || gAudio.manual) return;
    if (gAudio.device != 0) {
        if (SDL_GetAudioDeviceStatus(gAudio.device) != SDL_AUDIO_STOPPED) return;
        SDL_CloseAudioDevice(gAudio.device);
        gAudio.device = 0;
        RestartClock();
        return;
    }
    if (gAudio.paused) return;
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - gAudio.clockBase);
    int64_t due = elapsed.count() * AUDIO_OUTPUT_RATE / 1000000;
    while (gAudio.clockFrames < due) {
        int n = static_cast<int>(std::min<int64_t>(due - gAudio.clockFrames, 1 << 24));
        gAudio.mixer->Mix(nullptr, n);
        gAudio.clockFrames += n;
    }
}

bool ValidSound(int handle) {
    return gAudio.ready && handle > 0 && plat::KindOf(handle) == plat::HandleKind::Sound &&
           gAudio.mixer->Has(handle);
}

std::shared_ptr<const plat::SoundData> DecodeFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    std::optional<plat::SoundData> data = plat::DecodeSound(bytes.data(), bytes.size());
    if (!data) return nullptr;
    return std::make_shared<const plat::SoundData>(std::move(*data));
}

bool OpenDevice() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        gAudio.ownsSubsystem = true;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = AUDIO_OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants.
    gAudio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (gAudio.device == 0) return false;
    SDL_PauseAudioDevice(gAudio.device, 0);
    return true;
}

}  // namespace

namespace plat {

bool AudioInit(bool manual) {
    if (gAudio.ready) AudioShutdown();
    gAudio.manual = manual;
    gAudio.paused = false;
    gAudio.mixer = std::make_unique<Mixer>(AUDIO_OUTPUT_RATE);
    gAudio.ready = true;
    if (!gAudio.manual && !OpenDevice()) {
        std::fprintf(stderr, "no audio device (%s): playing in silence\n", SDL_GetError());
        RestartClock();
    }
    return true;
}

void AudioShutdown() {
    if (!gAudio.ready) return;
    if (gAudio.device != 0) SDL_CloseAudioDevice(gAudio.device);
    gAudio.device = 0;
    for (int id : gAudio.mixer->Ids()) ForgetHandle(id);
    gAudio.mixer.reset();
    gAudio.cache.clear();
    if (gAudio.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudio.ownsSubsystem = false;
    gAudio.ready = false;
}

void AudioPause(bool paused) {
    if (!gAudio.ready || gAudio.manual || paused == gAudio.paused) return;
    CatchUp();
    gAudio.paused = paused;
    if (gAudio.device != 0) {
        SDL_PauseAudioDevice(gAudio.device, paused ? 1 : 0);
    } else if (!paused) {
        RestartClock();
    }
}

void ReleaseSound(int handle) {
    if (KindOf(handle) != HandleKind::Sound) return;
    if (gAudio.ready) {
        std::shared_ptr<const SoundData> last;
        {
            DeviceLock lock;
            last = gAudio.mixer->Remove(handle);
        }
    }
    ForgetHandle(handle);
}

}  // namespace plat

void AdvanceAudio(int frames, int16_t* out) {
    if (frames <= 0) return;
    if (gAudio.ready && gAudio.manual) {
        gAudio.mixer->Mix(out, frames);
    } else if (out != nullptr) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    }
}

int LoadSoundFile(const char* path, int buffers) {
    if (!gAudio.ready || !plat::Alive() || path == nullptr) return -1;
    std::string resolved = ResolveGamePath(path);
    std::shared_ptr<const plat::SoundData> data;
    auto it = gAudio.cache.find(resolved);
    if (it != gAudio.cache.end()) data = it->second.lock();
    if (!data) {
        data = DecodeFile(resolved);
        if (!data) return -1;
        gAudio.cache[resolved] = data;
    }
    int handle = plat::NewHandle(plat::HandleKind::Sound);
    DeviceLock lock;
    gAudio.mixer->Add(handle, std::move(data), buffers);
    return handle;
}

void PlaySoundHandle(int handle, int type, int restart) {
    if (!ValidSound(handle)) return;
    CatchUp();
    uint64_t ticket;
    {
        DeviceLock lock;
        ticket = gAudio.mixer->Play(handle, type == PLAY_LOOP, restart != 0);
    }
    if (type != PLAY_BLOCKING || ticket == 0) return;

    // Wait for this play to end; a close ends the wait at once.
    for (;;) {
        if (plat::ProcessEvents() || !ValidSound(handle)) return;
        if (gAudio.manual) {
            int64_t left = gAudio.mixer->FramesLeft(handle, ticket);
            if (left <= 0) return;
            gAudio.mixer->Mix(nullptr, static_cast<int>(std::min(left, kManualBlockingChunk)));
            continue;
        }
        CatchUp();
        bool playing;
        {
            DeviceLock lock;
            playing = gAudio.mixer->IsTicketPlaying(handle, ticket);
        }
        if (!playing) return;
        SDL_Delay(kBlockingPollMs);
    }
}

void StopSoundHandle(int handle) {
    if (!ValidSound(handle)) return;
    CatchUp();
    DeviceLock lock;
    gAudio.mixer->Stop(handle);
}

int IsSoundPlaying(int handle) {
    if (!ValidSound(handle)) return 0;
    CatchUp();
    DeviceLock lock;
    return gAudio.mixer->IsPlaying(handle) ? 1 : 0;
}

void SetSoundVolume(int volume, int handle) {
    if (!ValidSound(handle)) return;
    CatchUp();
    DeviceLock lock;
    gAudio.mixer->SetVolume(handle, volume);
}

void SetSoundFrequency(int hz, int handle) {
    if (!ValidSound(handle)) return;
    CatchUp();
    DeviceLock lock;
    gAudio.mixer->SetFrequency(handle, hz);
}

void SetSoundLoopStart(int ms, int handle) {
    if (!ValidSound(handle)) return;
    CatchUp();
    DeviceLock lock;
    gAudio.mixer->SetLoopStart(handle, ms);
}

void ReleaseAllSounds() {
    if (!gAudio.ready) return;
    std::vector<std::shared_ptr<const plat::SoundData>> released;
    std::vector<int> ids;
    {
        DeviceLock lock;
        ids = gAudio.mixer->Ids();
        released = gAudio.mixer->RemoveAll();
    }
    for (int id : ids) plat::ForgetHandle(id);
}

// Nothing is ever played on a separate music channel.
void StopMusicChannel() {}
