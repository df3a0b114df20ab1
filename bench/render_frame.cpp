// Cost of one full-load play frame through DrawGameScene: every scenery,
// bullet, effect and enemy slot in use, a boss with its bar and seconds, the
// boss caution and the chapter banner, and the heads-up display. Reports CPU
// time per frame and the device's draw calls per frame, on the OpenGL device
// (Xvfb with Mesa's software renderer, or SDL's offscreen driver) and on the
// recording device (the drawing code alone, no GL; its draw calls are the
// primitives submitted). The "slow" variants add slow motion, whose hit boxes
// and tint are the heaviest the picture gets. The GL figures are wall time
// per frame (the software renderer draws on threads of its own); the CPU
// column is the main thread's, and process_cpu_us_per_frame counts every
// thread of the process.
//
// What a full-load frame must cost: through the recording device at most
// 300 us of CPU; through the GL device at most 60 draw calls, slow motion
// included, and on Mesa's software renderer under 8 ms of wall time, so that
// 60 frames a second hold without a GPU. The wall time follows the load of
// the machine closely: run it on a quiet machine, with repetitions
// (--benchmark_repetitions=9), and read the medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window_sdl.h"
#include "render/cells.h"
#include "render/device.h"
#include "render/game_scene.h"
#include "render/matrix.h"
#include "render/recording_device.h"
#include "render/textures.h"
#include "shell/render_frame.h"
#include "world/effects.h"
#include "world/world.h"
// The world of the frame, shared with the tests.
#include "../tests/render/full_load_world.h"
#include "support/gl_device.h"

