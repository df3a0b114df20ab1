// Cost of the sound-effect verbs on the real mixer (SDL's dummy audio driver
// unless SDL_AUDIODRIVER says otherwise): playing an effect is a stop, a
// rewind and a play on its own buffer, so it should cost microseconds and
// allocate nothing ("allocs/play" counter); loading converts the whole file
// once ("load" rows, one second of 22050 Hz mono).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sound.h"
#include "platform/wave_sound.h"
#include "support/counting_new.h"

namespace {

// Writes a 16-bit mono PCM file with a 44-byte header. The path is returned even when the file
// could not be opened.
std::string WriteSine(const std::string& dir, const char* name, double seconds) {
  const uint32_t rate = 22050;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::vector<uint8_t> f;
  // Appends the low bytes of v, lowest first, as WAV requires: 22050 in four bytes becomes 22 56
  // 00 00 in hex.
  auto put = [&f](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.push_back(uint8_t(v >> (8 * i)));
  };
  f.insert(f.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes. One second has 22050 frames, so 44136 here for
  // a file of 44144 bytes.
  put(36 + frames * 2, 4);
  f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  f.insert(f.end(), {'d', 'a', 't', 'a'});
  put(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // Going through int16_t first keeps negative samples in two's complement when they are widened
    // for put.
    put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))), 2);
  }
  const std::string path = dir + "/" + name;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out) {
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
  }
  return path;
}

// Owns the temporary folder for one benchmark run and deletes it with its contents on every way
// out, early returns included.
struct Mixer {
  std::string dir;
  Mixer() {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::UseBackend(platform::Backend::Real);
    char name[] = "/tmp/krv-bench-sound-XXXXXX";
    // On failure dir stays empty, the destructor removes nothing, and the chdir in BM_PlayEffect
    // fails and skips the run.
    if (mkdtemp(name)) dir = name;
  }
  ~Mixer() {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
};

void BM_PlayEffect(benchmark::State& state) {
  Mixer mixer;
  if (!platform::InitSound().Ok()) {
    state.SkipWithError("no audio device");
    return;
  }
  char old_dir[4096];
  // LoadSounds is given no folder, so the process moves to where the files are written.
  if (!getcwd(old_dir, sizeof old_dir) || chdir(mixer.dir.c_str()) != 0) {
    state.SkipWithError("no temp folder");
    return;
  }
  for (const char* file : platform::kSoundFiles) WriteSine(mixer.dir, file, 0.3);
  platform::LoadSounds();
  int id = 0;
  // Read after loading, so that only allocations made from here on are counted.
  const long before = krv_test::g_allocations.load();
  for (auto _ : state) {
    platform::PlaySoundEffect(id);
    id = (id + 1) % platform::kSoundCount;
  }
  state.counters["allocs/play"] =
      benchmark::Counter(double(krv_test::g_allocations.load() - before) / double(state.iterations()));
  platform::ReleaseSounds();
  platform::ShutdownSound();
  // Leaves the folder before the Mixer destructor deletes it.
  if (chdir(old_dir) != 0) state.SkipWithError("cannot go back");
}
BENCHMARK(BM_PlayEffect);

void BM_LoadOneSecondEffect(benchmark::State& state) {
  Mixer mixer;
  if (!platform::InitSound().Ok()) {
    state.SkipWithError("no audio device");
    return;
  }
  const std::string file = WriteSine(mixer.dir, "load.wav", 1.0);
  platform::WaveSound* sound = new platform::WaveSound;
  // The same object is loaded again on each pass, so from the second pass on the time includes
  // replacing the earlier sound.
  for (auto _ : state) benchmark::DoNotOptimize(sound->Load(file.c_str()));
  sound->Destroy();
  platform::ShutdownSound();
}
BENCHMARK(BM_LoadOneSecondEffect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
