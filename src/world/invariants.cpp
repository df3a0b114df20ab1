#include "world/invariants.h"

#include <cmath>
#include <cstdio>

#include "world/bullets.h"
#include "world/effects.h"
#include "world/enemy_types.h"
#include "world/play.h"
#include "world/player.h"

namespace world {
namespace {

// The lowest the shot charge can go. A charged attack starts at 128 and
// lasts 65 processed frames; each processed frame drains 2 (0.4 in slow
// motion), and each frame skipped in slow motion drains 0.4, so the frames up
// to one processed frame drain at most 2 + 4 * 0.4 = 3.6. Once the attack is
// over, a held button lets nothing drain below 0.
constexpr float kChargeFloor = 128.0f - 66.0f * 3.6f;
// The gauge is only drained while slow motion is on, which needs it above 0
// and ends once it is at most 0: one drain of 0.4 below 0 at most.
constexpr float kGaugeFloor = -0.4f;

class Checker {
 public:
  bool Fails() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  void Finite(const char* table, int slot, const char* field, float v) {
    if (Fails() || std::isfinite(v)) return;
    Say(table, slot, field, std::to_string(v));
  }
  void Range(const char* table, int slot, const char* field, int64_t v, int64_t low, int64_t high) {
    if (Fails() || (v >= low && v <= high)) return;
    Say(table, slot, field, std::to_string(v) + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
  }
  void FloatRange(const char* table, int slot, const char* field, float v, float low, float high) {
    if (Fails() || (v >= low && v <= high)) return;
    char text[96];
    std::snprintf(text, sizeof text, "%.9g (%.9g to %.9g)", double(v), double(low), double(high));
    Say(table, slot, field, text);
  }
  void That(bool holds, const char* table, int slot, const char* field, const std::string& what) {
    if (Fails() || holds) return;
    Say(table, slot, field, what);
  }

 private:
  void Say(const char* table, int slot, const char* field, const std::string& value) {
    problem_ = table;
    if (slot >= 0) problem_ += "[" + std::to_string(slot) + "]";
    problem_ += std::string(".") + field + " = " + value;
  }
  std::string problem_;
};

bool IsBulletKind(int32_t type) {
  if (type == 0) return true;
  return type > 0 && type < kBulletTypeCount && FactsOfBullet(type).type == type;
}

bool IsEnemyKind(int32_t type) { return (type >= 0 && type <= 9) || (type >= 20 && type <= 23); }

bool IsSceneryKind(int32_t kind) {
  return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 6 || kind == 7;
}

void CheckTables(const World& w, Checker& c) {
  for (int i = 0; i < kBulletSlots; ++i) {
    const Bullet& b = w.bullets[size_t(i)];
    c.Finite("bullets", i, "x", b.x);
    c.Finite("bullets", i, "y", b.y);
    c.Finite("bullets", i, "vx", b.vx);
    c.Finite("bullets", i, "vy", b.vy);
    c.That(IsBulletKind(b.type), "bullets", i, "type", std::to_string(b.type));
    if (b.type == 2) c.That(b.target == -1 || b.target == -10 || (b.target >= 0 && b.target < kEnemySlots),
                            "bullets", i, "target", std::to_string(b.target));
  }
  for (int i = 0; i < kEffectSlots; ++i) {
    const Effect& e = w.effects[size_t(i)];
    c.Finite("effects", i, "x", e.x);
    c.Finite("effects", i, "y", e.y);
    c.Finite("effects", i, "vx", e.vx);
    c.Finite("effects", i, "vy", e.vy);
    c.Range("effects", i, "type", e.type, 0, kEffectTypeCount - 1);
  }
  for (int i = 0; i < kEnemySlots; ++i) {
    const Enemy& e = w.enemies[size_t(i)];
    c.Finite("enemies", i, "x", e.x);
    c.Finite("enemies", i, "y", e.y);
    c.Finite("enemies", i, "vx", e.vx);
    c.Finite("enemies", i, "vy", e.vy);
    c.Finite("enemies", i, "aim_angle", e.aim_angle);
    c.That(IsEnemyKind(e.type), "enemies", i, "type", std::to_string(e.type));
  }
  for (int i = 0; i < kScenerySlots; ++i) {
    const SceneryObject& s = w.scenery[size_t(i)];
    for (const auto& [name, v] : {std::pair{"x", s.x}, {"y", s.y}, {"z", s.z}, {"vx", s.vx}, {"vy", s.vy},
                                  {"vz", s.vz}, {"w", s.w}, {"h", s.h}})
      c.Finite("scenery", i, name, v);
    c.Range("scenery", i, "active", s.active, 0, 2);
    if (s.active != 0) c.That(IsSceneryKind(s.kind), "scenery", i, "kind", std::to_string(s.kind));
  }
}

void CheckPlayer(const World& w, const InvariantContext& context, Checker& c) {
  const Player& p = w.player;
  for (const auto& [name, v] : {std::pair{"x", p.x}, {"y", p.y}, {"steer_x", p.steer_x}, {"steer_y", p.steer_y},
                                {"push_x", p.push_x}, {"push_y", p.push_y}, {"gauge", p.gauge},
                                {"charge", p.charge}, {"bank", p.bank}})
    c.Finite("player", -1, name, v);
  c.Range("player", -1, "score", p.score, 0, INT32_MAX);
  c.FloatRange("player", -1, "gauge", p.gauge, kGaugeFloor, 128.0f);
  c.FloatRange("player", -1, "charge", p.charge, kChargeFloor, 128.0f);
  c.Range("player", -1, "invuln", p.invuln, 0, 180);
  c.Range("player", -1, "extend_index", p.extend_index, 0, int64_t(kExtendScores.size()));
  c.Range("player", -1, "chain_level", p.chain_level, 0, 9);
  c.Range("player", -1, "shot_timer", p.shot_timer, 0, 30);
  c.Range("player", -1, "charged_shots", p.charged_shots, 0, 65);
  c.Range("player", -1, "hit_count", p.hit_count, 0, INT32_MAX);
  // Lives: the start lives plus one per extend at most; each death takes
  // one, and a death with none in reserve leaves -1 and ends the play. A
  // damaged option file can start a play below 0, where deaths go on down.
  if (context.start_lives != InvariantContext::kUnknownLives && w.play.state != kBackdrop) {
    const int64_t most = int64_t(context.start_lives) + p.extend_index;
    const int64_t least = context.start_lives >= 0 ? -1 : INT32_MIN;
    c.Range("player", -1, "lives", p.lives, least, most);
  }

  const Companion& m = w.companion;
  for (const auto& [name, v] : {std::pair{"x", m.x}, {"y", m.y}, {"vx", m.vx}, {"vy", m.vy}, {"spin", m.spin}})
    c.Finite("companion", -1, name, v);
  c.Range("companion", -1, "chain", m.chain, 1, 8);
  c.Range("companion", -1, "face", m.face, 0, 3);
  c.Range("companion", -1, "cooldown", m.cooldown, 0, 15);
  c.Range("companion", -1, "bounces", m.bounces, 0, 4);
  c.Range("companion", -1, "idle", m.idle, 0, 301);
}

void CheckPlay(const World& w, Checker& c) {
  c.Range("play", -1, "state", w.play.state, kPlaying, kPaused);
  c.Range("play", -1, "stage", w.play.stage, 0, kLastStage);
  // Game over and stage clear leave on the 601st frame at the latest.
  c.Range("play", -1, "end_timer", w.play.end_timer, 0, 601);
  // The pause's long hold leaves on the 61st held frame.
  c.Range("play", -1, "pause_hold", w.play.pause_hold, 0, 61);
  c.Range("slow", -1, "divider", w.slow.divider, 0, 4);
  // The flash halts 61 updates; the 62nd clears it, and a play's start
  // clears only the flag.
  c.Range("flash", -1, "timer", w.flash.timer, 0, 61);
  c.Range("world", -1, "graze_cadence", w.graze_cadence, 0, 4);
  c.Range("script", -1, "cursor", w.script.cursor, 0, 511);
  c.Range("script", -1, "counter", w.script.counter, 0, 65000);
  c.Range("script", -1, "line_wait", w.script.line_wait, 0, INT32_MAX);

  for (const auto& [name, v] : {std::pair{"x_target", w.scroll.x_target}, {"x_step", w.scroll.x_step},
                                {"z_target", w.scroll.z_target}, {"z_step", w.scroll.z_step}})
    c.Finite("scroll", -1, name, v);
  for (const auto& [name, v] : {std::pair{"spiral_angle", w.boss1.spiral_angle}, {"spiral_turn", w.boss1.spiral_turn},
                                {"target_x", w.boss1.target_x}, {"target_y", w.boss1.target_y},
                                {"aim6", w.boss1.aim6}, {"aim7", w.boss1.aim7}})
    c.Finite("boss1", -1, name, v);
  for (const auto& [name, v] : {std::pair{"spiral_angle", w.boss2.spiral_angle}, {"target_x", w.boss2.target_x},
                                {"target_y", w.boss2.target_y}, {"aim2", w.boss2.aim2}, {"aim6", w.boss2.aim6}})
    c.Finite("boss2", -1, name, v);
  c.Range("boss1", -1, "state", w.boss1.state, -1, 9);
  c.Range("boss2", -1, "state", w.boss2.state, -1, 9);
  c.Range("boss2", -1, "phase", w.boss2.phase, 0, 2);
  // Outside a frame the free-slot index is off and empty.
  c.That(w.slots == SlotIndex{}, "slots", -1, "live", "an index left open after the frame");
}

}  // namespace

platform::Status CheckWorldInvariants(const World& w, const InvariantContext& context) {
  Checker c;
  CheckPlay(w, c);
  CheckPlayer(w, context, c);
  CheckTables(w, c);
  return c.Fails() ? platform::Status::Fail(c.Problem()) : platform::Status{};
}

TableCounts CountLiveSlots(const World& w) {
  TableCounts n;
  for (const Bullet& b : w.bullets) n.bullets += b.type != 0;
  for (const Effect& e : w.effects) n.effects += e.type != 0;
  for (const Enemy& e : w.enemies) n.enemies += e.type != 0;
  for (const SceneryObject& s : w.scenery) n.scenery += s.active != 0;
  return n;
}

}  // namespace world
