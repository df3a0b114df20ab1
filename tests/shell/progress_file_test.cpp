// progress.cfg: what each line holds, the lines skipped with a note naming
// them, the round trip, and the file's own hazards (a link, a folder, a
// file too large).
#include "shell/progress_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"

namespace {

using screens::PlayOutcome;
using screens::Progress;
using screens::RecordCheck;
using screens::RecordEntry;

// Starts from a fresh Progress, so whatever differs from the defaults came from the text. Callers
// that expect no trouble may leave the notes out.
Progress Parse(const std::string& text, std::vector<std::string>* notes_out = nullptr) {
  Progress p;
  std::vector<std::string> notes;
  shell::ParseProgress(text, p, notes);
  if (notes_out != nullptr) *notes_out = notes;
  return p;
}

// Stage 2 has no records here, and the -1 and 129 lie within the -1 to 255 that the parser
// accepts.
Progress Sample() {
  Progress p;
  p.replays_open = true;
  p.boss_seen = {true, false, true};
  p.cleared = {true, true, false};
  RecordEntry a{.score = 12345, .outcome = PlayOutcome::kCleared, .began = 1767478205, .start_lives = 7,
                .pacing_mode = 2, .two_controllers = true, .check = RecordCheck::kPassed,
                .replay = "2027-01-03_23-10-05_stage1_0123450.krvr"};
  // Values a damaged option.cfg gives a play (a byte as it is, -1 past its end).
  RecordEntry b{.score = 99, .outcome = PlayOutcome::kLeft, .began = 0, .start_lives = -1, .pacing_mode = 129,
                .two_controllers = false, .check = RecordCheck::kFailed, .replay = ""};
  // Best score first, as the parser orders them; the other way round, the round trip would not
  // compare equal. The list holds copies, so changing b below leaves stage 1's record alone.
  p.records[0] = {a, b};
  b.check = RecordCheck::kPending;
  b.outcome = PlayOutcome::kGameOver;
  p.records[2] = {b};
  p.kept = {"x.krvr", "2027-01-01_00-00-00_stage2_0000000-2.krvr"};
  return p;
}

TEST(ProgressFile, WhatItWritesReadsBackTheSame) {
  for (const Progress& p : {Progress{}, Sample()}) {
    std::vector<std::string> notes;
    EXPECT_EQ(Parse(shell::FormatProgress(p), &notes), p);
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(notes.empty()) << notes.front();
  }
}

TEST(ProgressFile, ReadsEachEntry) {
  // Covers blank and comment lines, a carriage return at the end, and spaces around or missing
  // beside the '='. A record's nine fields are stage, score, outcome, start time, lives, pacing
  // mode, controllers, check and replay.
  const Progress p = Parse(
      "# a comment\n"
      "\n"
      "replays = open\r\n"
      "  boss=2  \n"
      "cleared = 1\n"
      "record = 2 40 gameover 2027-01-03T22:10:05Z 3 1 1 pending -\n"
      "record = 2 500 left 2026-02-28T23:59:59Z 2 0 2 passed b.krvr\n"
      "kept = a.krvr\n"
      "kept = a.krvr\n");
  EXPECT_TRUE(p.replays_open);
  EXPECT_EQ(p.boss_seen, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(p.cleared, (std::array<bool, 3>{true, false, false}));
  ASSERT_EQ(p.records[1].size(), 2u);
  const RecordEntry& best = p.records[1][0];  // best first, whatever the file's order
  EXPECT_EQ(best.score, 500);
  EXPECT_EQ(best.outcome, PlayOutcome::kLeft);
  // The last second of February 2026, a common year: one more would be 1 March.
  EXPECT_EQ(best.began, 1772323199);
  EXPECT_EQ(best.pacing_mode, 0);
  EXPECT_TRUE(best.two_controllers);
  EXPECT_EQ(best.check, RecordCheck::kPassed);
  EXPECT_EQ(best.replay, "b.krvr");
  // A lone "-" in the file stands for no replay and reads as an empty name.
  EXPECT_EQ(p.records[1][1].replay, "");
  EXPECT_EQ(p.records[1][1].began, 1799014205);
  EXPECT_EQ(p.kept, std::vector<std::string>{"a.krvr"});  // once
}

// Each bad line is put second, between two good ones. It must give exactly one note, with its line
// number and reason, and leave the progress as the other two lines made it.
TEST(ProgressFile, SkipsWhatItCannotReadAndNamesTheLine) {
  struct Case {
    std::string line;
    std::string why;
  };
  // Eight of the nine fields and a closing space, so that the name added to it is the ninth and
  // the only one that can be at fault.
  const std::string good = "record = 1 10 cleared 2027-01-03T22:10:05Z 2 1 1 pending ";
  // Many rows sit just past a limit: 29 February in a common year, hour 24, 256 and -2 lives, 0
  // controllers. The names show that a path, a leading dot or dash, another ending and a control
  // character are each refused.
  const Case cases[] = {
      {"nonsense", "no '='"},
      {"replays = yes", "replays is 'open'"},
      {"boss = 4", "no stage is numbered '4'"},
      {"cleared = 0", "no stage is numbered '0'"},
      {"cleared = 1x", "no stage is numbered '1x'"},
      {"colour = blue", "no entry is named 'colour'"},
      {"record = 1 10 cleared", "a record has nine fields"},
      {"record = 1 -5 cleared 2027-01-03T22:10:05Z 2 1 1 pending -", "a score is a whole number from 0"},
      {"record = 1 99999999999 cleared 2027-01-03T22:10:05Z 2 1 1 pending -", "a score is a whole number from 0"},
      {"record = 1 10 won 2027-01-03T22:10:05Z 2 1 1 pending -", "an outcome is cleared, gameover or left"},
      {"record = 1 10 cleared 2027-02-29T22:10:05Z 2 1 1 pending -", "a start time is written 2027-01-03T22:10:05Z"},
      {"record = 1 10 cleared 2027-01-03 2 1 1 pending -", "a start time is written 2027-01-03T22:10:05Z"},
      {"record = 1 10 cleared 2027-01-03T24:00:00Z 2 1 1 pending -", "a start time is written 2027-01-03T22:10:05Z"},
      {"record = 1 10 cleared 2027-01-03T22:10:05Z 256 1 1 pending -", "start lives are -1 to 255"},
      {"record = 1 10 cleared 2027-01-03T22:10:05Z -2 1 1 pending -", "start lives are -1 to 255"},
      {"record = 1 10 cleared 2027-01-03T22:10:05Z 2 256 1 pending -", "a pacing mode is -1 to 255"},
      {"record = 1 10 cleared 2027-01-03T22:10:05Z 2 1 0 pending -", "controllers are 1 or 2"},
      {"record = 1 10 cleared 2027-01-03T22:10:05Z 2 1 1 maybe -", "a check is pending, passed or failed"},
      {good + "../../etc/passwd.krvr", "a replay is a file name ending in .krvr, or -"},
      {good + ".hidden.krvr", "a replay is a file name ending in .krvr, or -"},
      {good + "notes.txt", "a replay is a file name ending in .krvr, or -"},
      {"kept = sub/dir.krvr", "a replay is a file name ending in .krvr"},
      {"kept = -rf.krvr", "a replay is a file name ending in .krvr"},
      {"kept = a\x1b[2J.krvr", "a replay is a file name ending in .krvr"},
      {"no\x1b[2Jentry = 1", "no entry is named 'no\\x1b[2Jentry'"},
      {"boss = \x1b]0;x\x07", "no stage is numbered '\\x1b]0;x\\x07'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notes;
    const Progress p = Parse("replays = open\n" + c.line + "\nboss = 1\n", &notes);
    ASSERT_EQ(notes.size(), 1u) << c.line;
    // rfind from position 0 asks whether the note starts with this text. The colon after the
    // reason pins its end, so "ending in .krvr" does not pass for "ending in .krvr, or -".
    EXPECT_EQ(notes[0].rfind("progress.cfg line 2: " + c.why + ": ", 0), 0u) << notes[0];
    EXPECT_EQ(notes[0].find('\x1b'), std::string::npos);  // control characters are not echoed
    // The lines around it still count, and the bad line changed nothing.
    Progress expected;
    expected.replays_open = true;
    expected.boss_seen[0] = true;
    EXPECT_EQ(p, expected) << c.line;
  }
}

TEST(ProgressFile, AStageKeepsTenRecords) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "record = 3 " + std::to_string(i) + " left 2027-01-03T22:10:05Z 2 1 1 pending -\n";
  std::vector<std::string> notes;
  const Progress p = Parse(text, &notes);
  EXPECT_EQ(p.records[2].size(), 10u);
  EXPECT_EQ(p.records[2].front().score, 9);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find("line 11: a stage keeps ten records"), std::string::npos);
}

TEST(ProgressFile, UtcTimesRoundTrip) {
  // The start of 1970, a leap day in a century year, a plain time, and the last second of the year
  // 9999, the largest that four year digits can hold.
  for (const int64_t t : {int64_t(0), int64_t(951782400) /* 2000-02-29 */, int64_t(1767478205), int64_t(253402300799)}) {
    // Starts at -1, since 0 is one of the times tested and would hide a parse that set nothing.
    int64_t back = -1;
    EXPECT_TRUE(shell::ParseUtcTime(shell::FormatUtcTime(t), back)) << t;
    EXPECT_EQ(back, t);
  }
  EXPECT_EQ(shell::FormatUtcTime(1767478205), "2026-01-03T22:10:05Z");
  int64_t t = 0;
  // In turn: before 1970, month 13, 29 February in 2100 (divisible by 100 but not by 400), no Z, a
  // small t, and a sign in place of a digit.
  for (const char* bad : {"1969-12-31T23:59:59Z", "2027-13-01T00:00:00Z", "2100-02-29T00:00:00Z",
                          "2027-01-03T22:10:05", "2027-01-03t22:10:05Z", "+027-01-03T22:10:05Z"})
    EXPECT_FALSE(shell::ParseUtcTime(bad, t)) << bad;
}

TEST(ProgressFile, SavesByReplacingAndRefusesALink) {
  // Must come first: the file names below are relative and belong in this temporary folder.
  krv_test::InTempDir here;
  namespace fs = std::filesystem;
  EXPECT_EQ(shell::LoadProgress(), Progress{});  // none yet: the fresh progress
  const Progress p = Sample();
  ASSERT_TRUE(shell::SaveProgress(p).Ok());
  EXPECT_EQ(shell::LoadProgress(), p);

  // A link at the name is not read, not written through and not replaced.
  fs::rename(shell::kProgressFile, "elsewhere.cfg");
  // The link leads to the good file just saved, so a fresh Progress from the load shows that the
  // link itself was refused, not its contents.
  fs::create_symlink("elsewhere.cfg", shell::kProgressFile);
  EXPECT_EQ(shell::LoadProgress(), Progress{});
  const platform::Status s = shell::SaveProgress(Progress{});
  EXPECT_FALSE(s.Ok());
  EXPECT_NE(s.Why().find("symbolic link"), std::string::npos) << s.Why();
  EXPECT_TRUE(fs::is_symlink(shell::kProgressFile));
  // An empty progress was offered to the save, so the full text still here shows nothing went
  // through the link.
  EXPECT_EQ(krv_test::ReadFile("elsewhere.cfg"), shell::FormatProgress(p));

  // Nor is a folder, and a file far too large is not read.
  fs::remove(shell::kProgressFile);
  // The remove before this took away the link, not its target, so elsewhere.cfg stays in the
  // folder until the end.
  fs::create_directory(shell::kProgressFile);
  EXPECT_FALSE(shell::SaveProgress(p).Ok());
  EXPECT_EQ(shell::LoadProgress(), Progress{});
  fs::remove(shell::kProgressFile);
  // Too large by the 15 bytes of its first line, and otherwise readable: that line alone would set
  // replays_open. A fresh result therefore means the size was refused.
  krv_test::WriteFile(shell::kProgressFile, "replays = open\n" + std::string(shell::kMaxProgressBytes, '#'));
  EXPECT_EQ(shell::LoadProgress(), Progress{});

  // A save leaves no new file behind beside the name.
  fs::remove(shell::kProgressFile);
  ASSERT_TRUE(shell::SaveProgress(p).Ok());
  int files = 0;
  // Counts everything but elsewhere.cfg. The one file left is the progress file; a working copy
  // left by the save would make it two.
  for (const auto& entry : fs::directory_iterator(".")) files += entry.path().filename() != "elsewhere.cfg" ? 1 : 0;
  EXPECT_EQ(files, 1);
}

}  // namespace
