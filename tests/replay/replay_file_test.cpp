// The replay file: what is written reads back the same, and bytes that are
// not a whole replay of this game are told apart and refused without harm.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/files.h"

#include "world/play.h"

namespace replay {
namespace {

// A world with values everywhere a play leaves them: a few hundred frames
// of a stage with fire held, so tables hold live and stale slots.
world::World PlayedWorld() {
  world::World w;
  world::StartPlay(w, 1, 1234, 3);
  platform::InputState in;
  for (int f = 0; f < 400; ++f) {
    in.rows[0].previous = in.rows[0].held;
    in.rows[0].held[0] = 1;
    in.rows[0].y = (f / 40) % 2 ? 1 : -1;
    (void)world::UpdatePlay(w, in);
  }
  return w;
}

Replay SampleReplay() {
  Replay r;
  r.rules_digest = 0x0123456789abcdefull;
  r.stage = 2;
  r.start_lives = 7;
  r.pacing_mode = 2;
  r.two_controllers = true;
  r.clock = 0xfffffff0u;
  r.start.world = PlayedWorld();
  r.start.world.play.two_controllers = true;
  r.start_random = r.start.world.random_state;
  r.frames = 250;
  r.final_score = 12345;
  r.final_state = world::kGameOver;
  platform::InputState in;
  for (uint32_t f = 0; f < r.frames; ++f) {
    in.rows[0].previous = in.rows[0].held;
    in.rows[1].previous = in.rows[1].held;
    in.rows[0].held[f % 5] = (f / 7) % 2;
    in.rows[0].x = static_cast<int32_t>(f / 30 % 3) - 1;
    in.rows[1].y = f > 200 ? 1 : 0;
    in.rows[1].held[2] = f > 100;
    r.rows.push_back(PackInputRows(in));
    r.drawn.push_back(f % 2 == 0 && f != 120 ? 1 : 0);  // pairs, and one picture left out
  }
  // What an earlier, longer script left in two slots (the file keeps no
  // other line of the table).
  script::ScriptLine& rest = r.start.table.lines[240];
  rest.numbers = {60, -5, 0, 2147483647, -2147483647 - 1, 9};
  std::strcpy(rest.texts[1].data(), "ABC");
  rest.texts[2][126] = 'z';  // the last byte a text can use
  r.start.table.lines[511] = rest;
  r.outside_pauses = {0, 17, 250};
  for (const uint32_t f : ReplayCheckFrames(r.frames)) {
    ReplayCheck c;
    c.frame = f;
    c.has_hash = f == 0 || f == r.frames;
    if (c.has_hash) c.hash = 0xfeedface00000000ull + f;
    c.parts.fill(static_cast<uint8_t>(f / 60));
    c.parts[3] = static_cast<uint8_t>(f);
    r.checks.push_back(c);
  }
  return r;
}

void ExpectSameReplay(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.game_version, b.game_version);
  EXPECT_EQ(a.rules_digest, b.rules_digest);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.start_lives, b.start_lives);
  EXPECT_EQ(a.pacing_mode, b.pacing_mode);
  EXPECT_EQ(a.two_controllers, b.two_controllers);
  EXPECT_EQ(a.clock, b.clock);
  EXPECT_EQ(a.start_random, b.start_random);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.final_score, b.final_score);
  EXPECT_EQ(a.final_state, b.final_state);
  EXPECT_TRUE(a.start.world == b.start.world);
  EXPECT_TRUE(a.start.table == b.start.table);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.drawn, b.drawn);
  EXPECT_EQ(a.checks, b.checks);
  EXPECT_EQ(a.outside_pauses, b.outside_pauses);
}

std::string Reseal(std::string bytes) { return SealReplayBytes(std::move(bytes)); }

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const Replay r = SampleReplay();
  const std::string bytes = EncodeReplay(r);
  Replay back;
  const platform::Status parsed = ParseReplay(bytes, back);
  ASSERT_TRUE(parsed.Ok()) << parsed.Why();
  ExpectSameReplay(r, back);

  // A play of no frames at all (left in its first frame's pause) too.
  Replay empty;
  empty.checks = {ReplayCheck{0, true, 1, {}}, ReplayCheck{0, true, 2, {}}};
  const platform::Status empty_parsed = ParseReplay(EncodeReplay(empty), back);
  ASSERT_TRUE(empty_parsed.Ok()) << empty_parsed.Why();
  ExpectSameReplay(empty, back);
}

