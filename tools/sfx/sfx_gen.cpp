// Synthesises the game's twenty sound effects into WAV files.
//
//   krv-sfx-gen <output folder>
//
// Every effect is a few oscillator or noise layers with pitch sweeps and
// envelopes, written as 16-bit PCM, mono, 22050 Hz, and scaled so its peak
// sits at a chosen level below full scale: the frequent ones quieter, the
// explosions, the alarm and the jingles louder. The levels leave room for
// the music (-18 LUFS, peaks near -5 dBFS): a shot, a hit and an explosion
// that start together over the music stay under -1 dBFS.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

using Samples = std::vector<double>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A repeatable noise source, so the files are the same on every build.
struct Noise {
  uint32_t state = 12345;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1 << 23) - 1.0;
  }
};

// One layer: a waveform whose pitch glides exponentially from f0 to f1 over
// the layer, shaped by an attack/decay envelope, optionally low-passed.
struct Layer {
  Wave wave = Wave::Sine;
  double start = 0;         // seconds
  double length = 0.1;      // seconds
  double f0 = 440, f1 = 440;
  double gain = 1.0;
  double attack = 0.002;    // seconds to full level
  double decay_power = 1.0; // 1: linear fade to 0 at the end; larger: faster
  double vibrato_hz = 0, vibrato_depth = 0;  // depth as a fraction of pitch
  double tremolo_hz = 0, tremolo_depth = 0;
  double lowpass = 0;       // one-pole cut-off in Hz; 0: none
  double lowpass_end = 0;   // cut-off at the end (sweeps); 0: same as start
};

double Oscillator(Wave wave, double phase, Noise& noise) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Noise: return noise.Next();
  }
  return 0;
}

void AddLayer(Samples& out, const Layer& l, Noise& noise) {
  const size_t first = static_cast<size_t>(l.start * kRate);
  const size_t count = static_cast<size_t>(l.length * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  double phase = 0, filtered = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double u = double(i) / double(count);  // 0..1 through the layer
    double f = l.f0 * std::pow(l.f1 / l.f0, u);
    if (l.vibrato_depth > 0) f *= 1.0 + l.vibrato_depth * std::sin(kTwoPi * l.vibrato_hz * t);
    phase += f / kRate;
    double v = Oscillator(l.wave, phase, noise);
    if (l.lowpass > 0) {
      const double cut = l.lowpass_end > 0 ? l.lowpass * std::pow(l.lowpass_end / l.lowpass, u) : l.lowpass;
      const double a = 1.0 - std::exp(-kTwoPi * cut / kRate);
      filtered += a * (v - filtered);
      v = filtered;
    }
    double env = t < l.attack ? t / l.attack : std::pow(1.0 - u, l.decay_power);
    if (l.tremolo_depth > 0) env *= 1.0 - l.tremolo_depth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremolo_hz * t));
    out[first + i] += l.gain * env * v;
  }
}

double Note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

struct Effect {
  const char* file;
  double peak;  // fraction of full scale
  std::function<std::vector<Layer>()> layers;
};

std::vector<Layer> Arpeggio(const std::vector<int>& notes, double step, double hold, Wave wave,
                            double last_hold) {
  std::vector<Layer> out;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double f = Note(notes[i]);
    out.push_back({.wave = wave, .start = step * double(i), .length = last ? last_hold : hold, .f0 = f,
                   .f1 = f, .gain = 0.6, .attack = 0.005, .decay_power = last ? 1.5 : 2.0,
                   .vibrato_hz = last ? 5.5 : 0, .vibrato_depth = last ? 0.004 : 0});
    out.push_back({.wave = Wave::Sine, .start = step * double(i), .length = last ? last_hold : hold,
                   .f0 = f * 2, .f1 = f * 2, .gain = 0.2, .attack = 0.005, .decay_power = 2.5});
  }
  return out;
}

