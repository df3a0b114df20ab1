// The copying present's scaler: the game's frame onto common window sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/frame_scaler.h"

namespace {

void BM_ScaleFrame(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::vector<uint16_t> frame(640 * 480);
  // The product is taken before the shift, so a pixel keeps bits 13 to 28 of it: pixel 0 is 0,
  // pixel 1 is 61883.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint16_t(i * 2654435761u >> 13);
  std::vector<uint32_t> picture(size_t(width) * size_t(height));
  render::FrameScaler scaler;
  for (auto _ : state) {
    scaler.Scale(frame.data(), picture.data(), width, height, width);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
  // Counts pixels written, not read, so rates compare across window sizes.
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ScaleFrame)
    ->Args({640, 480})
    ->Args({800, 600})
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// --scale=integer: whole multiples of the frame, each pixel a block.
void BM_ScaleFrameWholeMultiple(benchmark::State& state) {
  // The setting is not tied to a scaler object, so it is switched on before the shared body
  // creates its scaler and off again for whatever runs next.
  render::SetWholeMultipleScaling(true);
  BM_ScaleFrame(state);
  render::SetWholeMultipleScaling(false);
}
// Exactly two and three times 640 by 480.
BENCHMARK(BM_ScaleFrameWholeMultiple)->Args({1280, 960})->Args({1920, 1440})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
