#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "platform/input.h"
#include "world/world.h"

// The field lists of the world's records and the list of the world's parts,
// in one place for everything that walks a world field by field: the hash,
// the per-part hashes and the full dump (world/dump.cpp) and the replays'
// start snapshot. A field added to a record and not to its list here trips
// the size check beside the list; its name goes beside it in FieldNames.
// FieldsOf works on a const record (references to read) and on a plain one
// (references to write).

namespace world {

template <typename T, typename R>
concept RecordOf = std::same_as<std::remove_const_t<T>, R>;

// The names of a record's fields, in the order of its field list, as the
// full dump writes them (named as the game's design tables name them).
template <typename R>
struct FieldNames;

template <RecordOf<Bullet> T>
auto FieldsOf(T& b) { return std::tie(b.x, b.y, b.vx, b.vy, b.damage, b.radius, b.type, b.timer, b.target); }
static_assert(sizeof(Bullet) == 9 * 4);
template <>
struct FieldNames<Bullet> {
  static constexpr const char* kList[] = {"x", "y", "vx", "vy", "damage", "radius", "type", "timer", "target"};
};
template <RecordOf<Effect> T>
auto FieldsOf(T& e) { return std::tie(e.x, e.y, e.vx, e.vy, e.size, e.type, e.life, e.initial_life); }
static_assert(sizeof(Effect) == 8 * 4);
template <>
struct FieldNames<Effect> {
  static constexpr const char* kList[] = {"x", "y", "vx", "vy", "size", "type", "life", "initial_life"};
};
template <RecordOf<Enemy> T>
auto FieldsOf(T& e) {
  return std::tie(e.x, e.y, e.vx, e.vy, e.aim_angle, e.hp, e.radius, e.type, e.age, e.death_timer, e.frame,
                  e.frame_tick, e.dying, e.score);
}
static_assert(sizeof(Enemy) == 14 * 4);
template <>
struct FieldNames<Enemy> {
  static constexpr const char* kList[] = {"x",         "y",          "vx",   "vy",         "aim_angle",  "hit_points", "radius",
                                            "type",      "age",        "death_timer", "frame",     "frame_tick", "dying_flag",
                                            "score_value"};
};
template <RecordOf<SceneryObject> T>
auto FieldsOf(T& s) {
  return std::tie(s.x, s.y, s.z, s.vx, s.vy, s.vz, s.w, s.h, s.active, s.kind);
}
static_assert(sizeof(SceneryObject) == 10 * 4);
template <>
struct FieldNames<SceneryObject> {
  static constexpr const char* kList[] = {"x", "y", "z", "vx", "vy", "vz", "w", "h", "active", "scenery_type"};
};
template <RecordOf<ScrollState> T>
auto FieldsOf(T& s) { return std::tie(s.x_target, s.x_step, s.z_target, s.z_step, s.ease_divider); }
static_assert(sizeof(ScrollState) == 5 * 4);
template <>
struct FieldNames<ScrollState> {
  static constexpr const char* kList[] = {"x_scroll_target", "x_scroll_step", "z_scroll_target", "z_scroll_step", "ease_divider"};
};
template <RecordOf<Player> T>
auto FieldsOf(T& p) {
  return std::tie(p.x, p.y, p.steer_x, p.steer_y, p.push_x, p.push_y, p.hit_radius, p.graze_radius, p.lives, p.score,
                  p.invuln, p.gauge, p.charge, p.charged, p.hit_count, p.chain_level, p.bank, p.shot_timer,
                  p.charged_shots, p.extend_index, p.gauge_full, p.charge_full, p.slow_release);
}
static_assert(sizeof(Player) == 88);  // a tripwire: a new field changes the size
template <>
struct FieldNames<Player> {
  static constexpr const char* kList[] = {"x",
                                            "y",
                                            "steer_x",
                                            "steer_y",
                                            "push_x",
                                            "push_y",
                                            "hit_radius",
                                            "graze_radius",
                                            "lives",
                                            "score",
                                            "invulnerability_timer",
                                            "gauge",
                                            "charge",
                                            "charged",
                                            "hit_count",
                                            "chain_level",
                                            "bank",
                                            "shot_timer",
                                            "charged_shot_counter",
                                            "extend_index",
                                            "gauge_full_flag",
                                            "charge_full_flag",
                                            "slow_motion_release_counter"};
};
template <RecordOf<Companion> T>
auto FieldsOf(T& c) {
  return std::tie(c.x, c.y, c.vx, c.vy, c.radius, c.cooldown, c.face, c.held, c.spin, c.chain, c.bounces, c.idle);
}
static_assert(sizeof(Companion) == 12 * 4);
template <>
struct FieldNames<Companion> {
  static constexpr const char* kList[] = {"x",    "y",    "vx",   "vy",    "radius",           "cooldown",
                                            "face", "held", "spin", "chain_multiplier", "bounce_count", "idle_counter"};
};
template <RecordOf<PlayContext> T>
auto FieldsOf(T& p) {
  return std::tie(p.state, p.stage, p.end_timer, p.pause_hold, p.pause_released, p.two_controllers);
}
static_assert(sizeof(PlayContext) == 6 * 4);
template <>
struct FieldNames<PlayContext> {
  static constexpr const char* kList[] = {"play_state",         "stage_number",           "end_timer",
                                            "pause_hold_counter", "pause_released_buttons", "two_controller_mode"};
};
template <RecordOf<ScriptState> T>
auto FieldsOf(T& s) { return std::tie(s.cursor, s.line_wait, s.counter); }
static_assert(sizeof(ScriptState) == 3 * 4);
template <>
struct FieldNames<ScriptState> {
  static constexpr const char* kList[] = {"cursor", "line_wait_counter", "script_counter"};
};
template <RecordOf<Boss1Work> T>
auto FieldsOf(T& b) {
  return std::tie(b.state, b.step, b.rest, b.last_attack, b.rage, b.cadence1, b.cadence4, b.spiral_angle,
                  b.spiral_turn, b.target_x, b.target_y, b.aim6, b.aim7);
}
static_assert(sizeof(Boss1Work) == 13 * 4);
template <>
struct FieldNames<Boss1Work> {
  static constexpr const char* kList[] = {"state",     "step_counter", "rest_length",        "last_attack",    "rage_flag",
                                            "cadence_1", "cadence_4",    "spiral_start_angle", "turn_direction", "target_x",
                                            "target_y",  "aim_angle_6",  "aim_angle_7"};
};
template <RecordOf<Boss2Work> T>
auto FieldsOf(T& b) {
  return std::tie(b.state, b.step, b.rest, b.last_attack, b.phase, b.summon_timer, b.cadence1, b.cadence4,
                  b.parity, b.spiral_angle, b.target_x, b.target_y, b.aim2, b.aim6);
}
static_assert(sizeof(Boss2Work) == 14 * 4);
template <>
struct FieldNames<Boss2Work> {
  static constexpr const char* kList[] = {"state",        "step_counter", "rest_length", "last_attack", "phase",
                                            "summon_timer", "cadence_1",    "cadence_4",   "parity",      "spiral_angle",
                                            "target_x",     "target_y",     "aim_angle_2", "aim_angle_6"};
};

template <RecordOf<SlowMotion> T>
auto FieldsOf(T& s) { return std::tie(s.on, s.divider); }
static_assert(sizeof(SlowMotion) == 2 * 4);
template <>
struct FieldNames<SlowMotion> {
  static constexpr const char* kList[] = {"on", "frame_divider"};
};
template <RecordOf<FreezeFlash> T>
auto FieldsOf(T& f) { return std::tie(f.active, f.timer); }
static_assert(sizeof(FreezeFlash) == 2 * 4);
template <>
struct FieldNames<FreezeFlash> {
  static constexpr const char* kList[] = {"active", "timer"};
};
// A row of polled input: the two arrays are fields of kLogicalButtons
// elements each.
template <RecordOf<platform::InputRow> T>
auto FieldsOf(T& r) { return std::tie(r.x, r.y, r.held, r.previous); }
static_assert(sizeof(platform::InputRow) == 2 * 4 + 2 * platform::kLogicalButtons + 2);
template <>
struct FieldNames<platform::InputRow> {
  static constexpr const char* kList[] = {"x", "y", "held", "previous"};
};

// The world's top-level parts, in the order of the walk below (and of the
// full dump, the hash and a replay's start world). A part is one value, one
// record, or a table of records: every slot of it is walked, free or not.
enum class PartKind { kValue, kRecord, kTable };
struct WorldPart {
  const char* name;  // as the full dump names it
  PartKind kind;
  int slots;         // a table's; 1 for a value or a record
};

enum WorldPartIndex : int {
  kPlayPart,
  kSlowMotionPart,
  kFreezeFlashPart,
  kRandomStatePart,
  kGrazeCadencePart,
  kPlayerPart,
  kCompanionPart,
  kBulletsPart,
  kEffectsPart,
  kEnemiesPart,
  kSceneryPart,
  kScrollPart,
  kScriptPart,
  kBoss1Part,
  kBoss2Part,
  kPolledInputPart,
  kWorldParts,  // how many there are
};

constexpr WorldPart kWorldPartTable[kWorldParts] = {
    {"play", PartKind::kRecord, 1},
    {"slow_motion", PartKind::kRecord, 1},
    {"freeze_flash", PartKind::kRecord, 1},
    {"random_state", PartKind::kValue, 1},
    {"graze_cadence_counter", PartKind::kValue, 1},
    {"player", PartKind::kRecord, 1},
    {"companion", PartKind::kRecord, 1},
    {"bullets", PartKind::kTable, kBulletSlots},
    {"effects", PartKind::kTable, kEffectSlots},
    {"enemies", PartKind::kTable, kEnemySlots},
    {"scenery", PartKind::kTable, kScenerySlots},
    {"scroll", PartKind::kRecord, 1},
    {"script", PartKind::kRecord, 1},
    {"boss1", PartKind::kRecord, 1},
    {"boss2", PartKind::kRecord, 1},
    {"polled_input", PartKind::kTable, static_cast<int>(std::tuple_size_v<decltype(platform::InputState::rows)>)},
};

// Where a field of the walk sits.
struct FieldAt {
  int part = 0;               // index into kWorldPartTable
  int slot = 0;               // the slot of a table; 0 in any other part
  const char* name = nullptr;  // the field's name in its record; a value part's own name
  int element = -1;           // in a field that is an array: the element's index; -1 in any other
  int elements = 0;           // and the array's length
};

namespace fields_detail {

template <typename T>
struct IsArray : std::false_type {};
template <typename T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <typename F>
struct Walk {
  F& f;

