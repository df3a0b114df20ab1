#include "replay/replay_file.h"

#include <bit>
#include <cmath>
#include <type_traits>

#include <zlib.h>

#include <sys/stat.h>

#include <new>

#include "platform/plain_file.h"
#include "world/dump.h"
#include "world/fnv.h"
#include "world/invariants.h"
#include "world/play.h"


namespace replay {
namespace {

// The world flattened field by field into 32-bit values, in the order of
// world::ForEachWorldField. A one-byte field (bool, uint8) is written as one
// byte in the file, every other as four.
struct FlatWorld {
  std::vector<uint32_t> values;
  std::vector<uint8_t> one_byte;
  // For a field of a table's slot after the first, the same field of the
  // slot before (its index); -1 for everything else.
  std::vector<int32_t> above;
};

template <typename T>
uint32_t FieldBits(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<uint32_t>(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? 1u : 0u;
  } else {
    return static_cast<uint32_t>(v);
  }
}

template <typename T>
constexpr bool kOneByte = sizeof(T) == 1;

// The slots of a part whose fields may be written as the same as the slot
// above: the tables of things (bullets, effects, enemies, scenery), whose
// slots often repeat sizes, speeds and kinds; not the two input rows. 0 for
// any other part.
int RepeatingSlotsOfPart(int part) {
  const world::WorldPart& p = world::kWorldPartTable[part];
  return p.kind == world::PartKind::kTable && part != world::kPolledInputPart ? p.slots : 0;
}

void Flatten(const world::World& w, FlatWorld& flat) {
  flat.values.clear();
  flat.one_byte.clear();
  flat.above.clear();
  std::array<int32_t, world::kWorldParts> first{}, count{};
  world::ForEachWorldField(w, [&](const world::FieldAt& at, const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    if (count[at.part]++ == 0) first[at.part] = static_cast<int32_t>(flat.values.size());
    flat.values.push_back(FieldBits(field));
    flat.one_byte.push_back(kOneByte<T> ? 1 : 0);
  });
  flat.above.assign(flat.values.size(), -1);
  for (int part = 0; part < world::kWorldParts; ++part) {
    const int slots = RepeatingSlotsOfPart(part);
    if (slots == 0) continue;
    const int32_t stride = count[part] / slots;
    for (int32_t i = first[part] + stride; i < first[part] + count[part]; ++i) flat.above[i] = i - stride;
  }
}

const FlatWorld& DefaultFlatWorld() {
  static const FlatWorld flat = [] {
    FlatWorld f;
    Flatten(world::World{}, f);
    return f;
  }();
  return flat;
}

// Values a world of the game holds; anything beyond them comes from a
// damaged or made-up file and is refused, so that nothing the world does
// with a value (an index, a sum, a float turned into an integer) can go
// wrong. Floats are positions, speeds and angles of a 640 by 480 screen;
// counters and scores stay far below 2^30.
constexpr float kFloatLimit = 1e9f;
constexpr int32_t kIntLimit = 1 << 30;

// Writes the flat values back into a world; false at the first value that
// no world holds.
bool Unflatten(const std::vector<uint32_t>& values, world::World& w) {
  size_t i = 0;
  bool ok = true;
  world::ForEachWorldField(w, [&](const world::FieldAt&, auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    const uint32_t v = values[i++];
    if constexpr (std::is_same_v<T, float>) {
      const float f = std::bit_cast<float>(v);
      if (!std::isfinite(f) || std::fabs(f) > kFloatLimit) ok = false;
      field = ok ? f : 0.0f;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (v > 1) ok = false;
      field = v == 1;
    } else if constexpr (std::is_same_v<T, int32_t>) {
      const int32_t s = static_cast<int32_t>(v);
      if (s > kIntLimit || s < -kIntLimit) ok = false;
      field = s;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      if (v > 0xff) ok = false;
      field = static_cast<uint8_t>(v);
    } else {
      static_assert(std::is_same_v<T, uint32_t>);
      field = v;
    }
  });
  return ok;
}

// Output: little-endian values and LEB128 unsigned varints.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void U8(uint32_t v) { out_.push_back(static_cast<char>(v & 0xffu)); }
  void U16(uint32_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint32_t>(v & 0x7f) | 0x80u);
      v >>= 7;
    }
    U8(static_cast<uint32_t>(v));
  }
  void Raw(std::string_view s) { out_.append(s); }
  size_t Size() const { return out_.size(); }
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<char>((v >> (8 * i)) & 0xffu);
  }

 private:
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) U8(static_cast<uint32_t>(v >> (8 * i)));
  }
  std::string& out_;
};

