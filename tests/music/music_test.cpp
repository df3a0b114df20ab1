// The six pieces of music the build renders. Each decodes as a stereo Ogg
// Vorbis loop of at least a minute, stays clear of full scale at the level
// the game wants for music, and runs from its last sample into its first
// without a click, a gap or a jump in level, since the game starts a piece
// again from its beginning each time it ends.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "loudness.h"  // tools/music
#include "support/files.h"

namespace {

const std::string kFolder = std::string(KRV_BINARY_DIR) + "/generated/music";

// Each piece with the number of bars of its score and the serial number the
// build gives its Ogg stream.
struct Piece {
  const char* name;
  int bars;
  int serial;
};
constexpr Piece kPieces[] = {{"stage1", 48, 1}, {"boss1", 48, 2}, {"stage2", 40, 3},
                             {"boss2", 48, 4},  {"stage3", 48, 5}, {"boss3", 48, 6}};

// Interleaved stereo (or any channel count) at a sample rate.
struct Sound {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;
  size_t Frames() const { return samples.size() / size_t(channels); }
  // Frame index taken around the loop, so that -1 is the last frame.
  float At(long frame, int channel) const {
    const long n = long(Frames());
    return samples[size_t(((frame % n) + n) % n) * size_t(channels) + size_t(channel)];
  }
};

bool DecodeOgg(const std::string& file, Sound& out) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = int(info->rate);
  out.channels = info->channels;
  out.samples.clear();
  for (;;) {
    float** pcm;
    int section;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return true;
}

double Rms(const Sound& s, long first, long count) {
  double sum = 0;
  for (long i = first; i < first + count; ++i)
    for (int c = 0; c < s.channels; ++c) sum += double(s.At(i, c)) * s.At(i, c);
  return std::sqrt(sum / double(count * s.channels));
}

// ---- The join as the decoded file plays it ----

// The step into frame `at` from the frame before, the worse channel, over
// the RMS level of the 5 ms on either side.
double StepRatio(const Sound& s, long at) {
  const long near = s.rate * 5 / 1000;
  double worst = 0;
  for (int c = 0; c < s.channels; ++c) {
    double level = 0;
    for (long i = at - near; i < at + near; ++i) level += double(s.At(i, c)) * s.At(i, c);
    level = std::sqrt(level / double(2 * near));
    const double step = std::fabs(s.At(at, c) - s.At(at - 1, c));
    worst = std::max(worst, level > 0 ? step / level : (step > 0 ? 1e9 : 0.0));
  }
  return worst;
}

struct Join {
  double step = 0;        // step ratio from the last frame into the first
  double usual_step = 0;  // the piece's own steps: 99th percentile inside it
  double end_db = 0, start_db = 0;            // RMS of the last and first 50 ms
  double end_edge_db = 0, start_edge_db = 0;  // RMS of the last and first 5 ms
};

Join MeasureJoin(const Sound& s) {
  Join j;
  const long n = long(s.Frames());
  j.step = StepRatio(s, 0);
  std::vector<double> inside;
  for (long at = 1009; at < n; at += 1009) inside.push_back(StepRatio(s, at));
  std::sort(inside.begin(), inside.end());
  j.usual_step = inside.empty() ? 0 : inside[inside.size() * 99 / 100];
  const long edge = s.rate * 5 / 1000, window = s.rate * 50 / 1000;
  j.end_db = krv_music::ToDb(Rms(s, n - window, window));
  j.start_db = krv_music::ToDb(Rms(s, 0, window));
  j.end_edge_db = krv_music::ToDb(Rms(s, n - edge, edge));
  j.start_edge_db = krv_music::ToDb(Rms(s, 0, edge));
  return j;
}

enum class JoinFault { None, Gap, Click, LevelStep };

// A near-silent edge is a gap; a step half again as large as the piece's own
// large steps is a click; more than 10 dB between the last and first 50 ms
// is a level step.
JoinFault JudgeJoin(const Join& j) {
  if (j.end_edge_db < -45 || j.start_edge_db < -45) return JoinFault::Gap;
  if (j.step > 1.5 * j.usual_step) return JoinFault::Click;
  if (std::fabs(j.end_db - j.start_db) > 10) return JoinFault::LevelStep;
  return JoinFault::None;
}

// ---- The join before the codec: waveform continuity ----

// How surprising the waveform is just after frame `at`: a linear predictor
// fitted to the 25 ms before the point predicts each of the 64 samples
// after it from the samples before; the result is the RMS of that prediction
// error after the point over its RMS in the 12 ms before. Music that goes on
// smoothly stays near 1, new notes raise it somewhat, and a waveform that
// breaks off and goes on elsewhere raises it a lot.
double Surprise(const Sound& s, long at, int channel) {
  constexpr int kOrder = 32, kFit = 1100, kBefore = 512, kAfter = 64;
  auto x = [&](long i) { return double(s.At(at + i, channel)); };
  std::vector<double> w(kFit), r(kOrder + 1, 0.0);
  for (int i = 0; i < kFit; ++i) w[i] = x(i - kFit) * (0.5 - 0.5 * std::cos(2 * M_PI * (i + 0.5) / kFit));
  for (int m = 0; m <= kOrder; ++m)
    for (int i = m; i < kFit; ++i) r[m] += w[i] * w[i - m];
  if (r[0] <= 0) return 0;
  r[0] *= 1.0 + 1e-9;
  // Levinson-Durbin: a[1..p] with x[i] ~ sum of a[m] x[i-m].
  std::vector<double> a(kOrder + 1, 0.0), prev(kOrder + 1);
  double error = r[0];
  for (int m = 1; m <= kOrder; ++m) {
    double acc = r[m];
    for (int k = 1; k < m; ++k) acc -= a[k] * r[m - k];
    const double reflection = acc / error;
    prev = a;
    a[m] = reflection;
    for (int k = 1; k < m; ++k) a[k] = prev[k] - reflection * prev[m - k];
    error *= 1.0 - reflection * reflection;
  }
  auto residual = [&](long i) {
    double p = 0;
    for (int m = 1; m <= kOrder; ++m) p += a[m] * x(i - m);
    return x(i) - p;
  };
  double before = 0, after = 0;
  for (long i = -kBefore; i < 0; ++i) before += residual(i) * residual(i);
  for (long i = 0; i < kAfter; ++i) after += residual(i) * residual(i);
  if (before <= 0) return after > 0 ? 1e9 : 0;
  return std::sqrt((after / kAfter) / (before / kBefore));
}

// The join's surprise next to the worst surprise at the piece's own bar
// lines, which bring new notes just as its start does. Both channels.
struct Continuity {
  double join = 0;
  double worst_bar_line = 0;
};

Continuity MeasureContinuity(const Sound& s, int bars) {
  Continuity c;
  const double n = double(s.Frames());
  for (int ch = 0; ch < s.channels; ++ch) {
    c.join = std::max(c.join, Surprise(s, 0, ch));
    for (int bar = 1; bar < bars; ++bar)
      c.worst_bar_line = std::max(c.worst_bar_line, Surprise(s, long(n * bar / bars), ch));
  }
  return c;
}

// Renders a piece again with the build's renderer into `folder`, and reads
// the finished loop as it was before encoding.
bool RenderAgain(const Piece& piece, const std::string& folder, Sound& out) {
  const std::string name = piece.name, raw = folder + "/" + name + ".f32";
  const std::string command = std::string(KRV_MUSIC_RENDER) + " " + kFolder + "/" + name + ".mid " +
                              KRV_SOUNDFONT + " " + folder + "/" + name + ".ogg " + std::to_string(piece.serial) +
                              " --raw " + raw + " > /dev/null";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(raw, std::ios::binary);
  out = Sound{};
  out.samples.resize(std::filesystem::file_size(raw) / sizeof(float));
  in.read(reinterpret_cast<char*>(out.samples.data()), std::streamsize(out.samples.size() * sizeof(float)));
  return bool(in);
}

// ---- Fixtures ----

// One minute of two sines whose periods fit the minute exactly, so that it
// loops seamlessly, at about -20 dBFS RMS.
Sound SeamlessTone() {
  Sound s;
  const size_t frames = size_t(s.rate) * 60;
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / s.rate;
    const float v = float(0.1 * std::sin(2 * M_PI * 110 * t) + 0.05 * std::sin(2 * M_PI * 660 * t));
    s.samples.push_back(v);
    s.samples.push_back(v);
  }
  return s;
}

