#include "world/dump.h"

#include <bit>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json/json_writer.h"
#include "world/fields.h"
#include "world/fnv.h"

namespace world {
namespace {

// The world's hash, fed one field at a time.
struct Hasher : Fnv1a {
  void operator()(bool v) { Bytes(v ? 1 : 0, 1); }
  void operator()(uint8_t v) { Bytes(v, 1); }
  void operator()(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
  void operator()(uint32_t v) { Bytes(v, 4); }
  void operator()(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 equals +0, so it must hash the same
    Bytes(std::bit_cast<uint32_t>(v), 4);
  }
  template <typename... T>
  void Fields(const std::tuple<T...>& t) {
    std::apply([this](const auto&... f) { ((*this)(f), ...); }, t);
  }
};

void HashInput(Hasher& h, const platform::InputState& in) {
  for (const platform::InputRow& row : in.rows) {
    h(row.x);
    h(row.y);
    for (uint8_t b : row.held) h(b);
    for (uint8_t b : row.previous) h(b);
  }
}

template <typename T, size_t N>
void HashTable(Hasher& h, const std::array<T, N>& table) {
  for (const T& item : table) h.Fields(FieldsOf(item));
}

// The full dump's names of each record's fields, in the order of its field
// list above, named as the game's design tables name them.
template <typename T>
constexpr size_t kFieldCount = std::tuple_size_v<decltype(FieldsOf(std::declval<const T&>()))>;

constexpr const char* kBulletNames[] = {"x", "y", "vx", "vy", "damage", "radius", "type", "timer", "target"};
static_assert(std::size(kBulletNames) == kFieldCount<Bullet>);
constexpr const char* kEffectNames[] = {"x", "y", "vx", "vy", "size", "type", "life", "initial_life"};
static_assert(std::size(kEffectNames) == kFieldCount<Effect>);
constexpr const char* kEnemyNames[] = {"x",           "y",     "vx",         "vy",        "aim_angle",
                                       "hit_points",  "radius", "type",      "age",       "death_timer",
                                       "frame",       "frame_tick", "dying_flag", "score_value"};
static_assert(std::size(kEnemyNames) == kFieldCount<Enemy>);
constexpr const char* kSceneryNames[] = {"x", "y", "z", "vx", "vy", "vz", "w", "h", "active", "scenery_type"};
static_assert(std::size(kSceneryNames) == kFieldCount<SceneryObject>);
constexpr const char* kScrollNames[] = {"x_scroll_target", "x_scroll_step", "z_scroll_target", "z_scroll_step",
                                        "ease_divider"};
static_assert(std::size(kScrollNames) == kFieldCount<ScrollState>);
constexpr const char* kPlayerNames[] = {
    "x",          "y",          "steer_x",        "steer_y",       "push_x",
    "push_y",     "hit_radius", "graze_radius",   "lives",         "score",
    "invulnerability_timer",    "gauge",          "charge",        "charged",
    "hit_count",  "chain_level", "bank",          "shot_timer",    "charged_shot_counter",
    "extend_index", "gauge_full_flag", "charge_full_flag", "slow_motion_release_counter"};
static_assert(std::size(kPlayerNames) == kFieldCount<Player>);
constexpr const char* kCompanionNames[] = {"x",    "y",    "vx",    "vy",   "radius", "cooldown",
                                           "face", "held", "spin",  "chain_multiplier", "bounce_count",
                                           "idle_counter"};
static_assert(std::size(kCompanionNames) == kFieldCount<Companion>);
constexpr const char* kPlayNames[] = {"play_state", "stage_number", "end_timer", "pause_hold_counter",
                                      "pause_released_buttons", "two_controller_mode"};
static_assert(std::size(kPlayNames) == kFieldCount<PlayContext>);
constexpr const char* kScriptNames[] = {"cursor", "line_wait_counter", "script_counter"};
static_assert(std::size(kScriptNames) == kFieldCount<ScriptState>);
constexpr const char* kBoss1Names[] = {"state",     "step_counter", "rest_length", "last_attack", "rage_flag",
                                       "cadence_1", "cadence_4",    "spiral_start_angle", "turn_direction",
                                       "target_x",  "target_y",     "aim_angle_6", "aim_angle_7"};
static_assert(std::size(kBoss1Names) == kFieldCount<Boss1Work>);
constexpr const char* kBoss2Names[] = {"state",     "step_counter", "rest_length", "last_attack",   "phase",
                                       "summon_timer", "cadence_1", "cadence_4",   "parity",        "spiral_angle",
                                       "target_x",  "target_y",     "aim_angle_2", "aim_angle_6"};
static_assert(std::size(kBoss2Names) == kFieldCount<Boss2Work>);

void WriteField(json::Writer& j, float v) { j.Float(v); }
void WriteField(json::Writer& j, bool v) { j.Bool(v); }
void WriteField(json::Writer& j, int32_t v) { j.Int(v); }
void WriteField(json::Writer& j, uint8_t v) { j.Int(v); }

// One record as an object of all its fields.
template <typename T, size_t N>
void WriteRecord(json::Writer& j, const T& record, const char* const (&names)[N]) {
  static_assert(N == kFieldCount<T>);
  j.BeginObject();
  size_t i = 0;
  std::apply([&](const auto&... field) { ((j.Key(names[i++]), WriteField(j, field)), ...); }, FieldsOf(record));
  j.EndObject();
}

// Every slot of a table, free or not, in slot order.
template <typename T, size_t N, size_t M>
void WriteTable(json::Writer& j, const std::array<T, N>& table, const char* const (&names)[M]) {
  j.BeginArray();
  for (const T& item : table) WriteRecord(j, item, names);
  j.EndArray();
}

// Counts by type as {"type":count,...}, types in rising order.
template <typename T, size_t N>
void WriteCounts(json::Writer& j, const std::array<T, N>& table) {
  std::array<int, 256> counts{};
  int other = 0;
  for (const T& item : table) {
    if (item.type == 0) continue;
    if (item.type > 0 && item.type < 256) {
      counts[item.type] += 1;
    } else {
      other += 1;
    }
  }
  j.BeginObject();
  for (int t = 1; t < 256; ++t) {
    if (counts[t] != 0) j.Key(t).Int(counts[t]);
  }
  if (other > 0) j.Key("other").Int(other);
  j.EndObject();
}

void WriteBullets(json::Writer& j, const World& w) {
  j.BeginArray();
  for (int i = 0; i < kBulletSlots; ++i) {
    const Bullet& b = w.bullets[i];
    if (b.type == 0) continue;
    j.BeginObject().Key("i").Int(i).Key("type").Int(b.type);
    j.Key("x").Fixed(b.x).Key("y").Fixed(b.y).Key("vx").Fixed(b.vx).Key("vy").Fixed(b.vy);
    j.Key("damage").Int(b.damage).Key("timer").Int(b.timer);
    if (b.type == 2) j.Key("target").Int(b.target);
    j.EndObject();
  }
  j.EndArray();
}

void WriteEffects(json::Writer& j, const World& w) {
  j.BeginArray();
  for (int i = 0; i < kEffectSlots; ++i) {
    const Effect& e = w.effects[i];
    if (e.type == 0) continue;
    j.BeginObject().Key("i").Int(i).Key("type").Int(e.type).Key("x").Fixed(e.x).Key("y").Fixed(e.y);
    j.Key("size").Int(e.size).Key("life").Int(e.life).EndObject();
  }
  j.EndArray();
}

void WriteEnemies(json::Writer& j, const World& w) {
  j.BeginArray();
  for (int i = 0; i < kEnemySlots; ++i) {
    const Enemy& e = w.enemies[i];
    if (e.type == 0) continue;
    j.BeginObject().Key("i").Int(i).Key("type").Int(e.type).Key("x").Fixed(e.x).Key("y").Fixed(e.y);
    j.Key("vx").Fixed(e.vx).Key("vy").Fixed(e.vy).Key("hp").Int(e.hp).Key("age").Int(e.age).Key("dying").Int(e.dying);
    j.Key("score").Int(e.score).Key("frame").Int(e.frame).Key("frame_tick").Int(e.frame_tick);
    j.Key("death_timer").Int(e.death_timer).Key("aim_angle").Fixed(e.aim_angle, 4).EndObject();
  }
  j.EndArray();
}

// A field as the per-part hash takes it: four bytes of its value.
template <typename T>
uint32_t PartFieldBits(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? 1u : 0u;
  } else {
    return static_cast<uint32_t>(v);
  }
}

}  // namespace

void AppendWorldJson(const World& w, std::string& out, bool brief) {
  const Player& p = w.player;
  const Companion& c = w.companion;
  json::Writer j(out, json::Writer::kMembers);
  j.Key("play_state").Int(w.play.state).Key("stage").Int(w.play.stage).Key("end_timer").Int(w.play.end_timer);
  j.Key("slow_motion").BeginObject().Key("on").Bool(w.slow.on).Key("divider").Int(w.slow.divider).EndObject();
  j.Key("freeze_flash").BeginObject().Key("active").Bool(w.flash.active).Key("timer").Int(w.flash.timer).EndObject();
  j.Key("rng").Int(w.random_state);
  j.Key("script").BeginObject().Key("cursor").Int(w.script.cursor).Key("line_wait").Int(w.script.line_wait);
  j.Key("counter").Int(w.script.counter).EndObject();
  j.Key("player").BeginObject();
  j.Key("x").Fixed(p.x).Key("y").Fixed(p.y).Key("lives").Int(p.lives).Key("score").Int(p.score);
  j.Key("gauge").Fixed(p.gauge).Key("charge").Fixed(p.charge).Key("charged").Bool(p.charged);
  j.Key("invuln").Int(p.invuln).Key("chain_level").Int(p.chain_level).Key("hits").Int(p.hit_count);
  j.EndObject();
  j.Key("companion").BeginObject();
  j.Key("x").Fixed(c.x).Key("y").Fixed(c.y).Key("vx").Fixed(c.vx).Key("vy").Fixed(c.vy);
  j.Key("held").Bool(c.held).Key("bounces").Int(c.bounces).Key("chain").Int(c.chain);
  j.EndObject();
  if (brief) {
    WriteCounts(j.Key("bullets"), w.bullets);
    WriteCounts(j.Key("effects"), w.effects);
    WriteCounts(j.Key("enemies"), w.enemies);
  } else {
    WriteBullets(j.Key("bullets"), w);
    WriteEffects(j.Key("effects"), w);
    WriteEnemies(j.Key("enemies"), w);
  }
  // The bosses' state machines (their slots carry the rest).
  const Boss1Work& b1 = w.boss1;
  const Boss2Work& b2 = w.boss2;
  j.Key("boss1").BeginObject().Key("state").Int(b1.state).Key("step").Int(b1.step).Key("rest").Int(b1.rest);
  j.Key("last_attack").Int(b1.last_attack).Key("rage").Int(b1.rage).EndObject();
  j.Key("boss2").BeginObject().Key("state").Int(b2.state).Key("step").Int(b2.step).Key("rest").Int(b2.rest);
  j.Key("last_attack").Int(b2.last_attack).Key("phase").Int(b2.phase).Key("summon_timer").Int(b2.summon_timer);
  j.EndObject();
  // The scroll speed is the ground's velocity (slot 0); targets and steps ease it.
  const SceneryObject& ground = w.scenery[0];
  j.Key("scroll").BeginObject().Key("vx").Fixed(ground.vx).Key("vz").Fixed(ground.vz);
  j.Key("x_target").Fixed(w.scroll.x_target).Key("x_step").Fixed(w.scroll.x_step);
  j.Key("z_target").Fixed(w.scroll.z_target).Key("z_step").Fixed(w.scroll.z_step);
  j.Key("ease_divider").Int(w.scroll.ease_divider).EndObject();
}

void AppendWorldJsonFull(const World& w, std::string& out) {
  json::Writer j(out, json::Writer::kMembers);
  WriteRecord(j.Key("play"), w.play, kPlayNames);
  j.Key("slow_motion").BeginObject().Key("on").Bool(w.slow.on).Key("frame_divider").Int(w.slow.divider).EndObject();
  j.Key("freeze_flash").BeginObject().Key("active").Bool(w.flash.active).Key("timer").Int(w.flash.timer).EndObject();
  j.Key("random_state").Int(w.random_state);
  j.Key("graze_cadence_counter").Int(w.graze_cadence);
  WriteRecord(j.Key("player"), w.player, kPlayerNames);
  WriteRecord(j.Key("companion"), w.companion, kCompanionNames);
  WriteTable(j.Key("bullets"), w.bullets, kBulletNames);
  WriteTable(j.Key("effects"), w.effects, kEffectNames);
  WriteTable(j.Key("enemies"), w.enemies, kEnemyNames);
  WriteTable(j.Key("scenery"), w.scenery, kSceneryNames);
  WriteRecord(j.Key("scroll"), w.scroll, kScrollNames);
  WriteRecord(j.Key("script"), w.script, kScriptNames);
  WriteRecord(j.Key("boss1"), w.boss1, kBoss1Names);
  WriteRecord(j.Key("boss2"), w.boss2, kBoss2Names);
  j.Key("polled_input").BeginArray();
  for (const platform::InputRow& row : w.input.rows) {
    j.BeginObject().Key("x").Int(row.x).Key("y").Int(row.y).Key("held").BeginArray();
    for (uint8_t b : row.held) j.Int(b);
    j.EndArray().Key("previous").BeginArray();
    for (uint8_t b : row.previous) j.Int(b);
    j.EndArray().EndObject();
  }
  j.EndArray();
}

uint64_t HashWorld(const World& w) {
  Hasher h;
  h.Fields(FieldsOf(w.play));
  h(w.slow.on);
  h(w.slow.divider);
  h(w.flash.active);
  h(w.flash.timer);
  h(w.random_state);
  h(w.graze_cadence);
  h.Fields(FieldsOf(w.player));
  h.Fields(FieldsOf(w.companion));
  HashTable(h, w.bullets);
  HashTable(h, w.effects);
  HashTable(h, w.enemies);
  HashTable(h, w.scenery);
  h.Fields(FieldsOf(w.scroll));
  h.Fields(FieldsOf(w.script));
  h.Fields(FieldsOf(w.boss1));
  h.Fields(FieldsOf(w.boss2));
  HashInput(h, w.input);
  // w.slots is an index over the tables' type fields, empty between frames:
  // not state of its own.
  return h.h;
}

WorldPartHashes HashWorldParts(const World& w) {
  std::array<uint64_t, kWorldParts> h;
  h.fill(Fnv1a{}.h);
  ForEachWorldField(w, [&h](int part, const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    uint32_t v;
    if constexpr (std::is_same_v<T, float>) {
      v = std::bit_cast<uint32_t>(field == 0.0f ? 0.0f : field);  // -0 equals +0
    } else {
      v = PartFieldBits(field);
    }
    h[part] = (h[part] ^ v) * Fnv1a::kPrime;
  });
  WorldPartHashes out{};
  for (int i = 0; i < kWorldParts; ++i) {
    const uint64_t v = h[i];
    out[i] = static_cast<uint8_t>(v ^ (v >> 8) ^ (v >> 24) ^ (v >> 40) ^ (v >> 56));
  }
  return out;
}

}  // namespace world