const std::vector<Effect> kEffects = {
    // Plays ten times a second under everything else: quiet, dull and with a
    // soft start, so that the stream of it never tires the ear.
    {"shot.wav", 0.11, [] { return std::vector<Layer>{
         {.wave = Wave::Square, .length = 0.06, .f0 = 1300, .f1 = 650, .attack = 0.006, .decay_power = 2.0,
          .lowpass = 3500},
         {.wave = Wave::Noise, .length = 0.02, .gain = 0.15, .attack = 0.004, .decay_power = 2.0,
          .lowpass = 4000}}; }},
    // Enemy fire: must be heard over the music without being harsh.
    {"shot2.wav", 0.36, [] { return std::vector<Layer>{
         {.wave = Wave::Triangle, .length = 0.09, .f0 = 900, .f1 = 380, .decay_power = 1.5},
         {.wave = Wave::Noise, .length = 0.03, .gain = 0.2, .decay_power = 2.0, .lowpass = 3000}}; }},
    {"hit1.wav", 0.24, [] { return std::vector<Layer>{
         {.wave = Wave::Noise, .length = 0.05, .decay_power = 2.0, .lowpass = 4000},
         {.wave = Wave::Sine, .length = 0.06, .f0 = 320, .f1 = 160, .gain = 0.8, .decay_power = 2.0}}; }},
    {"hit2.wav", 0.30, [] { return std::vector<Layer>{
         {.wave = Wave::Square, .length = 0.10, .f0 = 220, .f1 = 200, .gain = 0.6, .decay_power = 2.0,
          .lowpass = 3500},
         {.wave = Wave::Square, .length = 0.08, .f0 = 333, .f1 = 300, .gain = 0.4, .decay_power = 2.5,
          .lowpass = 3500},
         {.wave = Wave::Noise, .length = 0.03, .gain = 0.4, .decay_power = 2.0, .lowpass = 5000}}; }},
    // The explosions are the loudest effects, each bigger one louder; the
    // common one decays slowly enough to carry over the music.
    {"explode1.wav", 0.45, [] { return std::vector<Layer>{
         {.wave = Wave::Noise, .length = 0.45, .decay_power = 1.0, .lowpass = 3000, .lowpass_end = 400},
         {.wave = Wave::Sine, .length = 0.3, .f0 = 120, .f1 = 50, .gain = 0.6, .decay_power = 1.2}}; }},
    {"explode2.wav", 0.50, [] { return std::vector<Layer>{
         {.wave = Wave::Noise, .length = 0.6, .decay_power = 1.3, .lowpass = 2500, .lowpass_end = 250},
         {.wave = Wave::Sine, .length = 0.5, .f0 = 90, .f1 = 38, .gain = 0.7, .decay_power = 1.4}}; }},
    {"explode3.wav", 0.57, [] { return std::vector<Layer>{
         {.wave = Wave::Noise, .length = 1.2, .attack = 0.01, .decay_power = 1.6, .lowpass = 2200,
          .lowpass_end = 150},
         {.wave = Wave::Sine, .length = 1.0, .f0 = 70, .f1 = 30, .gain = 0.8, .attack = 0.01,
          .decay_power = 1.3, .tremolo_hz = 9, .tremolo_depth = 0.4},
         {.wave = Wave::Noise, .start = 0.15, .length = 0.6, .gain = 0.5, .attack = 0.05, .decay_power = 2.0,
          .lowpass = 900}}; }},
    {"charge1.wav", 0.30, [] { return std::vector<Layer>{
         {.wave = Wave::Saw, .length = 0.5, .f0 = 220, .f1 = 880, .attack = 0.05, .decay_power = 0.4,
          .vibrato_hz = 18, .vibrato_depth = 0.02, .lowpass = 2500},
         {.wave = Wave::Sine, .length = 0.5, .f0 = 440, .f1 = 1760, .gain = 0.4, .attack = 0.05,
          .decay_power = 0.5}}; }},
    {"charge2.wav", 0.30, [] { return std::vector<Layer>{
         {.wave = Wave::Sine, .length = 0.45, .f0 = 1319, .f1 = 1319, .gain = 0.6, .decay_power = 2.0},
         {.wave = Wave::Sine, .start = 0.05, .length = 0.4, .f0 = 1976, .f1 = 1976, .gain = 0.5,
          .decay_power = 2.0},
         {.wave = Wave::Triangle, .length = 0.3, .f0 = 659, .f1 = 659, .gain = 0.4, .decay_power = 2.0}}; }},
    {"flash.wav", 0.45, [] { return std::vector<Layer>{
         {.wave = Wave::Noise, .length = 0.8, .attack = 0.02, .decay_power = 1.5, .lowpass = 8000,
          .lowpass_end = 600},
         {.wave = Wave::Sine, .length = 0.6, .f0 = 3000, .f1 = 300, .gain = 0.5, .decay_power = 1.2}}; }},
    {"passive.wav", 0.20, [] { return std::vector<Layer>{
         {.wave = Wave::Sine, .length = 0.045, .f0 = 2600, .f1 = 2400, .decay_power = 2.0},
         {.wave = Wave::Sine, .length = 0.03, .f0 = 3900, .f1 = 3600, .gain = 0.4, .decay_power = 2.0}}; }},
    {"jump.wav", 0.30, [] { return std::vector<Layer>{
         {.wave = Wave::Square, .length = 0.18, .f0 = 300, .f1 = 900, .decay_power = 1.2, .lowpass = 4000},
         {.wave = Wave::Sine, .length = 0.18, .f0 = 600, .f1 = 1800, .gain = 0.3, .decay_power = 1.5}}; }},
    {"beam.wav", 0.42, [] { return std::vector<Layer>{
         {.wave = Wave::Saw, .length = 1.0, .f0 = 110, .f1 = 104, .attack = 0.03, .decay_power = 0.7,
          .tremolo_hz = 24, .tremolo_depth = 0.35, .lowpass = 1800},
         {.wave = Wave::Saw, .length = 1.0, .f0 = 221, .f1 = 209, .gain = 0.5, .attack = 0.03,
          .decay_power = 0.7, .lowpass = 2400},
         {.wave = Wave::Noise, .length = 1.0, .gain = 0.25, .attack = 0.03, .decay_power = 0.8,
          .lowpass = 1200}}; }},
    {"bcharge.wav", 0.38, [] { return std::vector<Layer>{
         {.wave = Wave::Sine, .length = 0.8, .f0 = 110, .f1 = 1100, .attack = 0.1, .decay_power = 0.3,
          .tremolo_hz = 14, .tremolo_depth = 0.5},
         {.wave = Wave::Triangle, .length = 0.8, .f0 = 165, .f1 = 1650, .gain = 0.4, .attack = 0.1,
          .decay_power = 0.4}}; }},
    {"caution.wav", 0.34, [] {
       std::vector<Layer> out;
       for (int i = 0; i < 4; ++i) {
         const double f = i % 2 ? 660 : 880;
         out.push_back({.wave = Wave::Square, .start = 0.125 * i, .length = 0.12, .f0 = f, .f1 = f,
                        .attack = 0.004, .decay_power = 0.6, .lowpass = 3000});
       }
       return out;
     }},
    {"click.wav", 0.30, [] { return std::vector<Layer>{
         {.wave = Wave::Sine, .length = 0.035, .f0 = 1100, .f1 = 900, .attack = 0.001, .decay_power = 2.0},
         {.wave = Wave::Noise, .length = 0.008, .gain = 0.3, .attack = 0.0005, .decay_power = 2.0,
          .lowpass = 6000}}; }},
    // C5 E5 G5 C6, then the top note held.
    {"gameclear.wav", 0.45, [] { return Arpeggio({3, 7, 10, 15}, 0.14, 0.3, Wave::Triangle, 1.2); }},
    // G4 E4 C4, slower, ending low.
    {"gameover.wav", 0.45, [] { return Arpeggio({-2, -5, -9, -14}, 0.32, 0.4, Wave::Triangle, 1.0); }},
    {"extend.wav", 0.38, [] { return Arpeggio({3, 7, 10, 15, 19, 22}, 0.06, 0.12, Wave::Square, 0.3); }},
    {"fakeshot.wav", 0.30, [] { return std::vector<Layer>{
         {.wave = Wave::Saw, .length = 0.25, .f0 = 1500, .f1 = 200, .decay_power = 1.5, .lowpass = 4500},
         {.wave = Wave::Noise, .length = 0.05, .gain = 0.25, .decay_power = 2.0, .lowpass = 5000}}; }},
};

