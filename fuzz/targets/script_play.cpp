// A stage script from the input, played for up to 3000 frames with the
// controls taken from the input too; the world's invariants are checked after
// every frame.
//
// Input: a settings byte (the stage in bits 0-1, invulnerability in bit 3, two
// controllers in bit 4, a slow start in bit 5), the lives option, two bytes of seed clock, two bytes of
// script length, the script, then steps of three bytes: frames to hold (1 to
// 64), row 0 (buttons in bits 0-4, left/right in bits 5-6), and row 0's
// up/down in bits 0-1 with row 1's controls in the rest.
#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/music_headless.h"
#include "platform/sound_headless.h"
#include "script/interpreter.h"
#include "script/loader.h"
#include "world/invariants.h"
#include "world/play.h"

namespace {

constexpr int kMostFrames = 3000;

// The input's script, whatever file name the play asks for; the table
// carries over from input to input as it does from play to play.
class ScriptFromInput final : public world::StageScript {
 public:
  void Load(world::World& w, const char*) override { script::LoadScriptBytes(w, table_, text); }
  void Step(world::World& w) override { (void)script::StepScript(w, table_); }
  std::string_view text;

 private:
  script::ScriptTable table_;
};

int32_t Axis(int bits) { return bits == 1 ? -1 : bits == 2 ? 1 : 0; }

void SetRow(platform::InputRow& row, int buttons, int x, int y) {
  row.previous = row.held;
  for (int b = 0; b < platform::kLogicalButtons; ++b) row.held[size_t(b)] = (buttons >> b) & 1;
  row.x = Axis(x);
  row.y = Axis(y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::UseBackend(platform::Backend::Headless);
    return true;
  }();
  (void)ready;
  krv_fuzz::Input in(data, size);
  const uint8_t settings = in.Byte();
  static_assert(world::kLastStage == 3, "the stage takes bits 0-1 of the settings byte");
  const int stage = settings & 3;  // 0 is the menu's backdrop
  const bool invulnerable = (settings & 0x08) != 0;
  const int8_t lives_byte = static_cast<int8_t>(in.Byte());
  // The option's range (0 to 7, 255) and a damaged file's -1.
  const int start_lives = lives_byte == -1 ? -1 : (lives_byte & 0x80) ? 255 : lives_byte & 7;
  const uint32_t clock = in.Word();
  static ScriptFromInput script;
  script.text = in.Text(in.Word());

  static world::World w;
  w = world::World{};
  world::SetTwoControllerMode(w, (settings & 0x10) != 0);
  world::StartPlay(w, stage, clock, start_lives, &script);
  if (settings & 0x20) world::SetSlowMotion(w, true);
  const world::InvariantContext context{.start_lives = start_lives};
  platform::Status kept = world::CheckWorldInvariants(w, context);
  krv_fuzz::Require(kept.Ok(), "after the start: " + kept.Why());

  platform::InputState feed;
  int frame = 0;
  while (frame < kMostFrames && !in.Empty()) {
    const int hold = in.Byte() % 64 + 1;
    const uint8_t row0 = in.Byte(), rest = in.Byte();
    for (int k = 0; k < hold && frame < kMostFrames; ++k, ++frame) {
      SetRow(feed.rows[0], row0 & 0x1f, (row0 >> 5) & 3, rest & 3);
      SetRow(feed.rows[1], (rest >> 2) & 0x1f, (rest >> 7) & 1 ? 2 : 0, (row0 >> 7) & 1 ? 1 : 0);
      const world::PlayRequest request = world::UpdatePlay(w, feed, &script);
      if (invulnerable && w.player.invuln < 1) w.player.invuln = 1;
      kept = world::CheckWorldInvariants(w, context);
      if (!kept.Ok()) krv_fuzz::Broken("frame " + std::to_string(frame) + ": " + kept.Why());
      if (request == world::PlayRequest::kLeave) {
        frame = kMostFrames;
        break;
      }
    }
  }
  (void)platform::headless::TakeStartedSounds();
  (void)platform::headless::TakeMusicCommands();
  return 0;
}
