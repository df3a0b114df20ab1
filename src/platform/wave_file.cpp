// RIFF/WAVE reading for the sound effects.
#include "platform/wave_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/plain_file.h"

namespace platform {
namespace {

constexpr uint32_t kPcmFieldsSize = 16;  // tag .. bits per sample

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads a file from start to end, never trusting a size in it beyond what the
// file holds.
class Reader {
 public:
  explicit Reader(std::FILE* f) : file_(f) {
    if (std::fseek(f, 0, SEEK_END) == 0) {
      const long end = std::ftell(f);
      if (end > 0) size_ = static_cast<uint64_t>(end);
    }
    std::fseek(f, 0, SEEK_SET);
  }
  uint64_t Left() const { return size_ - pos_; }
  bool Read(void* out, uint32_t n) {
    if (n > Left()) return false;
    if (n && std::fread(out, 1, n, file_) != n) return false;
    pos_ += n;
    return true;
  }
  bool Read32(uint32_t& v) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    v = Le32(b);
    return true;
  }
  bool Skip(uint64_t n) {
    if (n > Left()) return false;
    if (std::fseek(file_, static_cast<long>(pos_ + n), SEEK_SET) != 0) return false;
    pos_ += n;
    return true;
  }
  // A chunk body of the given size, with its pad byte when the size is odd
  // (a missing pad byte at the very end of the file is tolerated).
  bool ReadBody(std::vector<uint8_t>& out, uint32_t size) {
    if (size > Left()) return false;
    out.resize(size);
    return Read(out.data(), size) && SkipPad(size);
  }
  bool SkipBody(uint32_t size) { return Skip(size) && SkipPad(size); }

 private:
  bool SkipPad(uint32_t size) {
    if ((size & 1) && Left() > 0) return Skip(1);
    return true;
  }
  std::FILE* file_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

}  // namespace

uint32_t ReadWaveFile(const char* file, std::vector<uint8_t>& samples, WaveFormat& format) {
  samples.clear();
  if (!file) return 0;
  std::FILE* stream = nullptr;
  if (!OpenPlainFileStream(file, stream).Ok()) return 0;  // a pipe or a folder reads as no file
  File f(stream);
  Reader in(f.get());

  char id[4];
  uint32_t riff_size = 0;
  if (!in.Read(id, 4) || std::memcmp(id, "RIFF", 4) != 0) return 0;
  if (!in.Read32(riff_size)) return 0;  // not used
  if (!in.Read(id, 4) || std::memcmp(id, "WAVE", 4) != 0) return 0;

  std::vector<uint8_t> fmt;
  bool have_fmt = false;
  std::vector<uint8_t> data;
  for (;;) {
    uint32_t size = 0;
    if (!in.Read(id, 4) || !in.Read32(size)) return 0;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (!in.ReadBody(fmt, size)) return 0;
      have_fmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (size > in.Left()) return 0;
      data.resize(size);
      if (!in.Read(data.data(), size)) return 0;
      break;
    } else if (!in.SkipBody(size)) {
      return 0;
    }
  }
  if (!have_fmt || fmt.size() < kPcmFieldsSize) return 0;

  WaveFormat read;
  read.format_tag = Le16(&fmt[0]);
  if (read.format_tag != kWaveFormatPcm) return 0;
  read.channels = Le16(&fmt[2]);
  read.samples_per_sec = Le32(&fmt[4]);
  read.avg_bytes_per_sec = Le32(&fmt[8]);
  read.block_align = Le16(&fmt[12]);
  read.bits_per_sample = Le16(&fmt[14]);
  read.extra_size = 0;
  if (data.empty()) return 0;

  format = read;
  samples = std::move(data);
  return static_cast<uint32_t>(samples.size());
}

}  // namespace platform
