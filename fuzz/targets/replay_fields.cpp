// A replay file changed one field at a time: the mutator reads the input as
// a replay, changes one field of it (a header value, a field of the start
// world, a frame's rows or picture, a pause, a script slot, a check) and
// writes it again with a checksum that fits, so that the changes reach the
// reader's checks past the checksum and the playback behind them, which
// byte-level changes almost never do. Inputs that are no replay are changed
// as bytes. What is accepted is checked as replay_check.h says.
#include <algorithm>
#include <bit>
#include <random>
#include <type_traits>

#include "replay_check.h"
#include "world/fields.h"

// The mutator is libFuzzer's alone: the corpus replay of make test has no
// LLVMFuzzerMutate to fall back on.
#ifdef KRV_LIBFUZZER
namespace {

using Random = std::minstd_rand;

uint32_t Pick(Random& random, uint32_t below) { return below == 0 ? 0 : uint32_t(random() % below); }

// A value near the edges more often than not: 0, 1, -1, the largest, or
// anything.
uint32_t EdgeValue(Random& random) {
  switch (Pick(random, 6)) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 0xffffffffu;
    case 3: return 0x7fffffffu;
    case 4: return 1u << Pick(random, 32);
    default: return uint32_t(random()) ^ uint32_t(random()) << 16;
  }
}

// One field of the start world, the n-th in ForEachWorldField's order, set
// to `bits` (a float by its bits, a bool or byte by its low byte).
void ChangeWorldField(world::World& w, uint32_t n, uint32_t bits) {
  uint32_t at = 0;
  world::ForEachWorldField(w, [&](const world::FieldAt&, auto& field) {
    if (at++ != n) return;
    using T = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<T, float>) {
      field = std::bit_cast<float>(bits);
    } else if constexpr (std::is_same_v<T, bool>) {
      field = (bits & 1u) != 0;
    } else {
      field = static_cast<T>(bits);
    }
  });
}

uint32_t WorldFieldCount() {
  static const uint32_t count = [] {
    uint32_t n = 0;
    world::World w;
    world::ForEachWorldField(w, [&n](const world::FieldAt&, auto&) { ++n; });
    return n;
  }();
  return count;
}

void ChangeOneField(replay::Replay& r, Random& random) {
  switch (Pick(random, 16)) {
    case 0: r.stage = int32_t(Pick(random, 2) ? Pick(random, 6) : EdgeValue(random) & 0xffu); break;
    case 1: r.start_lives = int32_t(EdgeValue(random)); break;
    case 2: r.pacing_mode = int32_t(EdgeValue(random) & 0xffu); break;
    case 3: r.two_controllers = !r.two_controllers; break;
    case 4: r.clock = EdgeValue(random); break;
    case 5: r.final_state = int32_t(Pick(random, 2) ? Pick(random, 6) : EdgeValue(random) & 0xffu); break;
    case 6:
      if (Pick(random, 3) == 0) r.started_utc.reset();
      else r.started_utc = int64_t(EdgeValue(random)) << Pick(random, 32);
      break;
    case 7: {
      // The frame count with the lists kept as they are, or both made to fit.
      const uint32_t old = r.frames;
      const uint32_t frames = Pick(random, 2) ? old + Pick(random, 130) - 64 : EdgeValue(random);
      r.frames = frames;
      if (Pick(random, 2) && frames <= old + 4096) {
        r.rows.resize(frames, r.rows.empty() ? 0 : r.rows.back());
        r.drawn.resize(frames, 0);
        r.checks.clear();
        for (const uint32_t f : replay::ReplayCheckFrames(frames)) r.checks.push_back({f, f == 0 || f == frames, 0, {}});
      }
      break;
    }
    case 8:
    case 9: ChangeWorldField(r.start.world, Pick(random, WorldFieldCount()), EdgeValue(random)); break;
    case 10:
      if (!r.rows.empty()) {
        uint32_t& row = r.rows[Pick(random, uint32_t(r.rows.size()))];
        row = Pick(random, 2) ? row ^ (1u << Pick(random, 28)) : EdgeValue(random);
      }
      break;
    case 11:
      if (!r.drawn.empty()) {
        uint8_t& d = r.drawn[Pick(random, uint32_t(r.drawn.size()))];
        d = uint8_t(d ^ 1u);
      }
      break;
    case 12:
      if (Pick(random, 2) && !r.outside_pauses.empty()) {
        r.outside_pauses.erase(r.outside_pauses.begin() + Pick(random, uint32_t(r.outside_pauses.size())));
      } else {
        const uint32_t at = Pick(random, 2) ? Pick(random, r.frames + 2) : EdgeValue(random);
        r.outside_pauses.insert(std::lower_bound(r.outside_pauses.begin(), r.outside_pauses.end(), at), at);
      }
      break;
    case 13: {
      // A line the file keeps of the script table changed, added or taken
      // away (slots out of order or past the table are the raw target's).
      script::ScriptLine& line = r.start.table.lines[Pick(random, script::kScriptLines)];
      if (Pick(random, 4) == 0) {
        line = script::ScriptLine{};
        break;
      }
      line.texts[0] = script::ScriptText{};
      line.numbers[Pick(random, uint32_t(line.numbers.size()))] = int32_t(EdgeValue(random));
      line.texts[1][Pick(random, uint32_t(line.texts[1].size()))] = char(Pick(random, 256));
      break;
    }
    case 14:
      if (!r.checks.empty()) {
        replay::ReplayCheck& c = r.checks[Pick(random, uint32_t(r.checks.size()))];
        if (Pick(random, 2)) c.parts[Pick(random, world::kWorldParts)] ^= uint8_t(1u << Pick(random, 8));
        else c.hash ^= uint64_t(1) << Pick(random, 64);
      }
      break;
    default:
      r.from_world = !r.from_world;
      break;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  static replay::Replay r;
  Random random(seed);
  if (!replay::ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size), r).Ok())
    return LLVMFuzzerMutate(data, size, max_size);
  const uint32_t changes = 1 + Pick(random, 2);
  for (uint32_t i = 0; i < changes; ++i) ChangeOneField(r, random);
  const std::string bytes = replay::EncodeReplay(r);  // sealed: its length and checksum fit
  if (bytes.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::UseBackend(platform::Backend::Headless);
    return true;
  }();
  (void)ready;
  krv_fuzz::ReadReplay(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