// Input: every read is checked against the end; after the first failed
// read every further read fails too and gives 0.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  size_t Left() const { return in_.size() - pos_; }
  uint32_t U8() { return static_cast<uint32_t>(Le(1)); }
  uint32_t U16() { return static_cast<uint32_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  uint64_t U64() { return Le(8); }
  // At most ten bytes and 64 bits; a longer or wider one fails.
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint32_t b = U8();
      if (!ok_) return 0;
      if (shift == 63 && b > 1) break;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
    }
    ok_ = false;
    return 0;
  }
  std::string_view Take(size_t n) {
    if (!ok_ || n > Left()) {
      ok_ = false;
      return {};
    }
    const std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  void Fail() { ok_ = false; }

 private:
  uint64_t Le(int n) {
    if (!ok_ || Left() < static_cast<size_t>(n)) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  std::string_view in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The frame's rows as the world would read them if nothing changed: the
// same directions and buttons, and as the previous buttons the held ones of
// the frame before (the world polls once per frame).
uint32_t PredictRows(uint32_t last) {
  uint32_t next = last & ~((0x1fu << 9) | (0x1fu << 23));
  next |= (last & 0x1fu) << 9;
  next |= ((last >> 14) & 0x1fu) << 23;
  return next;
}

// Fixed part of the header: magic, version, flags, total length.
constexpr size_t kFixedHeader = 8 + 2 + 2 + 4;
constexpr size_t kTrailer = 4;
// The header's flags: bit 0, the play starts from the stored world as it is
// (a practice play). Every other bit is 0.
constexpr uint32_t kReplayFlagFromWorld = 1;
constexpr uint32_t kReplayKnownFlags = kReplayFlagFromWorld;
static_assert(world::kWorldParts <= 16, "a check's mask of changed parts is 16 bits");

// The fields that differ from a fresh world's, each as its distance from
// the last one written and its value. A table's slot often repeats the slot
// before (sizes, speeds, kinds): such a field is written as "the same as
// above" without its value. The distance's low bit tells which.
void EncodeWorld(const world::World& w, Writer& out) {
  FlatWorld flat;
  Flatten(w, flat);
  const FlatWorld& base = DefaultFlatWorld();
  uint64_t entries = 0;
  for (size_t i = 0; i < flat.values.size(); ++i) entries += flat.values[i] != base.values[i];
  out.Var(entries);
  uint64_t skip = 0;
  for (size_t i = 0; i < flat.values.size(); ++i) {
    if (flat.values[i] == base.values[i]) {
      ++skip;
      continue;
    }
    const bool same_as_above = base.above[i] >= 0 && flat.values[i] == flat.values[base.above[i]];
    out.Var(skip << 1 | (same_as_above ? 1 : 0));
    skip = 0;
    if (same_as_above) continue;
    if (flat.one_byte[i]) {
      out.U8(flat.values[i]);
    } else {
      out.U32(flat.values[i]);
    }
  }
}

bool DecodeWorld(Reader& in, world::World& w) {
  const FlatWorld& base = DefaultFlatWorld();
  std::vector<uint32_t> values = base.values;
  const uint64_t entries = in.Var();
  if (entries > values.size()) return false;
  size_t at = 0;
  for (uint64_t e = 0; e < entries && in.Ok(); ++e) {
    const uint64_t word = in.Var();
    const uint64_t skip = word >> 1;
    if (skip >= values.size() - at) return false;
    at += static_cast<size_t>(skip);
    if (word & 1) {
      if (base.above[at] < 0) return false;  // no slot above
      values[at] = values[base.above[at]];
    } else {
      values[at] = base.one_byte[at] ? in.U8() : in.U32();
    }
    if (values[at] == base.values[at]) return false;  // the writer leaves defaults out
    ++at;
  }
  return in.Ok() && Unflatten(values, w);
}

void EncodeRows(const std::vector<uint32_t>& rows, Writer& out) {
  uint64_t entries = 0;
  uint32_t last = 0;
  for (const uint32_t r : rows) {
    entries += r != PredictRows(last);
    last = r;
  }
  out.Var(entries);
  last = 0;
  uint64_t skip = 0;
  for (const uint32_t r : rows) {
    const uint32_t predicted = PredictRows(last);
    last = r;
    if (r == predicted) {
      ++skip;
      continue;
    }
    out.Var(skip);
    out.Var(r ^ predicted);
    skip = 0;
  }
}

bool DecodeRows(Reader& in, uint32_t frames, std::vector<uint32_t>& rows) {
  rows.clear();
  const uint64_t entries = in.Var();
  if (entries > frames) return false;
  rows.reserve(frames);
  uint32_t last = 0;
  for (uint64_t e = 0; e < entries; ++e) {
    const uint64_t skip = in.Var();
    const uint64_t change = in.Var();
    if (!in.Ok() || skip >= frames - rows.size() || change == 0 || change >= (1u << 28)) return false;
    for (uint64_t k = 0; k < skip; ++k) rows.push_back(last = PredictRows(last));
    last = PredictRows(last) ^ static_cast<uint32_t>(change);
    platform::InputState check;
    if (!UnpackInputRows(last, check)) return false;
    rows.push_back(last);
  }
  while (rows.size() < frames) rows.push_back(last = PredictRows(last));
  return in.Ok();
}

void EncodeDrawn(const std::vector<uint8_t>& drawn, Writer& out) {
  std::vector<uint8_t> bytes((drawn.size() + 7) / 8, 0);
  for (size_t k = 0; k < drawn.size(); ++k)
    if (drawn[k]) bytes[k / 8] = static_cast<uint8_t>(bytes[k / 8] | (1u << (k % 8)));
  uint64_t entries = 0;
  for (size_t i = 0; i < bytes.size(); ++i) entries += i == 0 || bytes[i] != bytes[i - 1];
  out.Var(entries);
  for (size_t i = 0; i < bytes.size();) {
    size_t j = i;
    while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
    out.Var(j - i);
    out.U8(bytes[i]);
    i = j;
  }
}

bool DecodeDrawn(Reader& in, uint32_t frames, std::vector<uint8_t>& drawn) {
  drawn.assign(frames, 0);
  const uint64_t total = (static_cast<uint64_t>(frames) + 7) / 8;
  const uint64_t entries = in.Var();
  if (entries > total) return false;
  uint64_t at = 0;
  for (uint64_t e = 0; e < entries; ++e) {
    const uint64_t run = in.Var();
    const uint32_t byte = in.U8();
    if (!in.Ok() || run == 0 || run > total - at) return false;
    for (uint64_t k = 0; k < run; ++k, ++at) {
      for (uint32_t bit = 0; bit < 8; ++bit) {
        const uint64_t frame = at * 8 + bit;
        const bool on = (byte >> bit) & 1u;
        if (frame >= frames) {
          if (on) return false;  // no picture after the last frame
        } else {
          drawn[frame] = on ? 1 : 0;
        }
      }
    }
  }
  return in.Ok() && at == total;
}

// Signed numbers as unsigned ones with the sign in the low bit, so that
// small negative numbers stay short.
uint64_t ZigZag(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return (u << 1) ^ (v < 0 ? 0xffffffffu : 0u);
}
int32_t UnZigZag(uint64_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u)));
}

