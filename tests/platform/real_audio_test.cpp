// Effects and music on the real mixer, through SDL's dummy audio driver (it
// plays in real time into nothing): conversion at load, restart on replay,
// mixing, looping, pause; music looping in the mixer, replace and stop; the
// mixed output through the "disk" driver: effects' level, music's loop join.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "platform/backend.h"
#include "platform/mixer.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/wave_sound.h"
#include "platform/music_headless.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/riff.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using krv_test::Bytes;
using krv_test::FmtBody;
using krv_test::Riff;
using krv_test::TempDir;

// A quiet sine of the given length as PCM of the given layout.
std::vector<uint8_t> SineWave(double seconds, uint32_t rate, uint16_t channels, uint16_t bits) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  Bytes samples;
  for (size_t i = 0; i < frames; ++i) {
    const double v = 0.25 * std::sin(2 * 3.14159265 * 440 * double(i) / rate);
    for (uint16_t c = 0; c < channels; ++c) {
      if (bits == 8) samples.b.push_back(static_cast<uint8_t>(128 + v * 127));
      if (bits == 16) samples.U16(static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
      if (bits == 24) {
        const int32_t s = static_cast<int32_t>(v * 8388607);
        samples.b.push_back(uint8_t(s));
        samples.b.push_back(uint8_t(s >> 8));
        samples.b.push_back(uint8_t(s >> 16));
      }
    }
  }
  return Riff(Bytes{}.Chunk("fmt ", FmtBody(1, channels, rate, bits)).Chunk("data", samples.b).b);
}

std::atomic<int> g_notices{0};
void CountNotice() { ++g_notices; }

class RealAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseBackend(Backend::Real);
    ASSERT_TRUE(InitSound().Ok());
    CreateMusicPlayer();
    g_notices = 0;
    old_notifier_ = SetMusicStoppedNotifier(CountNotice);
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override {
    CloseMusicPlayer();
    ShutdownSound();
    SetMusicStoppedNotifier(old_notifier_);
    UseBackend(Backend::Headless);
  }
  WaveSound* LoadSine(const char* name, double seconds, uint32_t rate = 22050, uint16_t channels = 1,
                      uint16_t bits = 16) {
    krv_test::WriteBytes(dir_.File(name), SineWave(seconds, rate, channels, bits));
    WaveSound* s = new WaveSound;
    EXPECT_TRUE(s->Load(dir_.File(name).c_str()));
    return s;
  }
  // A short Ogg Vorbis piece made with sox and oggenc; empty when they are missing.
  std::string MakeOgg(const char* name, double seconds) {
    if (!krv_test::HaveTool("sox") || !krv_test::HaveTool("oggenc")) return {};
    const std::string wav = dir_.File(std::string(name) + ".wav");
    const std::string ogg = dir_.File(name);
    if (!krv_test::Run("sox -n -r 22050 -c 1 -b 16 '" + wav + "' synth " + std::to_string(seconds) +
                      " sine 330 vol 0.3")) {
      return {};
    }
    if (!krv_test::Run("oggenc -Q -o '" + ogg + "' '" + wav + "'")) return {};
    return ogg;
  }
  template <class F>
  static bool WaitFor(F done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }

  TempDir dir_;
  MusicStoppedNotifier old_notifier_ = nullptr;
};

TEST_F(RealAudioTest, SamplesAreConvertedOnceToTheMixerFormat) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  const double bytes_per_second = double(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  struct Layout {
    uint32_t rate;
    uint16_t channels, bits;
  };
  for (Layout l : {Layout{22050, 1, 16}, Layout{11025, 2, 8}, Layout{48000, 1, 24}, Layout{44100, 2, 16}}) {
    SCOPED_TRACE(std::to_string(l.rate) + " Hz, " + std::to_string(l.channels) + " ch, " +
                 std::to_string(l.bits) + " bits");
    WaveSound* s = LoadSine("layout.wav", 0.5, l.rate, l.channels, l.bits);
    ASSERT_NE(s->buffer(), nullptr);
    EXPECT_NEAR(s->buffer()->MixedBytes(), 0.5 * bytes_per_second, 0.02 * bytes_per_second);
    EXPECT_EQ(s->buffer()->Samples().size(), size_t(0.5 * l.rate) * l.channels * (l.bits / 8));
    s->Destroy();
  }
}

