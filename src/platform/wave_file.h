#pragma once
#include <cstdint>
#include <vector>

// The game's own RIFF/WAVE reader for the sound effects.

namespace platform {

// The wave format record of a PCM file (the fields of its "fmt " chunk, with
// no extra bytes).
struct WaveFormat {
  uint16_t format_tag = 0;
  uint16_t channels = 0;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint16_t extra_size = 0;
  bool operator==(const WaveFormat&) const = default;
};

constexpr uint16_t kWaveFormatPcm = 1;

// Reads a WAV file: "RIFF", a size that is not used, "WAVE", then chunks. A
// "fmt " chunk is kept (a later one replaces an earlier one), other chunks are
// skipped, and the walk ends at the "data" chunk, whose bytes are the samples.
// After a chunk of odd size the pad byte that RIFF places there is skipped, as
// files written by common tools rely on it.
//
// Returns the number of sample bytes, with the samples and the format filled
// in, or 0 on failure: the file cannot be opened, is not RIFF/WAVE, ends before
// the data chunk, has no "fmt " before "data", a format chunk shorter than the
// PCM fields, a format other than PCM (tag 1; the extensible form is refused
// too), an empty data chunk, or a chunk size larger than what is left in the
// file (nothing is allocated beyond the file's own size).
uint32_t ReadWaveFile(const char* file, std::vector<uint8_t>& samples, WaveFormat& format);

}  // namespace platform