// A text field as the bytes up to its last non-zero one.
void EncodeText(const script::ScriptText& text, Writer& out) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == 0) --n;
  out.Var(n);
  out.Raw(std::string_view(text.data(), n));
}

// At most kTextBytes - 1 bytes: a text always keeps its ending zero.
bool DecodeText(Reader& in, script::ScriptText& text) {
  const uint64_t n = in.Var();
  if (!in.Ok() || n >= text.size()) return false;
  const std::string_view bytes = in.Take(static_cast<size_t>(n));
  text = script::ScriptText{};
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = bytes[i];
  return in.Ok();
}

}  // namespace

std::string EncodeScriptTable(const script::ScriptTable& table) {
  const auto stored = [](const script::ScriptLine& line) {
    return line.texts[0] == script::ScriptText{} && line != script::ScriptLine{};
  };
  uint64_t count = 0;
  for (const script::ScriptLine& line : table.lines) count += stored(line) ? 1 : 0;
  std::string bytes;
  Writer out(bytes);
  out.Var(count);
  int32_t last = -1;
  for (int32_t slot = 0; slot < script::kScriptLines; ++slot) {
    const script::ScriptLine& line = table.lines[static_cast<size_t>(slot)];
    if (!stored(line)) continue;
    out.Var(static_cast<uint64_t>(slot - last - 1));
    last = slot;
    for (const int32_t n : line.numbers) out.Var(ZigZag(n));
    EncodeText(line.texts[1], out);
    EncodeText(line.texts[2], out);
  }
  return bytes;
}