  template <typename T>
  void Field(FieldAt at, T& field) {
    if constexpr (IsArray<std::remove_const_t<T>>::value) {
      at.elements = static_cast<int>(field.size());
      for (at.element = 0; at.element < at.elements; ++at.element) f(at, field[at.element]);
    } else {
      f(at, field);
    }
  }
  template <int Part, typename R>
  void Record(R& r, int slot = 0) {
    using Names = FieldNames<std::remove_const_t<R>>;
    static_assert(std::size(Names::kList) == std::tuple_size_v<decltype(FieldsOf(r))>);
    int i = 0;
    std::apply([&](auto&... field) { (Field(FieldAt{Part, slot, Names::kList[i++]}, field), ...); }, FieldsOf(r));
  }
  template <int Part, typename V>
  void Value(V& v) {
    static_assert(kWorldPartTable[Part].kind == PartKind::kValue);
    f(FieldAt{Part, 0, kWorldPartTable[Part].name}, v);
  }
  template <int Part, typename R>
  void One(R& r) {
    static_assert(kWorldPartTable[Part].kind == PartKind::kRecord);
    Record<Part>(r);
  }
  template <int Part, typename Table>
  void Slots(Table& t) {
    static_assert(kWorldPartTable[Part].kind == PartKind::kTable);
    static_assert(std::tuple_size_v<std::remove_const_t<Table>> == size_t(kWorldPartTable[Part].slots));
    for (int slot = 0; slot < kWorldPartTable[Part].slots; ++slot) Record<Part>(t[slot], slot);
  }
};

// How many members an aggregate has: the most initializers that convert to
// anything it takes.
struct AnyValue {
  template <typename T>
  operator T() const;
};
template <typename T, typename... Values>
constexpr int MemberCount() {
  if constexpr (requires { T{Values{}..., AnyValue{}}; }) {
    return MemberCount<T, Values..., AnyValue>();
  } else {
    return static_cast<int>(sizeof...(Values));
  }
}

}  // namespace fields_detail

// Every field of the world, part by part in kWorldPartTable's order:
// f(const FieldAt&, field), with field a reference to read (a const world)
// or to write. An array field is visited element by element.
template <typename W, typename F>
  requires RecordOf<W, World>
void ForEachWorldField(W& w, F&& f) {
  fields_detail::Walk<F> walk{f};
  walk.template One<kPlayPart>(w.play);
  walk.template One<kSlowMotionPart>(w.slow);
  walk.template One<kFreezeFlashPart>(w.flash);
  walk.template Value<kRandomStatePart>(w.random_state);
  walk.template Value<kGrazeCadencePart>(w.graze_cadence);
  walk.template One<kPlayerPart>(w.player);
  walk.template One<kCompanionPart>(w.companion);
  walk.template Slots<kBulletsPart>(w.bullets);
  walk.template Slots<kEffectsPart>(w.effects);
  walk.template Slots<kEnemiesPart>(w.enemies);
  walk.template Slots<kSceneryPart>(w.scenery);
  walk.template One<kScrollPart>(w.scroll);
  walk.template One<kScriptPart>(w.script);
  walk.template One<kBoss1Part>(w.boss1);
  walk.template One<kBoss2Part>(w.boss2);
  walk.template Slots<kPolledInputPart>(w.input.rows);
  // w.slots is an index over the tables' type fields, empty between frames:
  // not state of its own.
}
// A tripwire: a member added to the world and not to the walk changes the
// count (the parts and the slot index).
static_assert(fields_detail::MemberCount<World>() == kWorldParts + 1);

}  // namespace world
