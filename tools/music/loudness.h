// Level measurements of a stereo piece: sample peak, RMS, and the integrated
// loudness of the broadcast loudness recommendation, measured by libebur128.
// Used by the music renderer to set each piece's level and by the tests that
// check the rendered pieces.
#pragma once

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace krv_music {

struct Levels {
  double peak = 0;       // largest |sample|, full scale 1.0
  double rms = 0;        // over both channels, full scale 1.0
  double lufs = -200;    // integrated loudness; -200 when there is none
};

inline double ToDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

// Interleaved stereo floats at `rate` samples per second.
inline Levels MeasureLevels(const std::vector<float>& stereo, int rate) {
  Levels out;
  const size_t frames = stereo.size() / 2;
  double sum_sq = 0;
  for (float v : stereo) {
    out.peak = std::max(out.peak, double(std::fabs(v)));
    sum_sq += double(v) * double(v);
  }
  if (frames == 0 || rate <= 0) return out;
  out.rms = std::sqrt(sum_sq / double(stereo.size()));

  ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I);
  if (meter == nullptr) return out;
  double lufs = 0;
  // A piece that is silent throughout (or too short for one block) has no
  // integrated loudness: the library gives minus infinity.
  if (ebur128_add_frames_float(meter, stereo.data(), frames) == EBUR128_SUCCESS &&
      ebur128_loudness_global(meter, &lufs) == EBUR128_SUCCESS && std::isfinite(lufs))
    out.lufs = lufs;
  ebur128_destroy(&meter);
  return out;
}

}  // namespace krv_music
