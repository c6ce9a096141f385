/*
 * Turns a sound file in memory into interleaved 16-bit samples with one or two channels.
 * DecodeSound picks a decoder from the leading bytes; SDL handles WAV, vorbisfile handles Ogg and
 * mpg123 handles the rest. The Ogg and MP3 paths decode chunk by chunk and pass each chunk to
 * AppendFrames, which fits it to the channel count fixed at the start. A decoder that ends up with
 * no frames returns nothing.
 */
#include "platform/sound_decode.h"

#include <SDL.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Keeps at most two channels: the mixer plays mono and stereo only, and a
// sound with more channels has its front pair first.
void AppendFrames(SoundData& out, const int16_t* in, size_t frames, int inChannels) {
    if (inChannels == out.channels) {
        out.samples.insert(out.samples.end(), in, in + frames * static_cast<size_t>(inChannels));
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* frame = in + i * static_cast<size_t>(inChannels);
        if (out.channels == 1) {
            // Mixing down to mono (only when a chained stream changes shape).
            int sum = 0;
            for (int c = 0; c < inChannels; ++c) sum += frame[c];
            out.samples.push_back(static_cast<int16_t>(sum / inChannels));
        } else {
            // A six-channel frame keeps samples 0 and 1; a mono frame is doubled so that the
            // output stays interleaved in pairs.
            out.samples.push_back(frame[0]);
            out.samples.push_back(inChannels > 1 ? frame[1] : frame[0]);
        }
    }
}

std::optional<SoundData> DecodeWav(const uint8_t* bytes, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (rw == nullptr) return std::nullopt;
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw, on failure too. The buffer it returns is ours and needs
    // SDL_FreeWAV on each later path.
    if (SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length) == nullptr) return std::nullopt;
    if (length == 0 || wav.channels == 0) {
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }

    SoundData out;
    out.rate = wav.freq;
    out.channels = wav.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // Source and target rates are equal, so only sample format and channel count change. The
    // result is negative on error, 0 when no conversion is needed and 1 when one is.
    int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(out.channels), wav.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, length times
    // len_mult, and not just the input.
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0) return std::nullopt;
    const int outBytes = built > 0 ? cvt.len_cvt : static_cast<int>(length);
    // Counts whole frames only: 4002 bytes of stereo give 1000 frames, and the last 2 bytes are
    // dropped.
    const size_t frames = static_cast<size_t>(outBytes) / (2 * static_cast<size_t>(out.channels));
    out.samples.resize(frames * static_cast<size_t>(out.channels));
    if (frames == 0) return std::nullopt;
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * 2);
    return out;
}

// A read cursor over the caller's bytes, which it does not own. The callbacks keep pos within
// 0..size, so size - pos cannot wrap.
struct MemoryReader {
    const uint8_t* bytes;
    size_t size;
    size_t pos;
};

size_t OggRead(void* ptr, size_t size, size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    // Hands out whole items only: with 10 bytes left, a request for five 4-byte items gets two. At
    // the end it returns 0, which vorbisfile takes as end of data.
    size_t items = std::min(count, (r->size - r->pos) / size);
    std::memcpy(ptr, r->bytes + r->pos, items * size);
    r->pos += items * size;
    return items;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                            : static_cast<ogg_int64_t>(r->size);
    ogg_int64_t target = base + offset;
    // A target equal to size is valid, because vorbisfile seeks to the end to find the length of
    // the stream.
    if (target < 0 || target > static_cast<ogg_int64_t>(r->size)) return -1;
    r->pos = static_cast<size_t>(target);
    return 0;
}

long OggTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

std::optional<SoundData> DecodeOgg(const uint8_t* bytes, size_t size) {
    MemoryReader reader{bytes, size, 0};
    // There is no close callback, as the memory stays with the caller. The reader must live until
    // ov_clear.
    ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) return std::nullopt;
    vorbis_info* info = ov_info(&vf, -1);
    if (info == nullptr || info->channels < 1) {
        ov_clear(&vf);
        return std::nullopt;
    }
    SoundData out;
    out.rate = static_cast<int>(info->rate);
    out.channels = info->channels >= 2 ? 2 : 1;
    // The total over all links only sizes the reservation; when it is unknown the vector simply
    // grows.
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) out.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(out.channels));

    std::vector<char> buffer(16384);
    int link = 0;
    for (;;) {
        long got = ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: carry on after it
        // Zero is the end and other negative codes are errors; either way the samples decoded so
        // far are kept.
        if (got <= 0) break;
        // Links of a chained stream may differ in channels, so the chunk is split into frames by
        // the count of the link it came from.
        vorbis_info* linkInfo = ov_info(&vf, link);
        int channels = linkInfo != nullptr ? linkInfo->channels : info->channels;
        size_t frames = static_cast<size_t>(got) / (2 * static_cast<size_t>(channels));
        AppendFrames(out, reinterpret_cast<const int16_t*>(buffer.data()), frames, channels);
    }
    ov_clear(&vf);
    if (out.Frames() == 0) return std::nullopt;
    return out;
}

std::optional<SoundData> DecodeMp3(const uint8_t* bytes, size_t size) {
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (mh == nullptr) return std::nullopt;
    // Quiet: a file that is not MP3 at all is an ordinary failure here.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears mpg123's accepted formats, then allows just 16-bit output at each supported rate. The
    // frame arithmetic below relies on two bytes a sample.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(mh) != MPG123_OK ||
        mpg123_feed(mh, bytes, size) != MPG123_OK) {
        mpg123_delete(mh);
        return std::nullopt;
    }

    SoundData out;
    int channels = 0;
    std::vector<unsigned char> buffer(32768);
    for (;;) {
        size_t done = 0;
        int err = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // Reported before the first samples, so channels is set by the time data arrives. Later
        // changes update channels but leave the output's rate and shape as first set.
        if (err == MPG123_NEW_FORMAT) {
            long rate;
            int encoding;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            if (out.samples.empty()) {
                out.rate = static_cast<int>(rate);
                out.channels = channels >= 2 ? 2 : 1;
            }
        }
        // Checked before err, because the call that reports the end may still deliver samples.
        if (done > 0 && channels > 0) {
            AppendFrames(out, reinterpret_cast<const int16_t*>(buffer.data()),
                         done / (2 * static_cast<size_t>(channels)), channels);
        }
        if (err == MPG123_OK || err == MPG123_NEW_FORMAT) continue;
        // Everything was fed at once, so needing more means the end.
        break;
    }
    mpg123_delete(mh);
    if (channels == 0 || out.Frames() == 0) return std::nullopt;
    return out;
}

}  // namespace

SoundFormat SniffSoundFormat(const uint8_t* bytes, size_t size) {
    // Bytes 4 to 7 hold the RIFF size and are not compared. The length test comes first so that
    // short input is not read past its end.
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) {
        return SoundFormat::Wav;
    }
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return SoundFormat::OggVorbis;
    return SoundFormat::Mp3;
}

std::optional<SoundData> DecodeSound(const uint8_t* bytes, size_t size) {
    // SDL takes the size as an int, so anything larger is refused before the casts.
    if (bytes == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    switch (SniffSoundFormat(bytes, size)) {
        case SoundFormat::Wav: return DecodeWav(bytes, size);
        case SoundFormat::OggVorbis: return DecodeOgg(bytes, size);
        case SoundFormat::Mp3: return DecodeMp3(bytes, size);
    }
    return std::nullopt;
}

}  // namespace plat