class Pieces : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "music not rendered in " << kFolder;
  }
};

TEST_F(Pieces, EachIsAStereoLoopOfAMinuteOrMoreAtMusicLevel) {
  for (const Piece& piece : kPieces) {
    SCOPED_TRACE(piece.name);
    Sound s;
    ASSERT_TRUE(DecodeOgg(kFolder + "/" + piece.name + ".ogg", s));
    EXPECT_EQ(s.rate, 44100);
    ASSERT_EQ(s.channels, 2);
    const double seconds = double(s.Frames()) / s.rate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    const krv_music::Levels levels = krv_music::MeasureLevels(s.samples, s.rate);
    EXPECT_LT(krv_music::ToDb(levels.peak), -1.0) << "clipping headroom";
    EXPECT_NEAR(levels.lufs, -18.0, 1.0) << "integrated loudness";
  }
}

TEST_F(Pieces, EachDecodedPieceJoinsItsStartWithoutAClickAGapOrALevelStep) {
  for (const Piece& piece : kPieces) {
    SCOPED_TRACE(piece.name);
    Sound s;
    ASSERT_TRUE(DecodeOgg(kFolder + "/" + piece.name + ".ogg", s));
    const Join j = MeasureJoin(s);
    EXPECT_EQ(JudgeJoin(j), JoinFault::None)
        << "step " << j.step << " (usual " << j.usual_step << "), last 50 ms " << j.end_db << " dB, first "
        << j.start_db << " dB, edges " << j.end_edge_db << " / " << j.start_edge_db << " dB";
  }
}

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A second render writes the same bytes as the build's. Before the lossy
// codec (whose small error is coded separately at the two ends of the file)
// the waveform runs from the end into the start as smoothly as it runs over
// any bar line inside the piece, and a loop cut a few milliseconds short
// would not.
TEST_F(Pieces, EachRenderedLoopIsRepeatableAndRunsOnFromItsEndIntoItsStart) {
  krv_test::TempDir dir;
  for (const Piece& piece : kPieces) {
    SCOPED_TRACE(piece.name);
    Sound s;
    ASSERT_TRUE(RenderAgain(piece, dir.path().string(), s));
    const std::string built = ReadAll(kFolder + "/" + piece.name + ".ogg");
    EXPECT_FALSE(built.empty());
    EXPECT_TRUE(ReadAll(dir / (std::string(piece.name) + ".ogg")) == built) << "a second render differs";
    const Continuity whole = MeasureContinuity(s, piece.bars);
    EXPECT_LE(whole.join, whole.worst_bar_line);
    for (double short_ms : {1.7, 4.1, 9.6}) {
      SCOPED_TRACE(short_ms);
      Sound cut = s;
      cut.samples.resize(cut.samples.size() - size_t(short_ms * cut.rate / 1000) * 2);
      const Continuity c = MeasureContinuity(cut, piece.bars);
      EXPECT_GT(c.join, c.worst_bar_line);
    }
  }
}

