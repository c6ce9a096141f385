// Encoders for the placeholder sounds: WAV, Ogg Vorbis and MP3 files made
// from 16-bit PCM.  Used by the asset generator and by the tests' fixtures.
#pragma once

#include <cstdint>
#include <vector>

struct Pcm16 {
    int rate = 44100;
    int channels = 1;                 // 1 or 2
    std::vector<int16_t> samples;     // interleaved
};

// A sum of sine tones (frequencies in Hz) with a short attack and release.
Pcm16 MakeTone(const std::vector<double>& frequencies, double seconds, int rate = 44100,
               int channels = 1, double amplitude = 0.3);

std::vector<uint8_t> EncodeWav(const Pcm16& pcm);
// Deterministic for the same input (fixed serial number).
std::vector<uint8_t> EncodeOggVorbis(const Pcm16& pcm, float quality = 0.2f);
std::vector<uint8_t> EncodeMp3(const Pcm16& pcm, int kbps = 96);
