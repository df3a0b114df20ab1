/*
 * Turns the world into JSON text and into hashes, reading it without changing it. The full dump,
 * the whole-world hash and the per-part hashes are all visitors of ForEachWorldField, so they see
 * the same fields in the same order. The shorter dump picks its fields by hand instead, so a new
 * field has to be added there separately. JSON goes through a json::Writer that appends to the
 * caller's string.
 */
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
  // The overloads fix how many bytes each field type feeds in, so changing a field's type can
  // change the hash even when its value stays the same.
  void operator()(bool v) { Bytes(v ? 1 : 0, 1); }
  void operator()(uint8_t v) { Bytes(v, 1); }
  void operator()(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
  void operator()(uint32_t v) { Bytes(v, 4); }
  void operator()(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 equals +0, so it must hash the same
    Bytes(std::bit_cast<uint32_t>(v), 4);
  }
  // The walk's entry point: it drops the name, part and slot, so only the values and their order
  // count. Renaming a field keeps the hash, reordering fields does not.
  void operator()(const FieldAt&, auto v) { (*this)(v); }
};

// One exact overload per field type, so that a bool is written as a bool and a float is not
// narrowed to an integer.
void WriteField(json::Writer& j, float v) { j.Float(v); }
void WriteField(json::Writer& j, bool v) { j.Bool(v); }
void WriteField(json::Writer& j, int32_t v) { j.Int(v); }
void WriteField(json::Writer& j, uint8_t v) { j.Int(v); }
void WriteField(json::Writer& j, uint32_t v) { j.Int(v); }

// The full dump, fed one field at a time in the walk's order: a value part
// as its value, a record as an object of its fields, a table as an array of
// one such object per slot, an array field as an array.
class FullDump {
 public:
  explicit FullDump(json::Writer& j) : j_(j) {}
  // The walk gives no signal at its end, so the last part's brackets are closed here.
  ~FullDump() { EndPart(); }

  // Brackets are opened and closed by comparing each field's place with the one before, so the
  // fields of a part, and of a slot within it, must arrive together. An array field of 3 elements
  // writes its key and opening bracket at element 0, only a value at element 1, and closes after
  // element 2, where 2 + 1 == 3. A negative element marks a field that is no array.
  void operator()(const FieldAt& at, auto v) {
    if (at.part != part_) {
      EndPart();
      BeginPart(at.part);
    }
    const PartKind kind = kWorldPartTable[part_].kind;
    if (kind == PartKind::kTable && at.slot != slot_) {
      if (slot_ >= 0) j_.EndObject();
      j_.BeginObject();
      slot_ = at.slot;
    }
    // A value part already got its key from BeginPart; a second one here would break the JSON.
    if (kind != PartKind::kValue && at.element <= 0) j_.Key(at.name);
    if (at.element == 0) j_.BeginArray();
    WriteField(j_, v);
    if (at.element >= 0 && at.element + 1 == at.elements) j_.EndArray();
  }

 private:
  void BeginPart(int part) {
    part_ = part;
    // With no slot open, the table's first field starts an object without closing one first.
    slot_ = -1;
    j_.Key(kWorldPartTable[part].name);
    if (kWorldPartTable[part].kind == PartKind::kRecord) j_.BeginObject();
    if (kWorldPartTable[part].kind == PartKind::kTable) j_.BeginArray();
  }
  void EndPart() {
    // True at the first field, when no part has been opened yet.
    if (part_ < 0) return;
    if (kWorldPartTable[part_].kind == PartKind::kRecord) j_.EndObject();
    if (kWorldPartTable[part_].kind == PartKind::kTable) {
      if (slot_ >= 0) j_.EndObject();
      j_.EndArray();
    }
    part_ = -1;
  }

  json::Writer& j_;
  int part_ = -1;
  int slot_ = -1;
};

// Counts by type as {"type":count,...}, types in rising order.
template <typename T, size_t N>
void WriteCounts(json::Writer& j, const std::array<T, N>& table) {
  // Indexed by type number. Types below 0 or above 255 go to "other", which keeps the index within
  // the array. Slots of types 3, 3, 0 and 300 give {"3":2,"other":1}.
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
    // Free slots are left out, so "i" carries the slot number that the array position no longer
    // tells.
    if (b.type == 0) continue;
    j.BeginObject().Key("i").Int(i).Key("type").Int(b.type);
    j.Key("x").Fixed(b.x).Key("y").Fixed(b.y).Key("vx").Fixed(b.vx).Key("vy").Fixed(b.vy);
    j.Key("damage").Int(b.damage).Key("timer").Int(b.timer);
    // Type 2 is kBulletHoming, the type that steers toward a target enemy.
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
  // Signed values wrap modulo 2^32, so -1 becomes 0xFFFFFFFF. Floats must not come here, as the
  // cast would drop their fraction; HashWorldParts takes their bits itself.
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
  // Only the three slot tables depend on brief; the members before and after are the same in both
  // forms.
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
  // Declared after the writer, so it is destroyed first and its closing brackets still reach a
  // live writer.
  FullDump dump(j);
  ForEachWorldField(w, dump);
}

uint64_t HashWorld(const World& w) {
  Hasher h;
  ForEachWorldField(w, h);
  return h.h;
}

WorldPartHashes HashWorldParts(const World& w) {
  std::array<uint64_t, kWorldParts> h;
  // Every part starts from the hash's own start value. From 0, leading zero fields would leave the
  // hash at 0 and so go unnoticed.
  h.fill(Fnv1a{}.h);
  ForEachWorldField(w, [&h](const FieldAt& at, const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    uint32_t v;
    if constexpr (std::is_same_v<T, float>) {
      v = std::bit_cast<uint32_t>(field == 0.0f ? 0.0f : field);  // -0 equals +0
    } else {
      v = PartFieldBits(field);
    }
    // A whole field goes in with one xor and one multiply, and each part keeps its own running
    // hash, so a change in one part leaves the other parts' bytes alone.
    h[at.part] = (h[at.part] ^ v) * Fnv1a::kPrime;
  });
  WorldPartHashes out{};
  for (int i = 0; i < kWorldParts; ++i) {
    const uint64_t v = h[i];
    // Folds bytes 0, 1, 3, 5 and 7 of the hash into one: 0x0300000000000001 gives 1 ^ 3 = 2.
    // Different bytes prove that a part differs; equal bytes do not prove it is the same, since
    // many hashes share a byte.
    out[i] = static_cast<uint8_t>(v ^ (v >> 8) ^ (v >> 24) ^ (v >> 40) ^ (v >> 56));
  }
  return out;
}

}  // namespace world