// The checks of the decoded join, on a tone that loops seamlessly and on
// the same tone with each fault a render or an encoding could bring.
TEST(MusicJoinChecks, CatchEachFaultOfALoopJoin) {
  struct Case {
    const char* name;
    std::function<void(Sound&)> spoil;
    JoinFault expected;
  };
  const Case cases[] = {
      {"seamless", [](Sound&) {}, JoinFault::None},
      {"loop 2.3 ms short", [](Sound& s) { s.samples.resize(s.samples.size() - 101 * 2); }, JoinFault::Click},
      {"faded out over 20 ms into 10 ms of silence",
       [](Sound& s) {
         const size_t n = s.Frames(), fade = 882, silence = 441;
         for (size_t i = n - fade - silence; i < n; ++i) {
           const float gain = i < n - silence ? float(n - silence - i) / fade : 0.0f;
           for (int c = 0; c < 2; ++c) s.samples[2 * i + size_t(c)] *= gain;
         }
       },
       JoinFault::Gap},
      {"30 ms of silence before the start",
       [](Sound& s) { s.samples.insert(s.samples.begin(), 1323 * 2, 0.0f); }, JoinFault::Gap},
      {"last second 20 dB quieter",
       [](Sound& s) {
         const size_t n = s.Frames();
         for (size_t i = n - 44100; i < n; ++i)
           for (int c = 0; c < 2; ++c) s.samples[2 * i + size_t(c)] *= 0.1f;
       },
       JoinFault::LevelStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sound s = SeamlessTone();
    c.spoil(s);
    EXPECT_EQ(JudgeJoin(MeasureJoin(s)), c.expected);
  }
}

}  // namespace
