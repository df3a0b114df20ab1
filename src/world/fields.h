#pragma once
#include <concepts>
#include <tuple>
#include <type_traits>

#include "platform/input.h"
#include "world/world.h"

// The field lists of the world's records, in one place for everything that
// walks a world field by field: the hash and the dumps (world/dump.cpp) and
// the replays' start snapshot. A field added to a record and not to its list
// here trips the size check beside the list. FieldsOf works on a const record
// (references to read) and on a plain one (references to write).

namespace world {

template <typename T, typename R>
concept RecordOf = std::same_as<std::remove_const_t<T>, R>;

template <RecordOf<Bullet> T>
auto FieldsOf(T& b) { return std::tie(b.x, b.y, b.vx, b.vy, b.damage, b.radius, b.type, b.timer, b.target); }
static_assert(sizeof(Bullet) == 9 * 4);
template <RecordOf<Effect> T>
auto FieldsOf(T& e) { return std::tie(e.x, e.y, e.vx, e.vy, e.size, e.type, e.life, e.initial_life); }
static_assert(sizeof(Effect) == 8 * 4);
template <RecordOf<Enemy> T>
auto FieldsOf(T& e) {
  return std::tie(e.x, e.y, e.vx, e.vy, e.aim_angle, e.hp, e.radius, e.type, e.age, e.death_timer, e.frame,
                  e.frame_tick, e.dying, e.score);
}
static_assert(sizeof(Enemy) == 14 * 4);
template <RecordOf<SceneryObject> T>
auto FieldsOf(T& s) {
  return std::tie(s.x, s.y, s.z, s.vx, s.vy, s.vz, s.w, s.h, s.active, s.kind);
}
static_assert(sizeof(SceneryObject) == 10 * 4);
template <RecordOf<ScrollState> T>
auto FieldsOf(T& s) { return std::tie(s.x_target, s.x_step, s.z_target, s.z_step, s.ease_divider); }
static_assert(sizeof(ScrollState) == 5 * 4);
template <RecordOf<Player> T>
auto FieldsOf(T& p) {
  return std::tie(p.x, p.y, p.steer_x, p.steer_y, p.push_x, p.push_y, p.hit_radius, p.graze_radius, p.lives, p.score,
                  p.invuln, p.gauge, p.charge, p.charged, p.hit_count, p.chain_level, p.bank, p.shot_timer,
                  p.charged_shots, p.extend_index, p.gauge_full, p.charge_full, p.slow_release);
}
static_assert(sizeof(Player) == 88);  // a tripwire: a new field changes the size
template <RecordOf<Companion> T>
auto FieldsOf(T& c) {
  return std::tie(c.x, c.y, c.vx, c.vy, c.radius, c.cooldown, c.face, c.held, c.spin, c.chain, c.bounces, c.idle);
}
static_assert(sizeof(Companion) == 12 * 4);
template <RecordOf<PlayContext> T>
auto FieldsOf(T& p) {
  return std::tie(p.state, p.stage, p.end_timer, p.pause_hold, p.pause_released, p.two_controllers);
}
static_assert(sizeof(PlayContext) == 6 * 4);
template <RecordOf<ScriptState> T>
auto FieldsOf(T& s) { return std::tie(s.cursor, s.line_wait, s.counter); }
static_assert(sizeof(ScriptState) == 3 * 4);
template <RecordOf<Boss1Work> T>
auto FieldsOf(T& b) {
  return std::tie(b.state, b.step, b.rest, b.last_attack, b.rage, b.cadence1, b.cadence4, b.spiral_angle,
                  b.spiral_turn, b.target_x, b.target_y, b.aim6, b.aim7);
}
static_assert(sizeof(Boss1Work) == 13 * 4);
template <RecordOf<Boss2Work> T>
auto FieldsOf(T& b) {
  return std::tie(b.state, b.step, b.rest, b.last_attack, b.phase, b.summon_timer, b.cadence1, b.cadence4,
                  b.parity, b.spiral_angle, b.target_x, b.target_y, b.aim2, b.aim6);
}
static_assert(sizeof(Boss2Work) == 14 * 4);

// The world's top-level parts in the order of the full dump, each visited
// field by field: f(part, field) with part an index into kWorldPartNames.
// Tables are visited slot by slot, every slot, free or not.
constexpr int kWorldParts = 16;
constexpr const char* kWorldPartNames[kWorldParts] = {
    "play",    "slow_motion", "freeze_flash", "random_state", "graze_cadence_counter", "player",
    "companion", "bullets",   "effects",      "enemies",      "scenery",               "scroll",
    "script",  "boss1",       "boss2",        "polled_input"};

template <typename W, typename F>
  requires RecordOf<W, World>
void ForEachWorldField(W& w, F&& f) {
  auto record = [&f](int part, auto& r) { std::apply([&](auto&... field) { (f(part, field), ...); }, FieldsOf(r)); };
  auto table = [&record](int part, auto& t) {
    for (auto& item : t) record(part, item);
  };
  record(0, w.play);
  f(1, w.slow.on);
  f(1, w.slow.divider);
  f(2, w.flash.active);
  f(2, w.flash.timer);
  f(3, w.random_state);
  f(4, w.graze_cadence);
  record(5, w.player);
  record(6, w.companion);
  table(7, w.bullets);
  table(8, w.effects);
  table(9, w.enemies);
  table(10, w.scenery);
  record(11, w.scroll);
  record(12, w.script);
  record(13, w.boss1);
  record(14, w.boss2);
  for (auto& row : w.input.rows) {
    f(15, row.x);
    f(15, row.y);
    for (auto& b : row.held) f(15, b);
    for (auto& b : row.previous) f(15, b);
  }
}
static_assert(sizeof(SlowMotion) == 2 * 4 && sizeof(FreezeFlash) == 2 * 4);
static_assert(sizeof(platform::InputState) == 2 * (2 * 4 + 2 * platform::kLogicalButtons + 2));

}  // namespace world