TEST(ReplayFile, IdleFramesCostAlmostNothing) {
  // An hour with one change of keys a second: rows and pictures in runs.
  Replay r = SampleReplay();
  r.frames = 216000;
  r.rows.clear();
  r.drawn.assign(r.frames, 1);
  platform::InputState in;
  for (uint32_t f = 0; f < r.frames; ++f) {
    in.rows[0].previous = in.rows[0].held;
    if (f % 60 == 0) in.rows[0].held[0] ^= 1;
    r.rows.push_back(PackInputRows(in));
  }
  r.checks.clear();
  for (const uint32_t f : ReplayCheckFrames(r.frames)) r.checks.push_back({f, f == 0 || f == r.frames, 0, {}});
  Replay none = r;
  none.frames = 0;
  none.rows.clear();
  none.drawn.clear();
  none.checks = {ReplayCheck{0, true, 0, {}}, ReplayCheck{0, true, 0, {}}};
  const size_t empty_world = EncodeReplay(none).size();
  // About three bytes per change of keys and two per hash, nothing per
  // unchanged frame.
  EXPECT_LT(EncodeReplay(r).size(), empty_world + 3600 * 3 + 3600 * 3);
}

TEST(ReplayFile, InputRowsPackIntoTwentyEightBits) {
  platform::InputState in;
  in.rows[0] = {-1, 1, {1, 0, 1, 0, 1}, {0, 1, 1, 0, 0}};
  in.rows[1] = {1, -1, {0, 0, 0, 0, 1}, {1, 1, 1, 1, 1}};
  const uint32_t packed = PackInputRows(in);
  EXPECT_LT(packed, 1u << 28);
  platform::InputState back;
  ASSERT_TRUE(UnpackInputRows(packed, back));
  EXPECT_TRUE(back == in);
  // An axis code of 3 and bits above the rows are no packing's.
  EXPECT_FALSE(UnpackInputRows(3u << 5, back));
  EXPECT_FALSE(UnpackInputRows(3u << (14 + 7), back));
  EXPECT_FALSE(UnpackInputRows(1u << 28, back));
}