void Put16(std::FILE* f, uint32_t v) {
  std::fputc(int(v & 0xff), f);
  std::fputc(int((v >> 8) & 0xff), f);
}
void Put32(std::FILE* f, uint32_t v) {
  Put16(f, v & 0xffff);
  Put16(f, v >> 16);
}

bool WriteWave(const std::string& file, const std::vector<int16_t>& pcm) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  const uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 4 + 8 + 16 + 8 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);             // PCM
  Put16(f, 1);             // mono
  Put32(f, kRate);
  Put32(f, kRate * 2);     // bytes per second
  Put16(f, 2);             // block align
  Put16(f, 16);            // bits per sample
  std::fwrite("data", 1, 4, f);
  Put32(f, data_bytes);
  for (int16_t s : pcm) Put16(f, static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}

// Scales to the effect's peak, with a few milliseconds of fade at the end so
// no effect stops on a click.
std::vector<int16_t> Finish(Samples samples, double peak) {
  double top = 0;
  for (double v : samples) top = std::max(top, std::abs(v));
  const double scale = top > 0 ? peak / top : 0;
  const size_t fade = std::min<size_t>(samples.size(), kRate / 200);
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    double v = samples[i] * scale;
    const size_t left = samples.size() - i;
    if (left <= fade) v *= double(left - 1) / double(fade);
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  return pcm;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  for (size_t index = 0; index < kEffects.size(); ++index) {
    const Effect& effect = kEffects[index];
    // A noise sequence of its own per effect: two explosions that start in
    // the same frame then add up as two sounds, not as one twice as loud.
    Noise noise;
    noise.state = 12345u + 2654435761u * uint32_t(index);
    Samples samples;
    for (const Layer& layer : effect.layers()) AddLayer(samples, layer, noise);
    const std::string file = folder + "/" + effect.file;
    if (!WriteWave(file, Finish(std::move(samples), effect.peak))) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
