#pragma once
// Helpers for tests that work with real files and folders: a private
// temporary folder (tests run in parallel), the working directory moved into
// one for a test's length, whole-file reading and writing, and the outside
// tools some tests use to make real-world files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace krv_test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "krv-test-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data())) path_ = made;  // empty when it failed
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string File(const std::string& name) const { return *this / name; }

 private:
  fs::path path_;
};

// Moves the working directory into a fresh temporary folder and back.
class InTempDir {
 public:
  InTempDir() : old_(fs::current_path()) { fs::current_path(dir_.path()); }
  ~InTempDir() { fs::current_path(old_); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  fs::path old_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted.
inline std::vector<std::string> ListDir(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command, quiet; true when it succeeded.
inline bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

#define KRV_REQUIRE_TOOL(tool)                                                       \
  do {                                                                               \
    if (!::krv_test::HaveTool(tool)) GTEST_SKIP() << tool " is not installed"; \
  } while (0)

}  // namespace krv_test
