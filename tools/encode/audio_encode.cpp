// Small encoders for the placeholder sounds.  Output must be the same bytes
// for the same input (the asset generator's output is compared between
// runs), so the Ogg stream serial is fixed and LAME writes no ID3 tags.
#include "tools/encode/audio_encode.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Synthesises sine tones as 16-bit PCM and packs PCM into complete WAV, Ogg Vorbis or MP3 files
// held in memory. MakeTone returns a Pcm16 that can be handed to any of the three encoders, which
// share no state and release their library objects before returning. The two compressed encoders
// work alike: configure the library, feed it the samples in chunks counted in frames, then flush
// what it still holds. They return an empty vector when the format or the settings are refused.
constexpr int kOggSerial = 0x536f6c76;  // any constant will do

// Writes the low byte first whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12. At
// most 4 bytes may be asked for, as a 32-bit value cannot be shifted further.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A frame is one sample for each channel. The division drops an incomplete last frame, so the
// chunk loops never read past the samples.
size_t FrameCount(const Pcm16& pcm) {
    return pcm.channels > 0 ? pcm.samples.size() / static_cast<size_t>(pcm.channels) : 0;
}

}  // namespace

Pcm16 MakeTone(const std::vector<double>& frequencies, double seconds, int rate, int channels,
               double amplitude) {
    Pcm16 pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    const long frames = std::max(0L, std::lround(seconds * rate));
    pcm.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // With no frequencies the result is silence of the full length, since resize has zeroed the
    // samples; leaving here also avoids dividing by zero below.
    if (frequencies.empty() || frames == 0) return pcm;

    // A few milliseconds of ramp at each end, so the tone starts and stops
    // without a click; never more than a quarter of the tone.
    const long ramp = std::max(1L, std::min<long>(rate / 200, frames / 4));
    // Sharing the amplitude out keeps the sum within it: three tones at 0.3 get 0.1 each.
    const double perTone = amplitude / static_cast<double>(frequencies.size());
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0;
        for (double f : frequencies) v += std::sin(2 * std::numbers::pi * f * t);
        double envelope = 1.0;
        if (i < ramp) envelope = static_cast<double>(i) / ramp;
        // Counting from the last frame mirrors the attack, so both end frames are zero. With 8
        // frames the ramp is 2 and the gains run 0, 0.5, 1, 1, 1, 1, 0.5, 0.
        if (frames - 1 - i < ramp) envelope = std::min(envelope, static_cast<double>(frames - 1 - i) / ramp);
        // Clamping before scaling keeps an amplitude above 1 from overflowing 16 bits; the peaks
        // are flattened instead.
        double s = std::clamp(v * perTone * envelope, -1.0, 1.0) * 32767.0;
        auto sample = static_cast<int16_t>(std::lround(s));
        for (int c = 0; c < channels; ++c) pcm.samples[static_cast<size_t>(i * channels + c)] = sample;
    }
    return pcm;
}

std::vector<uint8_t> EncodeWav(const Pcm16& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(pcm.channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 4 bytes for WAVE, 24 for the
    // fmt chunk and 8 for the data chunk's header make 36.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<uint32_t>(pcm.channels), 2);
    PutLe(out, static_cast<uint32_t>(pcm.rate), 4);
    // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
    PutLe(out, static_cast<uint32_t>(pcm.rate) * blockAlign, 4);
    PutLe(out, blockAlign, 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : pcm.samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

std::vector<uint8_t> EncodeOggVorbis(const Pcm16& pcm, float quality) {
    std::vector<uint8_t> out;
    if (pcm.channels < 1 || pcm.rate <= 0) return out;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kOggSerial);

    ogg_page page;
    // The page points into memory owned by the stream, so its bytes are copied out before the next
    // call on that stream.
    auto writePage = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&os, &page) != 0) writePage();

    const size_t frames = FrameCount(pcm);
    const size_t chunk = 1024;
    ogg_packet packet;
    // Moves every block that is ready through analysis and bitrate management into the stream.
    // Only filled pages are written here; a partial one waits for later packets or the final
    // flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) writePage();
            }
        }
    };
    for (size_t start = 0; start < frames; start += chunk) {
        const size_t n = std::min(chunk, frames - start);
        // Vorbis wants one float array per channel, so the interleaved samples are split and
        // scaled to -1.0 up to just under 1.0.
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < pcm.channels; ++c) {
                buffer[c][i] = pcm.samples[(start + i) * static_cast<size_t>(pcm.channels) +
                                           static_cast<size_t>(c)] /
                               32768.0f;
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end, which lets the last blocks out in the drain that follows. The
    // loop above never passes zero, because start stays below frames.
    vorbis_analysis_wrote(&vd, 0);  // end of stream
    drain();
    while (ogg_stream_flush(&os, &page) != 0) writePage();

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<uint8_t> EncodeMp3(const Pcm16& pcm, int kbps) {
    std::vector<uint8_t> out;
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) return out;

    lame_global_flags* gf = lame_init();
    if (gf == nullptr) return out;
    lame_set_in_samplerate(gf, pcm.rate);
    // Setting the output rate too stops LAME from choosing a lower one and resampling.
    lame_set_out_samplerate(gf, pcm.rate);
    lame_set_num_channels(gf, pcm.channels);
    lame_set_mode(gf, pcm.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // The info frame carries the encoder delay and padding, which lets the
    // decoder trim the output back to the exact length.
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }

    const size_t frames = FrameCount(pcm);
    const size_t chunk = 4096;
    // The buffer size LAME documents as always enough: 1.25 * n + 7200.
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t start = 0; start < frames; start += chunk) {
        // Counts frames, not samples, which is why the stereo offset is start * 2. 5000 frames go
        // in as 4096 and then 904.
        const int n = static_cast<int>(std::min(chunk, frames - start));
        int written;
        if (pcm.channels == 2) {
            auto* interleaved = const_cast<short*>(pcm.samples.data() + start * 2);
            written = lame_encode_buffer_interleaved(gf, interleaved, n, buffer.data(),
                                                     static_cast<int>(buffer.size()));
        } else {
            written = lame_encode_buffer(gf, pcm.samples.data() + start, nullptr, n, buffer.data(),
                                         static_cast<int>(buffer.size()));
        }
        // Zero is a normal result while LAME gathers input for a whole frame; only a negative
        // value is an error, and the partial output is then dropped.
        if (written < 0) {
            lame_close(gf);
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    int written = lame_encode_flush(gf, buffer.data(), static_cast<int>(buffer.size()));
    if (written > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + written);

    // LAME left a placeholder frame at the very start for the info tag.
    unsigned char tag[2880];
    // Asked for after the flush, when the totals are final. If the array is too small, LAME
    // returns the size it needs and writes nothing, hence the check before copying over the
    // placeholder.
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= out.size()) {
        std::memcpy(out.data(), tag, tagSize);
    }
    lame_close(gf);
    return out;
}