// Every PCM layout a file may declare either converts to something playable
// or leaves the sound silent; none of them breaks the conversion.
TEST_F(RealAudioTest, EveryLayoutConvertsOrStaysSilent) {
  int converted = 0;
  for (uint16_t channels = 1; channels <= 8; ++channels) {
    for (uint16_t bits : {8, 16, 24, 32}) {
      for (uint32_t rate : {1000u, 8000u, 96000u, 384000u}) {
        SCOPED_TRACE(std::to_string(channels) + " ch " + std::to_string(bits) + " bits " + std::to_string(rate));
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        std::vector<uint8_t> samples(align * 37u);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
        krv_test::WriteBytes(dir_.File("layout.wav"),
                            Riff(Bytes{}.Chunk("fmt ", FmtBody(1, channels, rate, bits)).Chunk("data", samples).b));
        WaveSound* s = new WaveSound;
        if (s->Load(dir_.File("layout.wav").c_str())) {
          ++converted;
          EXPECT_GT(s->buffer()->MixedBytes(), 0u);
          s->Play(0);
          s->Stop();
        } else {
          EXPECT_EQ(s->buffer(), nullptr);
        }
        s->Destroy();
      }
    }
  }
  EXPECT_GE(converted, 4 * 4 * 2) << "mono and stereo of every width and rate at least";
}

// A low-rate 8-bit mono file grows several hundred times over in the
// conversion to the mixer's format. One long enough to need gigabytes for
// that stays silent instead of taking the program down; a long but sensible
// effect still loads.
TEST_F(RealAudioTest, AFileThatWouldConvertBeyondReachStaysSilent) {
  struct Case {
    const char* name;
    uint32_t rate;
    size_t bytes;
    bool loads;
  };
  const Case cases[] = {
      {"52 minutes at 1000 Hz", 1000, 3u << 20, false},
      {"33 seconds at 8000 Hz", 8000, 256u << 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> silence(c.bytes, 128);
    krv_test::WriteBytes(dir_.File("long.wav"),
                        Riff(Bytes{}.Chunk("fmt ", FmtBody(1, 1, c.rate, 8)).Chunk("data", silence).b));
    WaveSound* s = new WaveSound;
    EXPECT_EQ(s->Load(dir_.File("long.wav").c_str()), c.loads);
    EXPECT_EQ(s->buffer() != nullptr, c.loads);
    s->Destroy();
  }
}

TEST_F(RealAudioTest, ReplayRestartsAndARunOutSoundKeepsItsFlag) {
  WaveSound* s = LoadSine("one_second.wav", 1.0);
  s->Play(0);
  std::this_thread::sleep_for(600ms);
  EXPECT_TRUE(s->IsPlaying());
  s->Play(0);  // cut off and started again from its beginning
  std::this_thread::sleep_for(600ms);
  EXPECT_TRUE(s->IsPlaying()) << "1.2 s after the first start: only a restart is still sounding";
  EXPECT_TRUE(WaitFor([&] { return !s->IsPlaying(); }, 3000ms));
  EXPECT_TRUE(s->playing());  // ran out by itself: still flagged
  s->Stop();
  EXPECT_FALSE(s->playing());
  s->Play(0);
  EXPECT_TRUE(s->IsPlaying());
  s->Destroy();
}

TEST_F(RealAudioTest, DifferentEffectsSoundTogether) {
  WaveSound* a = LoadSine("a.wav", 1.0);
  WaveSound* b = LoadSine("b.wav", 1.0, 44100, 2);
  a->Play(0);
  b->Play(0);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  a->Stop();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  a->Destroy();
  b->Destroy();
}

TEST_F(RealAudioTest, LoopingSoundGoesOnAndAnswersNotPlaying) {
  WaveSound* s = LoadSine("loop.wav", 0.15);
  s->Play(1);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(s->buffer()->GetStatus(), kStatusPlaying | kStatusLooping);
  EXPECT_FALSE(s->IsPlaying());
  s->Stop();
  EXPECT_EQ(s->buffer()->GetStatus(), 0u);
  s->Destroy();
}

TEST_F(RealAudioTest, PauseHoldsThePlaceAndStopRewinds) {
  WaveSound* s = LoadSine("pause.wav", 0.4);
  s->Play(0);
  s->TogglePause();
  std::this_thread::sleep_for(600ms);  // longer than the sound: a pause must hold it
  EXPECT_EQ(s->buffer()->GetStatus(), 0u);
  s->TogglePause();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return !s->IsPlaying(); }, 3000ms));

  // Paused, then played: Play stops and rewinds first, then starts afresh.
  s->Stop();
  s->Play(0);
  s->TogglePause();
  s->Play(0);
  EXPECT_TRUE(s->IsPlaying());
  s->Destroy();
}