bool DecodeScriptTable(std::string_view bytes, script::ScriptTable& table) {
  table.lines.fill(script::ScriptLine{});
  Reader in(bytes);
  const uint64_t count = in.Var();
  if (count > script::kScriptLines) return false;
  int64_t last = -1;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t gap = in.Var();
    if (!in.Ok() || gap >= static_cast<uint64_t>(script::kScriptLines - 1 - last)) return false;
    last += static_cast<int64_t>(gap) + 1;
    script::ScriptLine& line = table.lines[static_cast<size_t>(last)];
    for (int32_t& n : line.numbers) {
      const uint64_t v = in.Var();
      if (v > 0xffffffffull) return false;
      n = UnZigZag(v);
    }
    if (!DecodeText(in, line.texts[1]) || !DecodeText(in, line.texts[2])) return false;
  }
  return in.Ok() && in.AtEnd();
}

namespace {

void EncodeOutsidePauses(const std::vector<uint32_t>& pauses, Writer& out) {
  out.Var(pauses.size());
  uint32_t last = 0;
  for (const uint32_t f : pauses) {
    out.Var(f - last);
    last = f;
  }
}

bool DecodeOutsidePauses(Reader& in, uint32_t frames, std::vector<uint32_t>& pauses) {
  pauses.clear();
  const uint64_t count = in.Var();
  if (count > frames + 1ull) return false;
  uint64_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    at += in.Var();
    if (!in.Ok() || at > frames || (i > 0 && at == pauses.back())) return false;
    pauses.push_back(static_cast<uint32_t>(at));
  }
  return in.Ok();
}

