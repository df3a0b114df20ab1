#include "world/dump.h"

#include <bit>
#include <cstdio>
#include <tuple>

namespace world {
namespace {

// FNV-1a, 64-bit, fed one field at a time.
struct Hasher {
  uint64_t h = 14695981039346656037ull;
  void Bytes(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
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

// Field lists of every record; the size checks catch most fields added to a
// record but not to its list here.
auto FieldsOf(const Bullet& b) { return std::tie(b.x, b.y, b.vx, b.vy, b.damage, b.radius, b.type, b.timer, b.target); }
static_assert(sizeof(Bullet) == 9 * 4);
auto FieldsOf(const Effect& e) { return std::tie(e.x, e.y, e.vx, e.vy, e.size, e.type, e.life, e.initial_life); }
static_assert(sizeof(Effect) == 8 * 4);
auto FieldsOf(const Enemy& e) {
  return std::tie(e.x, e.y, e.vx, e.vy, e.aim_angle, e.hp, e.radius, e.type, e.age, e.death_timer, e.frame,
                  e.frame_tick, e.dying, e.score);
}
static_assert(sizeof(Enemy) == 14 * 4);
auto FieldsOf(const SceneryObject& s) {
  return std::tie(s.x, s.y, s.z, s.vx, s.vy, s.vz, s.w, s.h, s.active, s.kind);
}
static_assert(sizeof(SceneryObject) == 10 * 4);
auto FieldsOf(const ScrollState& s) { return std::tie(s.x_target, s.x_step, s.z_target, s.z_step, s.ease_divider); }
static_assert(sizeof(ScrollState) == 5 * 4);
auto FieldsOf(const Player& p) {
  return std::tie(p.x, p.y, p.steer_x, p.steer_y, p.push_x, p.push_y, p.hit_radius, p.graze_radius, p.lives, p.score,
                  p.invuln, p.gauge, p.charge, p.charged, p.hit_count, p.chain_level, p.bank, p.shot_timer,
                  p.charged_shots, p.extend_index, p.gauge_full, p.charge_full, p.slow_release);
}
static_assert(sizeof(Player) == 88);  // a tripwire: a new field changes the size
auto FieldsOf(const Companion& c) {
  return std::tie(c.x, c.y, c.vx, c.vy, c.radius, c.cooldown, c.face, c.held, c.spin, c.chain, c.bounces, c.idle);
}
static_assert(sizeof(Companion) == 12 * 4);
auto FieldsOf(const PlayContext& p) {
  return std::tie(p.state, p.stage, p.end_timer, p.pause_hold, p.two_controllers);
}
static_assert(sizeof(PlayContext) == 5 * 4);
auto FieldsOf(const ScriptState& s) { return std::tie(s.cursor, s.line_wait, s.counter); }
static_assert(sizeof(ScriptState) == 3 * 4);
auto FieldsOf(const Boss1Work& b) {
  return std::tie(b.state, b.step, b.rest, b.last_attack, b.rage, b.cadence1, b.cadence4, b.spiral_angle,
                  b.spiral_turn, b.target_x, b.target_y, b.aim6, b.aim7);
}
static_assert(sizeof(Boss1Work) == 13 * 4);
auto FieldsOf(const Boss2Work& b) {
  return std::tie(b.state, b.step, b.rest, b.last_attack, b.phase, b.summon_timer, b.cadence1, b.cadence4,
                  b.parity, b.spiral_angle, b.target_x, b.target_y, b.aim2, b.aim6);
}
static_assert(sizeof(Boss2Work) == 14 * 4);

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

void Append(std::string& out, const char* fmt, auto... args) {
  char buf[256];
  const int n = std::snprintf(buf, sizeof buf, fmt, args...);
  if (n > 0) out.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

double D(float v) { return static_cast<double>(v); }

// Counts by type as {"type":count,...}, types in rising order.
template <typename T, size_t N>
void AppendCounts(std::string& out, const std::array<T, N>& table) {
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
  out += '{';
  bool first = true;
  for (int t = 1; t < 256; ++t) {
    if (counts[t] == 0) continue;
    Append(out, "%s\"%d\":%d", first ? "" : ",", t, counts[t]);
    first = false;
  }
  if (other > 0) Append(out, "%s\"other\":%d", first ? "" : ",", other);
  out += '}';
}

void AppendBullets(std::string& out, const World& w) {
  out += '[';
  bool first = true;
  for (int i = 0; i < kBulletSlots; ++i) {
    const Bullet& b = w.bullets[i];
    if (b.type == 0) continue;
    Append(out, "%s{\"i\":%d,\"type\":%d,\"x\":%.3f,\"y\":%.3f,\"vx\":%.3f,\"vy\":%.3f,\"damage\":%d,\"timer\":%d",
           first ? "" : ",", i, b.type, D(b.x), D(b.y), D(b.vx), D(b.vy), b.damage, b.timer);
    if (b.type == 2) Append(out, ",\"target\":%d", b.target);
    out += '}';
    first = false;
  }
  out += ']';
}

void AppendEffects(std::string& out, const World& w) {
  out += '[';
  bool first = true;
  for (int i = 0; i < kEffectSlots; ++i) {
    const Effect& e = w.effects[i];
    if (e.type == 0) continue;
    Append(out, "%s{\"i\":%d,\"type\":%d,\"x\":%.3f,\"y\":%.3f,\"size\":%d,\"life\":%d}", first ? "" : ",", i, e.type,
           D(e.x), D(e.y), e.size, e.life);
    first = false;
  }
  out += ']';
}

void AppendEnemies(std::string& out, const World& w) {
  out += '[';
  bool first = true;
  for (int i = 0; i < kEnemySlots; ++i) {
    const Enemy& e = w.enemies[i];
    if (e.type == 0) continue;
    Append(out, "%s{\"i\":%d,\"type\":%d,\"x\":%.3f,\"y\":%.3f,\"hp\":%d,\"age\":%d,\"dying\":%d}", first ? "" : ",",
           i, e.type, D(e.x), D(e.y), e.hp, e.age, e.dying);
    first = false;
  }
  out += ']';
}

}  // namespace

void AppendWorldJson(const World& w, std::string& out, bool brief) {
  const Player& p = w.player;
  const Companion& c = w.companion;
  Append(out, ",\"play_state\":%d,\"stage\":%d,\"end_timer\":%d", w.play.state, w.play.stage, w.play.end_timer);
  Append(out, ",\"slow_motion\":{\"on\":%s,\"divider\":%d}", w.slow.on ? "true" : "false", w.slow.divider);
  Append(out, ",\"freeze_flash\":{\"active\":%s,\"timer\":%d}", w.flash.active ? "true" : "false", w.flash.timer);
  Append(out,
         ",\"player\":{\"x\":%.3f,\"y\":%.3f,\"lives\":%d,\"score\":%d,\"gauge\":%.3f,\"charge\":%.3f,"
         "\"charged\":%s,\"invuln\":%d,\"chain_level\":%d,\"hits\":%d}",
         D(p.x), D(p.y), p.lives, p.score, D(p.gauge), D(p.charge), p.charged ? "true" : "false", p.invuln,
         p.chain_level, p.hit_count);
  Append(out,
         ",\"companion\":{\"x\":%.3f,\"y\":%.3f,\"vx\":%.3f,\"vy\":%.3f,\"held\":%s,\"bounces\":%d,\"chain\":%d}",
         D(c.x), D(c.y), D(c.vx), D(c.vy), c.held ? "true" : "false", c.bounces, c.chain);
  if (brief) {
    out += ",\"bullets\":";
    AppendCounts(out, w.bullets);
    out += ",\"effects\":";
    AppendCounts(out, w.effects);
    out += ",\"enemies\":";
    AppendCounts(out, w.enemies);
  } else {
    out += ",\"bullets\":";
    AppendBullets(out, w);
    out += ",\"effects\":";
    AppendEffects(out, w);
    out += ",\"enemies\":";
    AppendEnemies(out, w);
  }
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
  return h.h;
}

}  // namespace world