// The game plays its music by plain file name from the working directory.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& p) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(p);
  }
  ~InFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST_F(RealAudioTest, MusicLoopsByItselfWithNoNotice) {
  if (MakeOgg("short.ogg", 0.3).empty()) GTEST_SKIP() << "sox or oggenc is not installed";
  InFolder here(dir_.path());
  const std::string piece = "short.ogg";
  PlayMusic(piece.c_str());
  EXPECT_EQ(GetOpenMusic(), piece);
  EXPECT_TRUE(IsMusicPlaying());
  std::this_thread::sleep_for(1000ms);  // past three ends of the piece
  EXPECT_TRUE(IsMusicPlaying());
  EXPECT_EQ(g_notices, 0);
  RestartMusic();  // a stale notice: the piece is left playing
  EXPECT_TRUE(IsMusicPlaying());
  StopMusic();
  EXPECT_FALSE(IsMusicPlaying());
  EXPECT_EQ(g_notices, 0);
}

TEST_F(RealAudioTest, ReplacedOrStoppedMusicSendsNoNotice) {
  if (MakeOgg("first.ogg", 3.0).empty() || MakeOgg("second.ogg", 3.0).empty())
    GTEST_SKIP() << "sox or oggenc is not installed";
  InFolder here(dir_.path());
  const std::string first = "first.ogg";
  const std::string second = "second.ogg";

  PlayMusic(first.c_str());
  std::this_thread::sleep_for(100ms);
  PlayMusic(second.c_str());
  EXPECT_EQ(GetOpenMusic(), second);
  EXPECT_TRUE(IsMusicPlaying());
  RestartMusic();  // a stale notice: the new piece is left playing
  EXPECT_TRUE(IsMusicPlaying());

  StopMusic();
  EXPECT_EQ(GetOpenMusic(), "");
  EXPECT_FALSE(IsMusicPlaying());
  RestartMusic();  // nothing open: nothing happens
  StopMusic();     // nothing open: nothing happens
  EXPECT_FALSE(IsMusicPlaying());

  PlayMusic(first.c_str());
  PlayMusic("missing.ogg");  // not heard, and the old piece is gone
  EXPECT_EQ(GetOpenMusic(), "");
  EXPECT_FALSE(IsMusicPlaying());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(g_notices, 0);
}

// A piece whose name holds a named pipe (that nobody writes to) or a folder
// is missing music: nothing waits on it and nothing plays.
TEST_F(RealAudioTest, MusicThatIsNoPlainFileIsNotHeard) {
  InFolder here(dir_.path());
  ASSERT_EQ(mkfifo("pipe.ogg", 0600), 0);
  std::filesystem::create_directory("folder.ogg");
  for (const char* name : {"pipe.ogg", "folder.ogg"}) {
    SCOPED_TRACE(name);
    PlayMusic(name);
    EXPECT_EQ(GetOpenMusic(), "");
    EXPECT_FALSE(IsMusicPlaying());
  }
  StopMusic();
  EXPECT_EQ(g_notices, 0);
}

std::vector<std::string> g_traces;
void KeepTrace(const char* text) { g_traces.emplace_back(text); }

// With no usable audio driver the module does not start, says why on the
// trace hook, and leaves nothing half open.
TEST(RealAudioStart, FailsWithoutAnAudioDriver) {
  const krv_test::ScopedEnvironment driver("SDL_AUDIODRIVER", "krv-no-such-driver");
  UseBackend(Backend::Real);
  const SoundTraceHook old_hook = SetSoundTraceHook(KeepTrace);
  g_traces.clear();
  EXPECT_FALSE(InitSound().Ok());
  EXPECT_FALSE(IsSoundInitialised());
  EXPECT_EQ(g_traces, std::vector<std::string>{"DirectX8が正しくインストールされていない可能性があります\n"});
  PlayMusic("none.ogg");  // nothing to play on: not heard, no crash
  EXPECT_FALSE(IsMusicPlaying());
  ShutdownSound();
  SetSoundTraceHook(old_hook);
  UseBackend(Backend::Headless);
}