bool IsPrintable(std::string_view s) {
  for (const char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

using platform::Status;

// Everything after the fixed header, up to the trailer, of a file of
// `format`.
Status ParseBody(Reader& in, uint32_t format, Replay& r) {
  const uint32_t version_length = in.U8();
  if (version_length > kMaxGameVersionLength) return Status::Fail("the game version is too long");
  r.game_version = std::string(in.Take(version_length));
  if (!IsPrintable(r.game_version)) return Status::Fail("the game version is not text");
  r.rules_digest = in.U64();
  r.stage = static_cast<int32_t>(in.U8());
  r.start_lives = static_cast<int32_t>(in.U32());
  r.pacing_mode = static_cast<int32_t>(in.U8());
  const uint32_t two = in.U8();
  r.clock = in.U32();
  r.start_random = in.U32();
  r.frames = in.U32();
  r.final_score = static_cast<int32_t>(in.U32());
  r.final_state = static_cast<int32_t>(in.U8());
  r.started_utc.reset();
  if (format >= 2) r.started_utc = static_cast<int64_t>(in.U64());
  if (!in.Ok()) return Status::Fail("the header ends early");
  // The one check of the stages a replay may be of: those a play of the game
  // can be of (the menu's backdrop, stage 0, is no play).
  if (!world::IsPlayStage(r.stage))
    return Status::Fail("no such stage: " + std::to_string(r.stage) + " (a play is of stage 1 to " +
                        std::to_string(world::kLastStage) + ")");
  if (r.start_lives < 0 || r.start_lives > kIntLimit) return Status::Fail("the start lives are out of range");
  if (two > 1) return Status::Fail("the two-controller flag is neither 0 nor 1");
  r.two_controllers = two == 1;
  if (r.frames > kMaxReplayFrames) return Status::Fail("more frames than a replay can hold");
  if (r.final_state > world::kPaused) return Status::Fail("no such play state");

  const uint32_t world_length = in.U32();
  Reader world_in(in.Take(world_length));
  r.start.world = world::World{};
  if (!in.Ok() || !DecodeWorld(world_in, r.start.world) || !world_in.AtEnd())
    return Status::Fail("the start world is damaged");
  if (r.start.world.random_state != r.start_random || r.start.world.play.two_controllers != r.two_controllers)
    return Status::Fail("the start world does not match the header");
  // What holds of every world the game makes holds of this one.
  if (const Status kept = world::CheckWorldInvariants(r.start.world); !kept.Ok())
    return Status::Fail("the start world breaks a rule of the game: " + kept.Why());

  const uint32_t table_length = in.U32();
  const std::string_view table_bytes = in.Take(table_length);
  if (!in.Ok() || !DecodeScriptTable(table_bytes, r.start.table))
    return Status::Fail("the script table's rest is damaged");

  const uint32_t pauses_length = in.U32();
  Reader pauses_in(in.Take(pauses_length));
  if (!in.Ok() || !DecodeOutsidePauses(pauses_in, r.frames, r.outside_pauses) || !pauses_in.AtEnd())
    return Status::Fail("the list of pauses from outside is damaged");

  const uint32_t drawn_length = in.U32();
  Reader drawn_in(in.Take(drawn_length));
  if (!in.Ok() || !DecodeDrawn(drawn_in, r.frames, r.drawn) || !drawn_in.AtEnd())
    return Status::Fail("the drawn-frame list is damaged");

  const uint32_t rows_length = in.U32();
  Reader rows_in(in.Take(rows_length));
  if (!in.Ok() || !DecodeRows(rows_in, r.frames, r.rows) || !rows_in.AtEnd())
    return Status::Fail("the input list is damaged");

  const uint32_t checks_length = in.U32();
  Reader checks_in(in.Take(checks_length));
  const std::vector<uint32_t> frames = ReplayCheckFrames(r.frames);
  r.checks.clear();
  if (!in.Ok() || checks_in.Var() != frames.size()) return Status::Fail("the hash list is damaged");
  for (size_t i = 0; i < frames.size(); ++i) {
    ReplayCheck c;
    c.frame = frames[i];
    c.has_hash = i == 0 || i + 1 == frames.size();
    if (c.has_hash) c.hash = checks_in.U64();
    // Each check: a mask of the parts whose byte differs from the check
    // before (the first: all of them), then those bytes.
    const uint32_t mask = checks_in.U16();
    if (i == 0 && mask != 0xffffu) return Status::Fail("the hash list is damaged");
    if (i > 0) c.parts = r.checks.back().parts;
    for (int part = 0; part < world::kWorldParts; ++part)
      if (mask & (1u << part)) c.parts[part] = static_cast<uint8_t>(checks_in.U8());
    if (!checks_in.Ok()) return Status::Fail("the hash list is damaged");
    r.checks.push_back(c);
  }
  if (!checks_in.AtEnd()) return Status::Fail("the hash list is damaged");
  if (!in.AtEnd()) return Status::Fail("unknown bytes after the hash list");
  return {};
}

}  // namespace


const char* DescribeReplayError(ReplayError error) {
  switch (error) {
    case ReplayError::kNone: return "a replay";
    case ReplayError::kNotAReplay: return "not a replay of this game";
    case ReplayError::kNewerFormat: return "a replay of a newer format than this game reads";
    case ReplayError::kCutShort: return "a replay that is cut short (its end is missing)";
    case ReplayError::kDamaged: return "a damaged replay";
  }
  return "?";
}

uint32_t PackInputRows(const platform::InputState& input) {
  uint32_t packed = 0;
  for (int r = 0; r < 2; ++r) {
    const platform::InputRow& row = input.rows[r];
    uint32_t bits = 0;
    for (int j = 0; j < platform::kLogicalButtons; ++j) {
      if (row.held[j] != 0) bits |= 1u << j;
      if (row.previous[j] != 0) bits |= 1u << (9 + j);
    }
    const uint32_t x = row.x < 0 ? 0u : row.x > 0 ? 2u : 1u;
    const uint32_t y = row.y < 0 ? 0u : row.y > 0 ? 2u : 1u;
    bits |= x << 5 | y << 7;
    packed |= bits << (14 * r);
  }
  return packed;
}

bool UnpackInputRows(uint32_t packed, platform::InputState& input) {
  if (packed >> 28 != 0) return false;
  for (int r = 0; r < 2; ++r) {
    const uint32_t bits = (packed >> (14 * r)) & 0x3fffu;
    const uint32_t x = (bits >> 5) & 3u;
    const uint32_t y = (bits >> 7) & 3u;
    if (x == 3 || y == 3) return false;
    platform::InputRow& row = input.rows[r];
    row.x = static_cast<int32_t>(x) - 1;
    row.y = static_cast<int32_t>(y) - 1;
    for (int j = 0; j < platform::kLogicalButtons; ++j) {
      row.held[j] = (bits >> j) & 1u;
      row.previous[j] = (bits >> (9 + j)) & 1u;
    }
  }
  return true;
}

// FNV-1a taking a whole field (as its 32-bit value) per step instead of a
// byte: a tenth of the work over a full world, which is hashed every 60
// frames of a recorded play.
std::vector<uint32_t> ReplayCheckFrames(uint32_t frames) {
  std::vector<uint32_t> out;
  out.push_back(0);
  for (uint32_t f = kReplayCheckEvery; f < frames; f += kReplayCheckEvery) out.push_back(f);
  out.push_back(frames);
  return out;
}

std::string EncodeReplay(const Replay& r) {
  std::string out;
  Writer w(out);
  w.Raw(std::string_view(kReplayMagic, sizeof kReplayMagic));
  w.U16(r.started_utc.has_value() ? kReplayFormatVersion : 1);
  w.U16(r.from_world ? kReplayFlagFromWorld : 0u);
  const size_t length_at = w.Size();
  w.U32(0);
  const std::string_view version =
      std::string_view(r.game_version).substr(0, kMaxGameVersionLength);
  w.U8(static_cast<uint32_t>(version.size()));
  w.Raw(version);
  w.U64(r.rules_digest);
  w.U8(static_cast<uint32_t>(r.stage));
  w.U32(static_cast<uint32_t>(r.start_lives));
  w.U8(static_cast<uint32_t>(r.pacing_mode));
  w.U8(r.two_controllers ? 1 : 0);
  w.U32(r.clock);
  w.U32(r.start_random);
  w.U32(r.frames);
  w.U32(static_cast<uint32_t>(r.final_score));
  w.U8(static_cast<uint32_t>(r.final_state));
  if (r.started_utc.has_value()) w.U64(static_cast<uint64_t>(*r.started_utc));

  // Each section: its length, then its bytes.
  auto section = [&w, &out](auto&& write) {
    const size_t at = w.Size();
    w.U32(0);
    write();
    w.PatchU32(at, static_cast<uint32_t>(out.size() - at - 4));
  };
  section([&] { EncodeWorld(r.start.world, w); });
  section([&] { w.Raw(EncodeScriptTable(r.start.table)); });
  section([&] { EncodeOutsidePauses(r.outside_pauses, w); });
  section([&] { EncodeDrawn(r.drawn, w); });
  section([&] { EncodeRows(r.rows, w); });
  section([&] {
    w.Var(r.checks.size());
    for (size_t i = 0; i < r.checks.size(); ++i) {
      const ReplayCheck& c = r.checks[i];
      if (c.has_hash) w.U64(c.hash);
      uint32_t mask = 0;
      for (int part = 0; part < world::kWorldParts; ++part)
        if (i == 0 || c.parts[part] != r.checks[i - 1].parts[part]) mask |= 1u << part;
      w.U16(mask);
      for (int part = 0; part < world::kWorldParts; ++part)
        if (mask & (1u << part)) w.U8(c.parts[part]);
    }
  });
  w.PatchU32(length_at, static_cast<uint32_t>(out.size() + kTrailer));
  w.U32(Crc32(out));
  return out;
}

namespace {

// A refusal: its kind in the leading words, then where.
Status Refuse(ReplayError kind, const std::string& where = "") {
  return Status::Fail(std::string(DescribeReplayError(kind)) + (where.empty() ? "" : " (" + where + ")"));
}

}  // namespace

Status ParseReplay(std::string_view bytes, Replay& replay) {
  const std::string_view magic(kReplayMagic, sizeof kReplayMagic);
  if (bytes.empty()) return Refuse(ReplayError::kNotAReplay, "the file is empty");
  if (bytes.size() < magic.size()) {
    if (magic.substr(0, bytes.size()) == bytes) return Refuse(ReplayError::kCutShort);
    return Refuse(ReplayError::kNotAReplay);
  }
  if (bytes.substr(0, magic.size()) != magic) return Refuse(ReplayError::kNotAReplay);
  if (bytes.size() < kFixedHeader) return Refuse(ReplayError::kCutShort);
  Reader in(bytes.substr(magic.size()));
  const uint32_t version = in.U16();
  const uint32_t flags = in.U16();
  const uint32_t length = in.U32();
  if (version > kReplayFormatVersion)
    return Refuse(ReplayError::kNewerFormat, "format " + std::to_string(version) + ", this game reads up to " +
                                                 std::to_string(kReplayFormatVersion));
  if (version == 0 || (flags & ~kReplayKnownFlags) != 0) return Refuse(ReplayError::kDamaged, "the header is damaged");
  if (length < kFixedHeader + kTrailer) return Refuse(ReplayError::kDamaged, "the header's length is damaged");
  if (bytes.size() < length)
    return Refuse(ReplayError::kCutShort, std::to_string(bytes.size()) + " of " + std::to_string(length) + " bytes");
  if (bytes.size() > length) return Refuse(ReplayError::kDamaged, "there are bytes after its end");
  const std::string_view body = bytes.substr(0, length - kTrailer);
  Reader trailer(bytes.substr(length - kTrailer));
  if (trailer.U32() != Crc32(body)) return Refuse(ReplayError::kDamaged, "the checksum does not match");
  Reader fields(body.substr(kFixedHeader));
  try {
    if (const Status parsed = ParseBody(fields, version, replay); !parsed.Ok())
      return Refuse(ReplayError::kDamaged, parsed.Why());
    replay.from_world = (flags & kReplayFlagFromWorld) != 0;
  } catch (const std::bad_alloc&) {
    // The lists are no longer than the file allows, but a machine short of
    // memory may still not have room for them.
    return Refuse(ReplayError::kDamaged, "not enough memory to read it");
  }
  return {};
}

ReplayError ReplayErrorOf(const Status& parsed) {
  if (parsed.Ok()) return ReplayError::kNone;
  for (const ReplayError kind :
       {ReplayError::kNotAReplay, ReplayError::kNewerFormat, ReplayError::kCutShort, ReplayError::kDamaged}) {
    if (parsed.Why().rfind(DescribeReplayError(kind), 0) == 0) return kind;
  }
  return ReplayError::kDamaged;
}

std::string SealReplayBytes(std::string bytes) {
  if (bytes.size() < kFixedHeader + kTrailer) return bytes;
  Writer w(bytes);
  w.PatchU32(12, static_cast<uint32_t>(bytes.size()));
  const uint32_t crc = Crc32(std::string_view(bytes).substr(0, bytes.size() - kTrailer));
  w.PatchU32(bytes.size() - kTrailer, crc);
  return bytes;
}

size_t MaxReplayFileBytes() {
  static const size_t bytes = [] {
    // A varint's widest form for a value up to `v`.
    const auto var = [](uint64_t v) {
      uint64_t n = 1;
      while (v >= 0x80) {
        v >>= 7;
        ++n;
      }
      return n;
    };
    // A list of varints whose values add up to at most `sum`: a varint of
    // s takes at most 1 + s / 128 bytes, so the whole list at most one byte
    // per entry and sum / 128 more.
    const uint64_t frames = kMaxReplayFrames;
    const uint64_t fields = DefaultFlatWorld().values.size();
    const uint64_t numbers = script::ScriptLine{}.numbers.size();
    const uint64_t text = script::ScriptText{}.size();
    uint64_t n = kFixedHeader + kTrailer;
    n += 1 + kMaxGameVersionLength + 8 + 1 + 4 + 1 + 1 + 4 * 4 + 1 + 8;  // the header's fields
    n += 6 * 4;                                                            // the sections' lengths
    n += var(fields) + fields * (1 + 4) + 3 * fields / 128;               // the start world: skips, values
    n += var(script::kScriptLines) +
         script::kScriptLines * (1 + numbers * 5 + 2 * (var(text) + text)) + script::kScriptLines / 128;
    n += var(frames + 1) + (frames + 1) + frames / 128;                    // the pauses from outside
    const uint64_t drawn_bytes = frames / 8 + 1;
    n += var(drawn_bytes) + drawn_bytes * 2 + drawn_bytes / 128;           // the drawn frames: runs and bytes
    n += var(frames) + frames * (1 + var((1u << 28) - 1)) + frames / 128;  // the rows: skips and changes
    const uint64_t checks = frames / kReplayCheckEvery + 2;
    n += var(checks) + 2 * 8 + checks * (2 + world::kWorldParts);          // the hashes
    return static_cast<size_t>(n);
  }();
  return bytes;
}

platform::Status ReadReplayFile(const std::string& path, std::string& bytes) {
  const size_t most = MaxReplayFileBytes();
  const platform::Status read = platform::ReadPlainFile(path.c_str(), bytes, most);
  if (read.Ok()) return read;
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) > most)
    return platform::Status::Fail("a file of " + std::to_string(info.st_size) +
                                  " bytes, larger than any replay (at most " + std::to_string(most) + ")");
  return read;
}

