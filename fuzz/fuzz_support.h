#pragma once
// What the fuzz targets share: a reader that takes values off the front of
// an input, a private scratch folder for the process, and a stop that shows
// the broken rule.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace krv_fuzz {

// Values taken from the front of the input; past the end every value is 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  uint32_t Long() { return uint32_t(Word()) | uint32_t(Word()) << 16; }
  // Up to `most` bytes, as text.
  std::string_view Text(size_t most) {
    const size_t n = std::min(most, size_ - at_);
    std::string_view out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }
  std::string_view Rest() { return Text(size_ - at_); }
  bool Empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A folder of this process's own under the temporary folder, removed at exit.
inline const std::filesystem::path& ScratchRoot() {
  static std::filesystem::path root;
  if (root.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "krv-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    root = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    });
  }
  return root;
}

// The working folder moved into a scratch folder of its own for a scope and
// back, so that the fuzzer's relative paths stay good.
class InScratch {
 public:
  explicit InScratch(const std::filesystem::path& dir) : back_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (back_ < 0 || chdir(dir.c_str()) != 0) {
      std::perror("chdir");
      std::abort();
    }
  }
  ~InScratch() {
    if (fchdir(back_) != 0) std::abort();
    close(back_);
  }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  int back_;
};

// A broken rule: says which, then aborts so that the fuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

}  // namespace krv_fuzz
