// Decoding whole sound files held in memory into 16-bit PCM.  The format
// is told by the content, never by the name: the game's ".mp3" effects are
// not all MP3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/mixer.h"

namespace plat {

enum class SoundFormat { Wav, OggVorbis, Mp3 };

// RIFF/WAVE and "OggS" are recognised by their magic; anything else is
// given to the MP3 decoder, which copes with ID3 tags and leading junk.
SoundFormat SniffSoundFormat(const uint8_t* bytes, size_t size);

// The decoded sound (one or two channels, the file's own rate), or nothing
// when the bytes do not decode to at least one frame.
std::optional<SoundData> DecodeSound(const uint8_t* bytes, size_t size);

}  // namespace plat