bool PeekReplayStartTime(std::string_view head, int64_t& started_utc) {
  Reader in(head);
  if (in.Take(sizeof kReplayMagic) != std::string_view(kReplayMagic, sizeof kReplayMagic)) return false;
  const uint32_t format = in.U16();
  in.U16();
  in.U32();
  if (format < 2 || format > kReplayFormatVersion) return false;
  const uint32_t version_length = in.U8();
  if (version_length > kMaxGameVersionLength) return false;
  in.Take(version_length);
  in.Take(8 + 1 + 4 + 1 + 1 + 4 * 4 + 1);  // the digest to the final state
  const uint64_t started = in.U64();
  if (!in.Ok()) return false;
  started_utc = static_cast<int64_t>(started);
  return true;
}

uint64_t RulesDigestOfScript(int stage, std::string_view script_bytes) {
  world::Fnv1a h;
  h.Text("krv-rules");
  h.Bytes(kRulesRevision, 4);
  h.Bytes(static_cast<uint32_t>(stage), 4);
  h.Bytes(script_bytes.size(), 8);
  h.Text(script_bytes);
  return h.h;
}

uint64_t RulesDigestOfStage(int stage) {
  std::string bytes;
  // A play without its script.
  if (!platform::ReadPlainFile(world::StageScriptFileOf(stage).name, bytes).Ok()) bytes.clear();
  return RulesDigestOfScript(stage, bytes);
}

}  // namespace replay
