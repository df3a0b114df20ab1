// The sound class on the headless platform (files are read for real, the
// output is silent): the newest-first list, the flags through the operations,
// the refused array forms, the module's start, load and release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/wave_sound.h"
#include "platform/music_headless.h"
#include "platform/sound_headless.h"
#include "support/files.h"
#include "support/riff.h"

namespace platform {
namespace {

using krv_test::Bytes;
using krv_test::FmtBody;
using krv_test::Riff;
using krv_test::TempDir;

// Keeps its own copy of each message, so the texts can be compared after the sound code has
// returned; SetUp empties it before each test.
std::vector<std::string> g_traces;
void KeepTrace(const char* text) { g_traces.push_back(text); }

// Format tag 1 is PCM, here with 16 bits. The samples are raw little-endian bytes, so {1, 0, 2, 0}
// is two mono frames of the values 1 and 2, or a single stereo frame.
std::vector<uint8_t> Wave(uint32_t rate, uint16_t channels, std::vector<uint8_t> samples) {
  return Riff(Bytes{}.Chunk("fmt ", FmtBody(1, channels, rate, 16)).Chunk("data", samples).b);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseBackend(Backend::Headless);
    headless::SetNoAudioDevice(false);
    g_traces.clear();
    // The earlier hook is kept for TearDown, which puts it back.
    old_hook_ = SetSoundTraceHook(KeepTrace);
    ASSERT_FALSE(dir_.path().empty());
    // a.wav and b.wav share one format and can be joined. Each file after them differs from a.wav:
    // stereo.wav in channels, fast.wav in rate, float.wav in format tag and bit width.
    krv_test::WriteBytes(dir_.File("a.wav"), Wave(22050, 1, {1, 0, 2, 0}));
    krv_test::WriteBytes(dir_.File("b.wav"), Wave(22050, 1, {3, 0, 4, 0, 5, 0}));
    krv_test::WriteBytes(dir_.File("stereo.wav"), Wave(22050, 2, {1, 0, 2, 0}));
    krv_test::WriteBytes(dir_.File("fast.wav"), Wave(44100, 1, {1, 0}));
    krv_test::WriteBytes(dir_.File("float.wav"),
                        Riff(Bytes{}.Chunk("fmt ", FmtBody(3, 1, 22050, 32)).Chunk("data", {0, 0, 0, 0}).b));
  }
  void TearDown() override {
    // Shutting down destroys whatever sounds a test left alive, even one that ended early on a
    // failed ASSERT, so the next test starts with an empty list. The hook goes back last, so
    // messages traced by the shutdown still land in g_traces.
    ShutdownSound();
    // Taking the record empties it, so starts made here are not counted in a later test.
    headless::TakeStartedSounds();
    SetSoundTraceHook(old_hook_);
  }
  std::string File(const char* name) { return dir_.File(name); }

