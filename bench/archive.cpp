// Start-up cost of unpacking data.prs: a 4 MiB archive of 24 files, the size
// of the game's data, unpacked into a temporary folder and removed again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/archive.h"

namespace {

// The archive is a text header followed by the bodies in the same order. Two files of 3 bytes give
// "PRS Early1 2 file0.bin 3 file1.bin 3 " and then six scrambled bytes.
std::filesystem::path MakeArchive(const std::filesystem::path& dir, int files, int bytes_each) {
  std::string header = "PRS Early1 " + std::to_string(files);
  std::string bodies;
  for (int i = 0; i < files; ++i) {
    header += " file" + std::to_string(i) + ".bin " + std::to_string(bytes_each);
    // The cast wraps the pattern at 256, and adding i makes neighbouring files differ: file 0
    // starts 0, 7, 14 before scrambling, file 1 starts 1, 8, 15.
    for (int b = 0; b < bytes_each; ++b) bodies += static_cast<char>(shell::ScrambleByte(uint8_t(b * 7 + i)));
  }
  const std::filesystem::path path = dir / "bench.prs";
  // The unnamed stream is destroyed at the end of this statement, so the file is closed before
  // anyone reads it.
  std::ofstream(path, std::ios::binary) << header << ' ' << bodies;
  return path;
}

void BM_UnpackAndRemove(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "krv-bench-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  // Integer division drops the remainder: 4194304 / 24 gives 174762 bytes a file, 4194288 in all,
  // which is why the byte count below multiplies back.
  const int files = 24, bytes_each = int(state.range(0)) / files;
  const std::filesystem::path archive = MakeArchive(dir, files, bytes_each);
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directory(out);
  for (auto _ : state) {
    shell::ArchiveTable table;
    if (!shell::UnpackArchiveTo(archive.c_str(), out.c_str(), table, nullptr).Ok()) {
      state.SkipWithError("unpack failed");
      break;
    }
    shell::RemoveArchiveFiles(out.c_str(), table);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * files * bytes_each);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UnpackAndRemove)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
