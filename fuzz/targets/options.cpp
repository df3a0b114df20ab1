// The option file: any bytes as option.cfg are loaded and saved; the file
// saved is always 9 bytes, and loading it and saving again gives the same
// 9 bytes.
#include <fcntl.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/plain_file.h"
#include "shell/option_file.h"

namespace {

namespace fs = std::filesystem;
using krv_fuzz::Require;

std::string SavedBytes(shell::Options& options) {
  const platform::Status saved = shell::SaveOptions(options);
  Require(saved.Ok(), "the save failed: " + saved.Why());
  std::string bytes;
  const platform::Status read = platform::ReadPlainFile(shell::kOptionFile, bytes);
  Require(read.Ok(), "the saved file cannot be read: " + read.Why());
  Require(bytes.size() == size_t(shell::kOptionFileSize), "the saved file is " + std::to_string(bytes.size()) + " bytes");
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool headless = [] {
    platform::UseBackend(platform::Backend::Headless);
    return true;
  }();
  (void)headless;
  static const fs::path dir = [] {
    const fs::path d = krv_fuzz::ScratchRoot() / "options";
    fs::create_directories(d);
    return d;
  }();
  const krv_fuzz::InScratch here(dir);  // the option file lives in the working folder
  // An empty input stands for no file at all.
  std::error_code ec;
  fs::remove(shell::kOptionFile, ec);
  if (size > 0) {
    FILE* f = std::fopen(shell::kOptionFile, "wb");
    Require(f != nullptr, "cannot write option.cfg");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  shell::Options options;
  shell::ResetOptions(options);
  shell::LoadOptions(options);
  const std::string first = SavedBytes(options);
  shell::ResetOptions(options);
  shell::LoadOptions(options);
  const std::string second = SavedBytes(options);
  Require(first == second, "load, save, load, save changed the file");
  return 0;
}