// The script table as a play's start leaves it, after the scripts loaded
// before it: the file keeps only what a load of the play's own script does
// not give, and that load into the table read back gives the whole table.
TEST(ReplayFile, AScriptTableSurvivesTheRoundTrip) {
  std::string longer, full;
  for (int i = 0; i < 40; ++i)
    longer += "9999:WAIT:" + std::to_string(i) + ":" + std::to_string(-7 * i) + ":left" + std::to_string(i) + ":right\n";
  for (int i = 0; i < script::kScriptLines + 3; ++i)
    full += std::to_string(i) + ":X:" + std::to_string(i * 1000003) + ":" + std::string(100, char('a' + i % 26)) + "\n";
  const std::string play = "5:EF_CHAPTER\n:12:no keyword\n1:BG_VX:100:2\n";
  struct Case {
    const char* name;
    std::vector<std::string> loads;  // the last is the play's script
  } cases[] = {
      {"the play's script alone", {play}},
      {"after a longer script", {longer, play}},
      {"after a script that filled every slot", {full, longer, play}},
      {"a play's script that fills every slot", {longer, full}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world::World w;
    auto table = std::make_unique<script::ScriptTable>();
    for (const std::string& bytes : c.loads) (void)script::LoadScriptBytes(w, *table, bytes);
    const std::string stored = EncodeScriptTable(*table);
    auto back = std::make_unique<script::ScriptTable>();
    back->lines[7].numbers[0] = 99;  // what the table read into held before goes
    ASSERT_TRUE(DecodeScriptTable(stored, *back));
    // Kept: the slots without a keyword (a line of the play's script without
    // one is kept too: its load gives it again the same).
    for (int slot = 0; slot < script::kScriptLines; ++slot) {
      const script::ScriptLine& line = table->lines[size_t(slot)];
      const bool kept = line.texts[0] == script::ScriptText{};
      EXPECT_TRUE(back->lines[size_t(slot)] == (kept ? line : script::ScriptLine{})) << slot;
    }
    (void)script::LoadScriptBytes(w, *back, c.loads.back());
    EXPECT_TRUE(*back == *table);
  }
}

TEST(ReplayFile, AScriptTableFromDamagedBytesIsRefused) {
  const std::string six_zeros(6, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  } cases[] = {
      {"the last slot", std::string("\x01\xff\x03", 3) + six_zeros + std::string("\x01z\0", 3), true},
      {"no line at all", std::string(1, '\0'), true},
      {"nothing", "", false},
      {"cut short", std::string("\x01\xff\x03", 3) + six_zeros + std::string("\x01z", 2), false},
      {"a byte after its end", std::string("\x01\xff\x03", 3) + six_zeros + std::string("\x01z\0\0", 4), false},
      {"a slot past the table", std::string("\x01\x80\x04", 3) + six_zeros + std::string("\0\0", 2), false},
      {"a line past the table's end after another",
       std::string("\x02\xff\x02", 3) + six_zeros + std::string("\0\0\x80\x01", 4) + six_zeros +
           std::string("\0\0", 2),
       false},
      {"more lines than the table holds", std::string("\x81\x04", 2), false},
      {"a text without its ending zero", std::string("\x01\x00", 2) + six_zeros + "\x80\x01" + std::string(128, 'a') +
                                             std::string(1, '\0'), false},
      {"a number wider than 32 bits", std::string("\x01\x00\x80\x80\x80\x80\x10", 7) + std::string(5, '\0') +
                                          std::string("\0\0", 2), false},
  };
  for (const Case& c : cases) {
    auto table = std::make_unique<script::ScriptTable>();
    EXPECT_EQ(DecodeScriptTable(c.bytes, *table), c.read) << c.name;
  }
  auto table = std::make_unique<script::ScriptTable>();
  ASSERT_TRUE(DecodeScriptTable(cases[0].bytes, *table));
  EXPECT_EQ(script::TextOf(table->lines[511].texts[1]), "z");
  EXPECT_EQ(EncodeScriptTable(*table), cases[0].bytes);
}

TEST(ReplayFile, BytesThatAreNoWholeReplayAreToldApart) {
  const std::string good = EncodeReplay(SampleReplay());
  std::string newer = good;
  newer[8] = static_cast<char>(kReplayFormatVersion + 1);
  struct Case {
    const char* name;
    std::string bytes;
    ReplayError want;
  } cases[] = {
      {"empty", "", ReplayError::kNotAReplay},
      {"text", "# krv-sim input\n10 Z\n", ReplayError::kNotAReplay},
      {"another game's save", std::string("KRVRSAVE") + good.substr(8), ReplayError::kNotAReplay},
      {"the first bytes of the magic", "KRVR", ReplayError::kCutShort},
      {"the magic alone", "KRVRPLAY", ReplayError::kCutShort},
      {"half of it", good.substr(0, good.size() / 2), ReplayError::kCutShort},
      {"all but the checksum's last byte", good.substr(0, good.size() - 1), ReplayError::kCutShort},
      {"a byte too many", good + "x", ReplayError::kDamaged},
      {"a newer format", Reseal(newer), ReplayError::kNewerFormat},
  };
  for (const Case& c : cases) {
    Replay r;
    const platform::Status parsed = ParseReplay(c.bytes, r);
    EXPECT_EQ(ReplayErrorOf(parsed), c.want) << c.name << ": " << parsed.Why();
    // The cause begins with the kind's words.
    EXPECT_EQ(parsed.Why().rfind(c.want == ReplayError::kNone ? "" : DescribeReplayError(c.want), 0), 0u) << c.name;
  }
}

TEST(ReplayFile, TheStartTimeIsKeptAndAFileOfTheOlderFormatStaysAsItWas) {
  for (const int64_t when : {int64_t{1797627873}, int64_t{0}, int64_t{-86400}, int64_t{1} << 40}) {
    Replay r = SampleReplay();
    r.started_utc = when;
    const std::string bytes = EncodeReplay(r);
    EXPECT_EQ(bytes[8], 2);
    Replay back;
    const platform::Status parsed = ParseReplay(bytes, back);
    ASSERT_TRUE(parsed.Ok()) << parsed.Why();
    EXPECT_EQ(back.started_utc, std::optional<int64_t>(when));
    int64_t peeked = 0;
    ASSERT_TRUE(PeekReplayStartTime(std::string_view(bytes).substr(0, kReplayHeadBytes), peeked));
    EXPECT_EQ(peeked, when);
  }
  // Format 1, as every replay written before the start time was kept (the
  // stored ones among them): read without one, written back byte for byte.
  const std::string old = EncodeReplay(SampleReplay());
  EXPECT_EQ(old[8], 1);
  Replay back;
  ASSERT_EQ(ReplayErrorOf(ParseReplay(old, back)), ReplayError::kNone);
  EXPECT_FALSE(back.started_utc.has_value());
  EXPECT_EQ(EncodeReplay(back), old);
  int64_t peeked = 7;
  EXPECT_FALSE(PeekReplayStartTime(old, peeked));
  EXPECT_EQ(peeked, 7);
  // A head cut before the time, or no replay at all, tells nothing.
  Replay timed = SampleReplay();
  timed.started_utc = 5;
  const std::string bytes = EncodeReplay(timed);
  EXPECT_FALSE(PeekReplayStartTime(std::string_view(bytes).substr(0, 40), peeked));
  EXPECT_FALSE(PeekReplayStartTime("not a replay at all, but long enough to hold a header's worth of bytes", peeked));
}

TEST(ReplayFile, OnlyAStageAPlayCanBeOfIsRead) {
  // Stage 0 is the menu's backdrop, no play; past the last stage there is
  // none. Made to fit (checksum and all), they are still refused.
  for (const int stage : {0, 1, 2, world::kLastStage, world::kLastStage + 1, 5, 9, 255}) {
    Replay r = SampleReplay();
    r.stage = stage;
    Replay back;
    const platform::Status parsed = ParseReplay(EncodeReplay(r), back);
    if (world::IsPlayStage(stage)) {
      EXPECT_TRUE(parsed.Ok()) << stage << ": " << parsed.Why();
    } else {
      EXPECT_EQ(ReplayErrorOf(parsed), ReplayError::kDamaged) << stage;
      EXPECT_EQ(parsed.Why(), "a damaged replay (no such stage: " + std::to_string(stage) +
                                  " (a play is of stage 1 to " + std::to_string(world::kLastStage) + "))");
    }
  }
}

TEST(ReplayFile, AReplayWithSlotsNoTableHasIsRefusedWithoutHarm) {
  // A made-up file's table section (as the fuzz target's mutator makes):
  // one line at a slot past the table, before it, at the ends of int, its
  // distance from the slot before written in 64 bits.
  const auto var = [](uint64_t v) {
    std::string out;
    for (; v >= 0x80; v >>= 7) out += char((v & 0x7f) | 0x80);
    return out + char(v);
  };
  const auto u32 = [](size_t n) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += char((n >> (8 * i)) & 0xff);
    return out;
  };
  const Replay r = SampleReplay();
  const std::string good = EncodeReplay(r);
  const std::string table = EncodeScriptTable(r.start.table);
  const size_t at = good.find(u32(table.size()) + table);
  ASSERT_NE(at, std::string::npos);
  for (const int32_t slot : {INT32_MAX, INT32_MIN, -5, script::kScriptLines, script::kScriptLines - 1}) {
    const std::string made_up = var(1) + var(uint64_t(int64_t{slot})) + var(2) + std::string(5 + 2, '\0');
    std::string bad = good;
    bad.replace(at, 4 + table.size(), u32(made_up.size()) + made_up);
    Replay back;
    const platform::Status parsed = ParseReplay(Reseal(bad), back);
    if (slot == script::kScriptLines - 1) {  // the last slot there is: read
      ASSERT_TRUE(parsed.Ok()) << parsed.Why();
      EXPECT_EQ(back.start.table.lines[size_t(slot)].numbers[0], 1);
    } else {
      EXPECT_EQ(parsed.Why(), "a damaged replay (the script table's rest is damaged)") << slot;
    }
  }
}

