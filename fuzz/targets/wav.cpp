// The WAV reader: any bytes as a sound file. A file read has PCM format and
// as many sample bytes as it says, none beyond the file's own size.
#include "fuzz_support.h"
#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using krv_fuzz::Require;
  static const std::string path = (krv_fuzz::ScratchRoot() / "sound.wav").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  Require(f != nullptr, "cannot write the scratch file");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::vector<uint8_t> samples;
  platform::WaveFormat format;
  const uint32_t n = platform::ReadWaveFile(path.c_str(), samples, format);
  if (n == 0) return 0;
  Require(format.format_tag == platform::kWaveFormatPcm, "a format other than PCM");
  Require(samples.size() == n, "sample count");
  Require(n <= size, "more samples than the file holds");
  return 0;
}