// Through SDL's "disk" driver the mixed output lands in a file: an effect
// comes out at its own level (full volume) and the same on both sides.
TEST(RealAudioOutput, EffectsPlayAtFullVolumeCentred) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string raw = dir.File("out.raw");
  const krv_test::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const krv_test::ScopedEnvironment file("SDL_DISKAUDIOFILE", raw);
  UseBackend(Backend::Real);
  ASSERT_TRUE(InitSound().Ok());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  krv_test::WriteBytes(dir.File("tone.wav"), SineWave(0.3, 22050, 1, 16));  // peak 0.25 of full scale
  WaveSound* s = new WaveSound;
  ASSERT_TRUE(s->Load(dir.File("tone.wav").c_str()));
  s->Play(0);
  std::this_thread::sleep_for(700ms);
  ShutdownSound();  // closes the device, which closes the file
  UseBackend(Backend::Headless);

  ASSERT_EQ(format, AUDIO_S16SYS);
  ASSERT_EQ(channels, 2);
  const std::vector<uint8_t> bytes = krv_test::ReadBytes(raw);
  ASSERT_GT(bytes.size(), size_t(rate) * 4 / 4) << "a quarter second at least";
  int peak_left = 0, peak_right = 0;
  size_t differing = 0;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    int16_t left, right;
    std::memcpy(&left, &bytes[i], 2);
    std::memcpy(&right, &bytes[i + 2], 2);
    peak_left = std::max(peak_left, std::abs(int(left)));
    peak_right = std::max(peak_right, std::abs(int(right)));
    if (left != right) ++differing;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_NEAR(peak_left, 0.25 * 32767, 0.02 * 32767);
  EXPECT_EQ(peak_left, peak_right);
}