TEST(ReplayFile, TheLargestReplayTheWriterMakesIsWithinTheSizeBound) {
  // The most frames a replay holds, with every list at its widest: a new
  // key state every frame, a pause from outside before every frame, the
  // pictures in no pattern.
  Replay r = SampleReplay();
  r.frames = kMaxReplayFrames;
  r.started_utc = -1;
  r.game_version = std::string(kMaxGameVersionLength, 'v');
  r.rows.resize(r.frames);
  r.drawn.resize(r.frames);
  r.outside_pauses.resize(size_t(r.frames) + 1);
  uint32_t x = 12345;
  for (uint32_t f = 0; f < r.frames; ++f) {
    x = x * 1103515245u + 12345u;
    r.rows[f] = (x >> 4) & 0x7ffffffu & ~((3u << 5) | (3u << 19));  // no axis code of 3
    r.drawn[f] = (x >> 30) & 1u;
    r.outside_pauses[f] = f;
  }
  r.outside_pauses[r.frames] = r.frames;
  r.checks.clear();
  for (const uint32_t f : ReplayCheckFrames(r.frames)) {
    ReplayCheck c;
    c.frame = f;
    c.has_hash = f == 0 || f == r.frames;
    c.parts.fill(static_cast<uint8_t>(f));
    r.checks.push_back(c);
  }
  const size_t size = EncodeReplay(r).size();
  EXPECT_LE(size, MaxReplayFileBytes());
  // And the bound is no wild guess: within a twentieth of that file.
  EXPECT_LT(MaxReplayFileBytes(), size + size / 20);
}

