// Level measurements of a stereo piece: sample peak, RMS and the integrated
// loudness of the broadcast loudness recommendation (K-weighted mean square
// over 400 ms blocks that overlap by 75 %, an absolute gate at -70 LUFS and a
// relative gate 10 LU under the ungated mean). Used by the music renderer to
// set each piece's level and by the tests that check the rendered pieces.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace krv_music {

struct Levels {
  double peak = 0;       // largest |sample|, full scale 1.0
  double rms = 0;        // over both channels, full scale 1.0
  double lufs = -200;    // integrated loudness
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
  if (frames == 0) return out;
  out.rms = std::sqrt(sum_sq / double(stereo.size()));

  // K-weighting: a high shelf (+4 dB above about 1.7 kHz) then a high pass
  // near 38 Hz, both designed for the given rate by the bilinear transform.
  double pb[3], pa[3], rb[3] = {1.0, -2.0, 1.0}, ra[3];
  {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    pb[0] = (vh + vb * k / q + k * k) / a0;
    pb[1] = 2.0 * (k * k - vh) / a0;
    pb[2] = (vh - vb * k / q + k * k) / a0;
    pa[0] = 1.0;
    pa[1] = 2.0 * (k * k - 1.0) / a0;
    pa[2] = (1.0 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    ra[0] = 1.0;
    ra[1] = 2.0 * (k * k - 1.0) / a0;
    ra[2] = (1.0 - k / q + k * k) / a0;
  }
  // Squared K-weighted samples summed over both channels, per 100 ms step.
  const size_t step = size_t(rate) / 10;
  std::vector<double> step_energy(frames / step, 0.0);
  for (int ch = 0; ch < 2; ++ch) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // shelf state
    double u1 = 0, u2 = 0, w1 = 0, w2 = 0;  // high-pass state
    for (size_t i = 0; i < step_energy.size() * step; ++i) {
      const double x = stereo[2 * i + ch];
      const double y = pb[0] * x + pb[1] * x1 + pb[2] * x2 - pa[1] * y1 - pa[2] * y2;
      x2 = x1; x1 = x; y2 = y1; y1 = y;
      const double w = rb[0] * y + rb[1] * u1 + rb[2] * u2 - ra[1] * w1 - ra[2] * w2;
      u2 = u1; u1 = y; w2 = w1; w1 = w;
      step_energy[i / step] += w * w;
    }
  }
  // 400 ms blocks, one every 100 ms.
  std::vector<double> blocks;
  for (size_t s = 0; s + 4 <= step_energy.size(); ++s) {
    const double e = step_energy[s] + step_energy[s + 1] + step_energy[s + 2] + step_energy[s + 3];
    blocks.push_back(e / double(4 * step));
  }
  auto loudness = [](double mean_square) { return -0.691 + 10.0 * std::log10(mean_square); };
  auto gated_mean = [&](double threshold) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks) {
      if (b > 0 && loudness(b) > threshold) { sum += b; ++n; }
    }
    return n ? sum / double(n) : 0.0;
  };
  const double ungated = gated_mean(-70.0);
  if (ungated <= 0) return out;
  const double relative = gated_mean(loudness(ungated) - 10.0);
  if (relative > 0) out.lufs = loudness(relative);
  return out;
}

}  // namespace krv_music
