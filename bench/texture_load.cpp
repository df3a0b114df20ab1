// Cost of loading a play's nine textures on the OpenGL device, the work the
// game does at every scene switch into a play and the bulk of its start-up:
// each file read and decoded, converted into the format the colour mode asks
// for and handed to the driver, then released. Wall time per load of the set,
// in both colour modes (arg 1: 32-bit, 0: 16-bit); the counter texel_bytes
// is what the converted pictures of one set hold, which the driver keeps a
// copy of while the play lasts.
//
// Here (Xvfb, Mesa's software renderer) a set took 14.5 ms in 32-bit and
// 19.8 ms in 16-bit colour while every file was decoded twice and a full
// chain of smaller levels was built and uploaded with each picture; with one
// decode and the top level alone it takes 7.2 and 11.1 ms, and the driver
// holds a quarter less: the set's 2.29 MB in 32-bit colour (1.18 MB in
// 16-bit) without the chain's 0.76 MB (0.39 MB) on top.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/textures.h"
#include "support/dds_files.h"
#include "support/gl_device.h"

namespace {

using namespace render;

// Nine 256 by 256 A8R8G8B8 sheets with busy pictures and alpha, as the
// game's are, in a folder of their own.
struct Sheets {
  Sheets() {
    char tmpl[] = "/tmp/krv-bench-XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    for (int i = 0; i < kGameTextureCount; ++i) {
      std::vector<uint8_t> rgba(256 * 256 * 4);
      for (size_t t = 0; t < rgba.size(); ++t) rgba[t] = uint8_t((t * 2654435761u) >> 13 ^ uint32_t(i));
      krv_test::dds::WriteFile(dir + "/" + GameTextureFile(GameTexture(i), 1),
                               krv_test::dds::Argb8888File(256, 256, rgba));
    }
  }
  ~Sheets() {
    for (int i = 0; i < kGameTextureCount; ++i)
      std::remove((dir + "/" + GameTextureFile(GameTexture(i), 1)).c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

void BM_LoadGameTexturesGl(benchmark::State& state) {
  const bool true_color = state.range(0) != 0;
  SetDevice(krv_test::GlDeviceOrNone());
  if (!GetDevice()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  Sheets sheets;
  char old[4096];
  if (!getcwd(old, sizeof old) || chdir(sheets.dir.c_str()) != 0) {
    state.SkipWithError("no folder for the sheets");
    ReleaseDevice();
    return;
  }
  for (auto _ : state) {
    LoadGameTextures(1, true_color);
    ReleaseGameTextures();
  }
  // Eight sheets with alpha and the effect sheet without, at 4 and 3 bytes
  // a texel in 32-bit colour and 2 in 16-bit.
  const double texels = 256.0 * 256.0;
  state.counters["texel_bytes"] =
      benchmark::Counter(true_color ? texels * (8 * 4 + 3) : texels * 9 * 2);
  if (chdir(old) != 0) std::perror("chdir");
  ReleaseDevice();
}
BENCHMARK(BM_LoadGameTexturesGl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