TEST(ReplayFile, AFileLargerThanAnyReplayIsRefusedBeforeItIsRead) {
  krv_test::TempDir dir;
  const std::string huge = dir / "huge.krvr";
  // Sparse: no disk taken, and no memory either unless someone reads it.
  for (const uint64_t size : {uint64_t(MaxReplayFileBytes()) + 1, uint64_t{3} << 30}) {
    ASSERT_EQ(truncate(huge.c_str(), 0) == 0 || !std::filesystem::exists(huge), true);
    { std::ofstream(huge, std::ios::binary); }
    ASSERT_EQ(truncate(huge.c_str(), off_t(size)), 0);
    std::string bytes = "left over";
    const platform::Status read = ReadReplayFile(huge, bytes);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Why(), "a file of " + std::to_string(size) + " bytes, larger than any replay (at most " +
                              std::to_string(MaxReplayFileBytes()) + ")");
    EXPECT_TRUE(bytes.empty());
  }
  const std::string good = EncodeReplay(SampleReplay());
  krv_test::WriteFile(dir / "good.krvr", good);
  std::string bytes;
  ASSERT_TRUE(ReadReplayFile(dir / "good.krvr", bytes).Ok());
  EXPECT_EQ(bytes, good);
  EXPECT_EQ(ReadReplayFile(dir / "missing.krvr", bytes).Why(), "no such file");
}

TEST(ReplayFile, EveryCutAndEveryChangedByteIsRefused) {
  const std::string good = EncodeReplay(SampleReplay());
  Replay r;
  for (size_t n = 1; n < good.size(); ++n) {
    const ReplayError e = ReplayErrorOf(ParseReplay(std::string_view(good).substr(0, n), r));
    ASSERT_TRUE(e == ReplayError::kCutShort || e == ReplayError::kDamaged) << "cut at " << n;
  }
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x10);
    ASSERT_FALSE(ParseReplay(bad, r).Ok()) << "byte " << i;
  }
}