  TempDir dir_;
  SoundTraceHook old_hook_ = nullptr;
};

std::vector<WaveSound*> ListNewestFirst() {
  std::vector<WaveSound*> list;
  for (WaveSound* s = GetNewestSound(); s; s = s->Older()) list.push_back(s);
  return list;
}

// The list read both ways agrees.
void ExpectList(const std::vector<WaveSound*>& expected) {
  // The walk along Older() gives the order; the checks below then follow Newer() at both ends and
  // between neighbours. An unlink that mended only one of the two directions would fail here. An
  // empty list has no front or back to ask, hence the early return.
  EXPECT_EQ(ListNewestFirst(), expected);
  if (expected.empty()) return;
  EXPECT_EQ(expected.front()->Newer(), nullptr);
  EXPECT_EQ(expected.back()->Older(), nullptr);
  for (size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(expected[i]->Newer(), expected[i - 1]);
}

// Indices count in construction order, while the list runs the other way. With three objects and
// destroy {1}, the list goes from 2, 1, 0 to 2, 0.
TEST_F(SoundTest, ListUnlinksEveryPlace) {
  struct Case {
    std::string name;
    int objects;
    std::vector<int> destroy;  // construction indices, in order
  };
  const std::vector<Case> cases = {
      {"between two others", 3, {1}},
      {"the newest with older ones", 3, {2}},
      {"the oldest with newer ones", 3, {0}},
      {"alone", 1, {0}},
      {"all, oldest first", 4, {0, 1, 2, 3}},
      {"all, middle ones first", 4, {2, 1, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WaveSound*> made;
    // Construction alone puts a sound on the list, at the newest end; nothing here adds it by
    // hand.
    for (int i = 0; i < c.objects; ++i) made.push_back(new WaveSound);
    std::vector<WaveSound*> alive(made.rbegin(), made.rend());
    ExpectList(alive);
    for (int index : c.destroy) {
      // After this call the pointer is only compared, to find its entry in alive, and never
      // followed.
      made[index]->Destroy();
      std::erase(alive, made[index]);
      ExpectList(alive);
    }
    while (GetNewestSound()) GetNewestSound()->Destroy();
  }
}

TEST_F(SoundTest, ArrayFormsAreRefused) {
  // The array form must give null without running a constructor: a sound that had been constructed
  // would show up as the newest one.
  WaveSound* many = new WaveSound[3];
  EXPECT_EQ(many, nullptr);
  EXPECT_EQ(GetNewestSound(), nullptr);
  // Freeing anything here would be caught at once: the block is on the stack.
  alignas(WaveSound) unsigned char block[sizeof(WaveSound)] = {};
  // The volatile pointer hides from the compiler that the operand is a stack block, so the call
  // goes ahead as written.
  void* volatile where = block;
  WaveSound::operator delete[](where);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(g_traces, (std::vector<std::string>{"WaveSoundクラスにnew[]演算子は使用しないで下さい",
                                                "WaveSoundクラスにdelete[]演算子は使用しないで下さい"}));
}

TEST_F(SoundTest, OperationsNeedTheModuleStarted) {
  // InitSound is left out here. Load, Append, Play, Stop, IsPlaying and TogglePause each trace the
  // message once, which makes the six entries expected below.
  WaveSound* s = new WaveSound;
  EXPECT_FALSE(s->Load(File("a.wav").c_str()));
  EXPECT_FALSE(s->Append(File("a.wav").c_str()));
  s->Play(0);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  s->TogglePause();
  EXPECT_EQ(g_traces, std::vector<std::string>(6, "DirectSoundの初期化が完了していません"));
  EXPECT_FALSE(s->loaded());
  EXPECT_FALSE(s->playing());
  s->Destroy();
}

TEST_F(SoundTest, StartOnceAndFailWithoutDevice) {
  ASSERT_TRUE(InitSound().Ok());
  EXPECT_TRUE(IsSoundInitialised());
  // A second start while the module runs is reported as a failure and traced, not quietly
  // accepted.
  EXPECT_FALSE(InitSound().Ok());
  EXPECT_EQ(g_traces, std::vector<std::string>{"すでに初期化は完了しています\n"});
  ShutdownSound();
  EXPECT_FALSE(IsSoundInitialised());

  // The module is down again at this point, so the failure comes from the absent device and not
  // from a repeated start.
  headless::SetNoAudioDevice(true);
  EXPECT_FALSE(InitSound().Ok());
  EXPECT_FALSE(IsSoundInitialised());
  headless::SetNoAudioDevice(false);
}

// Gathers the state of a sound so that one comparison covers it all. The order matters for the
// literals below: loaded, playing, looping, paused, then the answer of IsPlaying(), which can
// differ from the playing flag.
struct Flags {
  bool loaded, playing, looping, paused, is_playing;
  bool operator==(const Flags&) const = default;
};

Flags FlagsOf(WaveSound* s) {
  return {s->loaded(), s->playing(), s->looping(), s->paused(), s->IsPlaying()};
}

TEST_F(SoundTest, FlagsFollowTheOperations) {
  ASSERT_TRUE(InitSound().Ok());
  WaveSound* s = new WaveSound;
  EXPECT_EQ(FlagsOf(s), (Flags{false, false, false, false, false}));
  // The module runs but the sound has no data yet, so both calls must leave the flags as they are.
  s->Play(0);  // not loaded: nothing
  s->TogglePause();
  EXPECT_EQ(FlagsOf(s), (Flags{false, false, false, false, false}));

  ASSERT_TRUE(s->Load(File("a.wav").c_str()));
  ASSERT_NE(s->buffer(), nullptr);
  EXPECT_EQ(FlagsOf(s), (Flags{true, false, false, false, false}));
  // A freshly loaded buffer is at full volume, centred and at its start.
  EXPECT_EQ(s->buffer()->GetVolume(), kVolumeMax);
  EXPECT_EQ(s->buffer()->GetPan(), kPanCentre);
  EXPECT_TRUE(s->buffer()->IsRewound());

  s->TogglePause();  // only acts while playing
  EXPECT_FALSE(s->paused());

  // The argument selects looping: 0 plays once, 1 repeats.
  s->Play(0);
  EXPECT_EQ(FlagsOf(s), (Flags{true, true, false, false, true}));
  EXPECT_EQ(s->buffer()->GetStatus(), kStatusPlaying);

  s->Play(1);  // a looping sound is not "playing" in the strict sense
  EXPECT_EQ(FlagsOf(s), (Flags{true, true, true, false, false}));
  EXPECT_EQ(s->buffer()->GetStatus(), kStatusPlaying | kStatusLooping);

  // Pausing brings the buffer's status to 0, just as stopping does, but the playing and looping
  // flags stay set. The next toggle resumes as a loop, with both status bits back.
  s->TogglePause();
  EXPECT_EQ(FlagsOf(s), (Flags{true, true, true, true, false}));
  EXPECT_EQ(s->buffer()->GetStatus(), 0u);
  EXPECT_FALSE(s->buffer()->IsRewound());  // paused where it was
  s->TogglePause();
  EXPECT_EQ(FlagsOf(s), (Flags{true, true, true, false, false}));
  EXPECT_EQ(s->buffer()->GetStatus(), kStatusPlaying | kStatusLooping);

  // Unlike a pause, Stop clears playing and looping and rewinds the buffer; the sound stays loaded
  // and can be played again.
  s->Stop();
  EXPECT_EQ(FlagsOf(s), (Flags{true, false, false, false, false}));
  EXPECT_TRUE(s->buffer()->IsRewound());
  EXPECT_EQ(s->buffer()->GetStatus(), 0u);

  // A failed load leaves the sound without a buffer, not loaded.
  s->Play(0);
  // a.wav is playing when this load fails, and its buffer is gone afterwards. Append differs: when
  // it fails it keeps the buffer it had.
  EXPECT_FALSE(s->Load(File("float.wav").c_str()));
  EXPECT_EQ(s->buffer(), nullptr);
  EXPECT_FALSE(s->loaded());
  EXPECT_FALSE(s->IsPlaying());
  s->Play(0);
  EXPECT_FALSE(s->IsPlaying());
  s->Destroy();
}

// PCM headers that no buffer can take: the sound stays silent, nothing breaks.
TEST_F(SoundTest, UnusableFormatsStaySilent) {
  struct Case {
    std::string name;
    // The block align is given apart from channels and bits so that a header can contradict
    // itself: two channels of 16 bits take 4 bytes a frame, while one case claims 2.
    uint16_t channels, bits, align;
    uint32_t rate;
    std::vector<uint8_t> samples;
  };
  const std::vector<Case> cases = {
      {"no channels", 0, 16, 0, 22050, {0, 0}},
      {"twelve bits", 1, 12, 2, 22050, {0, 0}},
      {"block align that does not match", 2, 16, 2, 22050, {0, 0, 0, 0}},
      {"sample rate of zero", 1, 16, 2, 0, {0, 0}},
      {"less than one frame", 2, 16, 4, 22050, {0, 0}},
      {"nine channels", 9, 8, 9, 22050, std::vector<uint8_t>(9, 0)},
  };
  ASSERT_TRUE(InitSound().Ok());
  // One sound takes all the cases in turn, with odd.wav rewritten each time, so a refused load
  // must also leave it fit for the next.
  WaveSound* s = new WaveSound;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built field by field because FmtBody has no parameter for the block align.
    const std::vector<uint8_t> fmt =
        Bytes{}.U16(1).U16(c.channels).U32(c.rate).U32(c.rate * c.align).U16(c.align).U16(c.bits).b;
    krv_test::WriteBytes(File("odd.wav"), Riff(Bytes{}.Chunk("fmt ", fmt).Chunk("data", c.samples).b));
    EXPECT_FALSE(s->Load(File("odd.wav").c_str()));
    EXPECT_FALSE(s->loaded());
    s->Play(0);
    EXPECT_FALSE(s->IsPlaying());
  }
  s->Destroy();
}

TEST_F(SoundTest, AppendJoinsFilesOfOneFormat) {
  ASSERT_TRUE(InitSound().Ok());
  WaveSound* s = new WaveSound;
  EXPECT_FALSE(s->Append(File("b.wav").c_str()));  // not loaded
  ASSERT_TRUE(s->Load(File("a.wav").c_str()));
  // Started as a loop so that the flags checked after the append show that a successful Append
  // stops the sound and rewinds it.
  s->Play(1);
  ASSERT_TRUE(s->Append(File("b.wav").c_str()));
  // The 4 sample bytes of a.wav are followed by the 6 of b.wav; no header bytes come between them.
  EXPECT_EQ(s->buffer()->Samples(), (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));
  EXPECT_EQ(FlagsOf(s), (Flags{true, false, false, false, false}));
  EXPECT_TRUE(s->buffer()->IsRewound());

  const std::vector<uint8_t> before = s->buffer()->Samples();
  // Three files of another format and one that does not exist: each refusal must leave the samples
  // and the loaded flag untouched.
  for (const char* other : {"stereo.wav", "fast.wav", "float.wav", "missing.wav"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(s->Append(File(other).c_str()));
    ASSERT_NE(s->buffer(), nullptr);
    EXPECT_EQ(s->buffer()->Samples(), before);
    EXPECT_TRUE(s->loaded());
  }
  s->Destroy();
}

TEST_F(SoundTest, LoadPlayAndReleaseTheTwentyEffects) {
  char old_dir[4096];
  ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
  // LoadSounds is given no folder and finds the effects in the working directory, so the test
  // moves into its own folder and goes back at the end.
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  // Only two of the files are there; the others stay silent.
  krv_test::WriteBytes("click.wav", Wave(22050, 1, {1, 0}));
  krv_test::WriteBytes("explode1.wav", Wave(22050, 1, {1, 0}));

  ASSERT_TRUE(InitSound().Ok());
  LoadSounds();
  // An effect whose file is missing still gets its object, so the list holds all twenty although
  // two have data.
  EXPECT_EQ(ListNewestFirst().size(), 20u);
  EXPECT_EQ(GetNewestSound(), GetSoundEffect(kSoundFakeShot));
  for (int id = 0; id < kSoundCount; ++id) {
    SCOPED_TRACE(id);
    ASSERT_NE(GetSoundEffect(id), nullptr);
    EXPECT_EQ(GetSoundEffect(id)->loaded(), id == kSoundClick || id == kSoundExplode1);
  }

  PlaySoundEffect(kSoundClick);
  PlaySoundEffect(kSoundClick);  // cut off and started again
  PlaySoundEffect(kSoundExplode1);
  PlaySoundEffect(kSoundShot);   // missing file: recorded, silent
  PlaySoundEffect(20);           // no such effect
  // Starts are recorded by effect number in call order: click is 15 and counts twice, explode1 is
  // 4, shot is 0 even without a file, and the number 20 leaves no entry.
  EXPECT_EQ(headless::TakeStartedSounds(), (std::vector<int>{15, 15, 4, 0}));
  EXPECT_TRUE(headless::TakeStartedSounds().empty());
  EXPECT_TRUE(GetSoundEffect(kSoundClick)->IsPlaying());
  EXPECT_TRUE(GetSoundEffect(kSoundExplode1)->IsPlaying());
  EXPECT_FALSE(GetSoundEffect(kSoundShot)->IsPlaying());

  StopSoundEffect(kSoundClick);
  EXPECT_FALSE(GetSoundEffect(kSoundClick)->playing());
  EXPECT_TRUE(GetSoundEffect(kSoundExplode1)->playing());
  // Started again so that two effects are playing when -1, which stops them all, is passed.
  PlaySoundEffect(kSoundClick);
  StopSoundEffect(-1);
  EXPECT_FALSE(GetSoundEffect(kSoundClick)->playing());
  EXPECT_FALSE(GetSoundEffect(kSoundExplode1)->playing());

  // Music is opened first to show that ReleaseSounds closes it along with the effects.
  PlayMusic("stage1.ogg");
  ReleaseSounds();
  EXPECT_EQ(GetNewestSound(), nullptr);
  // The effect table is cleared too, so no pointer to a destroyed sound can be fetched from it.
  EXPECT_EQ(GetSoundEffect(kSoundClick), nullptr);
  EXPECT_EQ(GetOpenMusic(), "");
  headless::TakeMusicCommands();
  ShutdownSound();
  ASSERT_EQ(chdir(old_dir), 0);
}

TEST_F(SoundTest, ShutdownDestroysSoundsStillAlive) {
  ASSERT_TRUE(InitSound().Ok());
  // The pointers are dropped on purpose: ShutdownSound has to find both sounds without help from
  // the test.
  new WaveSound;
  new WaveSound;
  ShutdownSound();
  EXPECT_EQ(GetNewestSound(), nullptr);
  EXPECT_FALSE(IsSoundInitialised());
}

}  // namespace
}  // namespace platform

namespace {

// A stage script names its music; only plain file names of the working
// directory are opened.
TEST(MusicNames, OnlyPlainFileNamesAreOpened) {
  platform::UseBackend(platform::Backend::Headless);
  struct Case {
    const char* name;
    bool opened;
  };
  // A space inside a name is accepted, while a slash, a backslash, a tab, an empty name and the
  // two dot names are refused.
  const Case cases[] = {
      {"stage1.ogg", true}, {"boss 2.ogg", true},     {"", false},       {".", false},
      {"..", false},        {"../stage1.ogg", false}, {"/etc/passwd", false},
      {"a\\b.ogg", false},  {"a\tb.ogg", false},
  };
  for (const Case& c : cases) {
    platform::PlayMusic(c.name);
    // The check for empty matters for the case "": with nothing open, GetOpenMusic() equals that
    // name and would otherwise count as opened.
    EXPECT_EQ(!platform::GetOpenMusic().empty() && platform::GetOpenMusic() == c.name, c.opened) << c.name;
    EXPECT_EQ(platform::IsMusicFileName(c.name), c.opened) << c.name;
    platform::StopMusic();
  }
  platform::headless::TakeMusicCommands();
}

}  // namespace