namespace {

using namespace render;
using render::testing::FullLoadWorld;

// A 256 by 256 A8R8G8B8 sheet with a busy pattern.
bool WriteSheet(const std::string& path, uint32_t seed) {
  std::vector<uint8_t> f;
  auto put = [&f](uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
  };
  put(0x20534444);
  put(124);
  put(0x100F);
  put(256);
  put(256);
  for (int i = 0; i < 2 + 1 + 11; ++i) put(0);
  put(32);
  put(0x41);
  put(0);
  put(32);
  put(0x00FF0000);
  put(0x0000FF00);
  put(0x000000FF);
  put(0xFF000000);
  put(0x1000);
  for (int i = 0; i < 4; ++i) put(0);
  for (uint32_t i = 0; i < 256 * 256; ++i) put((i * 2654435761u) ^ seed);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  return std::fclose(out) == 0 && ok;
}

struct Textures {
  explicit Textures(bool any) {
    char tmpl[] = "/tmp/krv-bench-XXXXXX";
    dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    if (!any) {
      for (int i = 0; i < kGameTextureCount; ++i)
        WriteSheet(dir + "/" + GameTextureFile(GameTexture(i), 1), uint32_t(i) * 0x01010101u);
    }
    char old[4096];
    if (!getcwd(old, sizeof old)) old[0] = 0;
    if (chdir(dir.c_str()) == 0) {
      LoadGameTextures(1, true);
      if (old[0] && chdir(old) != 0) std::perror("chdir");
    }
  }
  ~Textures() {
    ReleaseGameTextures();
    for (int i = 0; i < kGameTextureCount; ++i) std::remove((dir + "/" + GameTextureFile(GameTexture(i), 1)).c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

// Processor time of the whole process (every thread, the software
// renderer's included), in microseconds.
double ProcessCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void RunFrames(benchmark::State& state, bool slow) {
  Device* d = GetDevice();
  world::World w = FullLoadWorld(slow);
  const world::World start = w;
  uint64_t draw_calls = 0;
  int frame = 0;
  SceneCounters counters;
  shell::SetupRenderStates();  // the game's fixed drawing state
  double cpu_start = ProcessCpuMicros();
  for (auto _ : state) {
    // The banners keep their place: the caution's random draws only come at
    // its first frame, so the world is put back every few frames.
    if (++frame % 64 == 0) w = start;
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    DrawGameScene(w, 1, counters);
    d->EndScene();
    d->Present();
    draw_calls += d->DrawCallsLastFrame();
  }
  double frames = double(state.iterations() ? state.iterations() : 1);
  state.counters["draw_calls_per_frame"] = benchmark::Counter(double(draw_calls) / frames);
  // The fragments the driver shaded, where it counts them.
  uint64_t counted_frames = 0, fragments = 0;
  if (d->FragmentsCounted(counted_frames, fragments) && counted_frames > 0)
    state.counters["fragments_per_frame"] = benchmark::Counter(double(fragments) / double(counted_frames));
  state.counters["process_cpu_us_per_frame"] =
      benchmark::Counter((ProcessCpuMicros() - cpu_start) / frames);
}

void FullFrameGl(benchmark::State& state, bool slow) {
  SetDevice(krv_test::GlDeviceOrNone());
  if (!GetDevice()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  {
    Textures textures(false);
    RunFrames(state, slow);
  }
  ReleaseDevice();
}

void FullFrameRecording(benchmark::State& state, bool slow) {
  SetDevice(CreateRecordingDevice());
  GetRecordingDevice()->SetAcceptAnyTexture(true);
  {
    Textures textures(true);
    RunFrames(state, slow);
  }
  ReleaseDevice();
}

void BM_FullFrameGl(benchmark::State& state) { FullFrameGl(state, false); }
void BM_FullFrameGlSlow(benchmark::State& state) { FullFrameGl(state, true); }
void BM_FullFrameRecording(benchmark::State& state) { FullFrameRecording(state, false); }
void BM_FullFrameRecordingSlow(benchmark::State& state) { FullFrameRecording(state, true); }
// Wall time for the GL device: the driver's work happens on its own threads.
BENCHMARK(BM_FullFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FullFrameGlSlow)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FullFrameRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameRecordingSlow)->Unit(benchmark::kMicrosecond);
// For comparison: a frame that only clears and presents.
void BM_EmptyFrameGl(benchmark::State& state) {
  SetDevice(krv_test::GlDeviceOrNone());
  Device* d = GetDevice();
  if (!d) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  double cpu_start = ProcessCpuMicros();
  for (auto _ : state) {
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->EndScene();
    d->Present();
  }
  state.counters["process_cpu_us_per_frame"] = benchmark::Counter(
      (ProcessCpuMicros() - cpu_start) / double(state.iterations() ? state.iterations() : 1));
  ReleaseDevice();
}
BENCHMARK(BM_EmptyFrameGl)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The sky as the scenery draws it (an untextured gradient over the whole
// frame, far in front of the camera), eight times a frame: opaque (alpha
// 0xFF, drawn without blending) against alpha 0xFE, which must blend. The
// difference is what an opaque batch saves per frame of the software
// renderer's work: with one rasteriser thread (LP_NUM_THREADS=1) about
// 7 ms against 8 to 10 ms of process CPU a frame here, so some 0.2 to 0.3 ms
// for each sky. The frame rate hides it; read process_cpu_us_per_frame.
void BM_SkyGl(benchmark::State& state) {
  SetDevice(krv_test::GlDeviceOrNone());
  Device* d = GetDevice();
  if (!d) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const uint32_t alpha = uint32_t(state.range(0)) << 24;
  const SceneryVertex sky[4] = {{-50, 40, 40, alpha | 0x463C55, 0, 0}, {50, 40, 40, alpha | 0x463C55, 0, 0},
                                {50, -40, 40, alpha | 0xFFFCF8, 0, 0}, {-50, -40, 40, alpha | 0xFFFCF8, 0, 0}};
  shell::SetupRenderStates();
  d->SetTransform(TransformType::View, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  d->SetTransform(TransformType::Projection, MatrixPerspectiveFovLH(world::kPi / 2.0f, 1.0f, 0.01f, 50.0f));
  double cpu_start = ProcessCpuMicros();
  for (auto _ : state) {
    d->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    d->SetVertexShader(kFvfScenery);
    d->SetTexture(0, nullptr);
    for (int i = 0; i < 8; ++i) {
      // A different place each time keeps the draws apart.
      d->SetTransform(TransformType::World, MatrixTranslation(float(i) * 0.01f, 0.0f, 0.0f));
      d->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, sky, sizeof(SceneryVertex));
    }
    d->SetVertexShader(kFvfScreen);
    d->EndScene();
    d->Present();
  }
  state.counters["process_cpu_us_per_frame"] = benchmark::Counter(
      (ProcessCpuMicros() - cpu_start) / double(state.iterations() ? state.iterations() : 1));
  ReleaseDevice();
}
BENCHMARK(BM_SkyGl)->Arg(0xFF)->Arg(0xFE)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Mesa's software renderer draws with as many threads as the game gives it
  // (the platform's video start-up has it draw on the game's own thread):
  // the frame is measured the same way unless LP_NUM_THREADS says otherwise.
  platform::sdl::ChooseSoftwareRendererThreads();
  render::CountGlFragments(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