// Bytes made to pass the checksum: the reader's own checks hold whatever
// the body says (the sanitizer build would see a read out of bounds).
TEST(ReplayFile, MadeUpBodiesAreReadWithinBounds) {
  const std::string good = EncodeReplay(SampleReplay());
  Replay r;
  int refused = 0;
  for (size_t i = 16; i + 4 < good.size(); ++i) {
    for (const uint8_t v : {0x00, 0x7f, 0xff}) {
      std::string bad = good;
      bad[i] = static_cast<char>(v);
      if (!ParseReplay(Reseal(bad), r).Ok()) ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(ReplayFile, AStartWorldNoPlayHoldsIsDamaged) {
  struct Case {
    const char* name;
    void (*spoil)(world::World&);
  } cases[] = {
      {"a float that is not a number", [](world::World& w) { w.player.x = std::nanf(""); }},
      {"an endless float", [](world::World& w) { w.scenery[200].z = INFINITY; }},
      {"a float far off every screen", [](world::World& w) { w.bullets[3].vx = 3e9f; }},
      {"a counter near the end of its range", [](world::World& w) { w.play.pause_hold = 2000000000; }},
  };
  for (const Case& c : cases) {
    Replay r = SampleReplay();
    c.spoil(r.start.world);
    Replay back;
    const platform::Status parsed = ParseReplay(EncodeReplay(r), back);
    EXPECT_EQ(ReplayErrorOf(parsed), ReplayError::kDamaged) << c.name;
    EXPECT_EQ(parsed.Why(), "a damaged replay (the start world is damaged)") << c.name;
  }
  // Values in range that no world of the game holds.
  Replay r = SampleReplay();
  r.start.world.boss1.state = 77;
  Replay back;
  const platform::Status parsed = ParseReplay(EncodeReplay(r), back);
  EXPECT_EQ(ReplayErrorOf(parsed), ReplayError::kDamaged);
  EXPECT_EQ(parsed.Why().rfind("a damaged replay (the start world breaks a rule of the game: boss1.state", 0), 0u)
      << parsed.Why();
}

TEST(ReplayFile, WorldPartHashesTellWhichPartChanged) {
  const world::World a = PlayedWorld();
  const world::WorldPartHashes base = world::HashWorldParts(a);
  struct Case {
    int part;
    void (*change)(world::World&);
  } cases[] = {
      {world::kPlayPart, [](world::World& w) { w.play.end_timer += 1; }},
      {world::kRandomStatePart, [](world::World& w) { w.random_state += 1; }},
      {world::kBulletsPart, [](world::World& w) { w.bullets[255].timer += 1; }},  // a free slot counts too
      {world::kSceneryPart, [](world::World& w) { w.scenery[0].z = 1.5f; }},
      {world::kPolledInputPart, [](world::World& w) { w.input.rows[1].previous[4] ^= 1; }},
  };
  for (const Case& c : cases) {
    world::World b = a;
    c.change(b);
    const world::WorldPartHashes h = world::HashWorldParts(b);
    for (int p = 0; p < world::kWorldParts; ++p)
      EXPECT_EQ(h[p] != base[p], p == c.part) << world::kWorldPartTable[c.part].name << " changed, part " << p;
  }
  world::World z = a;
  z.player.bank = -0.0f;
  world::World plus = a;
  plus.player.bank = 0.0f;
  EXPECT_EQ(world::HashWorldParts(z), world::HashWorldParts(plus));  // -0 and +0 are one value
}

TEST(ReplayFile, ChecksComeAtTheStartEverySixtyFramesAndAtTheEnd) {
  EXPECT_EQ(ReplayCheckFrames(0), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(ReplayCheckFrames(59), (std::vector<uint32_t>{0, 59}));
  EXPECT_EQ(ReplayCheckFrames(60), (std::vector<uint32_t>{0, 60}));
  EXPECT_EQ(ReplayCheckFrames(121), (std::vector<uint32_t>{0, 60, 120, 121}));
}

TEST(ReplayFile, TheRulesDigestFollowsTheStagesScript) {
  EXPECT_EQ(RulesDigestOfScript(1, "1:TOHU_1:0:200\n"), RulesDigestOfScript(1, "1:TOHU_1:0:200\n"));
  EXPECT_NE(RulesDigestOfScript(1, "1:TOHU_1:0:200\n"), RulesDigestOfScript(1, "1:TOHU_1:0:201\n"));
  EXPECT_NE(RulesDigestOfScript(1, "1:TOHU_1:0:200\n"), RulesDigestOfScript(2, "1:TOHU_1:0:200\n"));
}

}  // namespace
}  // namespace replay