// The join of a looping piece as the player hears it: the mixed output,
// captured through SDL's "disk" driver, of a short piece played round several
// times, with the main loop's answer to end notices running as in the game.
// The piece is a steady 150 Hz tone of whole periods, so that a seamless loop
// is one unbroken tone: every period of the output has the level of the rest
// (a hole at the join shows as a drop) and repeats the one before it (a
// missing or repeated stretch shows as a jump).
TEST(RealAudioOutput, AMusicLoopJoinsWithNoDropAndNoGap) {
  if (!krv_test::HaveTool("sox") || !krv_test::HaveTool("oggenc")) GTEST_SKIP() << "sox or oggenc is not installed";
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  constexpr double kPieceSeconds = 0.4;  // 60 periods of 150 Hz at 22050 Hz
  ASSERT_TRUE(krv_test::Run("sox -n -r 22050 -c 1 -b 16 '" + dir.File("loop.wav") + "' synth 0.4 sine 150 vol 0.3"));
  ASSERT_TRUE(krv_test::Run("oggenc -Q -o '" + dir.File("loop.ogg") + "' '" + dir.File("loop.wav") + "'"));
  const std::string raw = dir.File("out.raw");
  const krv_test::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const krv_test::ScopedEnvironment file("SDL_DISKAUDIOFILE", raw);
  UseBackend(Backend::Real);
  ASSERT_TRUE(InitSound().Ok());
  CreateMusicPlayer();
  g_notices = 0;
  const MusicStoppedNotifier old_notifier = SetMusicStoppedNotifier(CountNotice);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  {
    InFolder here(dir.path());
    PlayMusic("loop.ogg");
    // The main loop, which answers a piece's end notice with a restart.
    int answered = 0;
    const auto end = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(16ms);
      for (; answered < g_notices; ++answered) RestartMusic();
    }
    StopMusic();
  }
  CloseMusicPlayer();
  ShutdownSound();  // closes the device, which closes the file
  SetMusicStoppedNotifier(old_notifier);
  UseBackend(Backend::Headless);

  ASSERT_EQ(format, AUDIO_S16SYS);
  ASSERT_EQ(channels, 2);
  ASSERT_EQ(rate % 150, 0) << rate;
  const size_t period = static_cast<size_t>(rate / 150);
  const std::vector<uint8_t> bytes = krv_test::ReadBytes(raw);
  std::vector<double> left;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    int16_t v;
    std::memcpy(&v, &bytes[i], 2);
    left.push_back(v);
  }
  // From a little after the tone starts to three full rounds of the piece.
  size_t onset = 0;
  while (onset < left.size() && std::fabs(left[onset]) < 300) ++onset;
  const size_t from = onset + 4 * period;
  const size_t to = onset + static_cast<size_t>(3.2 * kPieceSeconds * rate);
  ASSERT_LT(to, left.size()) << "the capture is shorter than three rounds of the piece";
  // The level of each period, and the tone's phase over stretches of ten
  // periods: measured against the output's own sample count, a continuous
  // tone keeps one phase throughout, while a hole or a repeated stretch
  // moves it by the stretch's length.
  constexpr double kTau = 6.283185307179586;
  std::vector<double> levels;
  std::vector<double> phases;
  for (size_t at = from; at + period <= to; at += period / 4) {
    double sum = 0;
    for (size_t i = at; i < at + period; ++i) sum += left[i] * left[i];
    levels.push_back(std::sqrt(sum / double(period)));
  }
  for (size_t at = from; at + 10 * period <= to; at += period) {
    double c = 0, s = 0;
    for (size_t i = at; i < at + 10 * period; ++i) {
      const double a = kTau * double(i % period) / double(period);
      c += left[i] * std::cos(a);
      s += left[i] * std::sin(a);
    }
    phases.push_back(std::atan2(c, s));
  }
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  ASSERT_GT(median, 1000.0);
  const double drop_db = 20.0 * std::log10(std::max(sorted.front(), 1e-9) / median);
  double slip = 0;  // the largest phase change, in samples of the output
  for (double p : phases) {
    double d = std::remainder(p - phases.front(), kTau);
    slip = std::max(slip, std::fabs(d) / kTau * double(period));
  }
  RecordProperty("loop_drop_db", std::to_string(drop_db));
  RecordProperty("loop_slip_samples", std::to_string(slip));
  std::printf("loop join: lowest period level %.2f dB from the median, tone moved by at most %.2f samples\n",
              drop_db, slip);
  EXPECT_GT(drop_db, -1.0) << "a drop in level at a join";
  EXPECT_LT(slip, 1.0) << "a stretch missing or repeated at a join";
}

TEST(HeadlessMusic, RecordsCommandsAndEndsPiecesOnRequest) {
  UseBackend(Backend::Headless);
  g_notices = 0;
  const MusicStoppedNotifier old = SetMusicStoppedNotifier(CountNotice);
  headless::TakeMusicCommands();

  PlayMusic("stage1.ogg");
  PlayMusic("boss.ogg");
  EXPECT_EQ(GetOpenMusic(), "boss.ogg");
  headless::FinishMusicPiece();
  EXPECT_EQ(g_notices, 1);
  EXPECT_FALSE(IsMusicPlaying());
  RestartMusic();
  EXPECT_TRUE(IsMusicPlaying());
  StopMusic();
  headless::FinishMusicPiece();  // nothing playing: no notice
  RestartMusic();
  EXPECT_FALSE(IsMusicPlaying());
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(headless::TakeMusicCommands(),
            (std::vector<std::string>{"open:stage1.ogg", "play", "open:boss.ogg", "play", "restart", "stop",
                                      "close", "restart"}));
  EXPECT_TRUE(headless::TakeMusicCommands().empty());
  SetMusicStoppedNotifier(old);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(RealAudioTest, OverallVolumesScaleEffectsAndMusicInPercent) {
  struct Case {
    int music, effects;
    int music_level, effects_level;  // SDL_mixer's 0 to 128
  };
  const Case cases[] = {{100, 100, 128, 128}, {50, 25, 64, 32}, {0, 100, 0, 128}, {150, -5, 128, 0}};
  for (const Case& c : cases) {
    SetOverallVolumes(c.music, c.effects);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.music_level) << c.music;
    EXPECT_EQ(Mix_MasterVolume(-1), c.effects_level) << c.effects;
  }
  SetOverallVolumes(100, 100);
}

}  // namespace
}  // namespace platform
