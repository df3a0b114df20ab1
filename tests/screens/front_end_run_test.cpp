// The front end in whole runs of krv-sim on the real data.prs: the credits
// ending by their timer, the cycle credits, title, main menu, a play and back
// with the plays counted into option.cfg, the two-controller start, and one
// whole cycle through the option screen into a play that is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"

namespace {

using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;
using krv_test::kPackProgram;
using krv_test::kRunArchive;
using krv_test::kSimProgram;

// A dump line's integer members by name (the first of each name).
using Line = std::map<std::string, int64_t>;

std::vector<Line> ReadDump(const std::string& text) {
  static const std::regex member(R"re("([a-z_]+)":(-?\d+))re");
  static const std::regex sounds(R"re("sounds":\[([0-9,]*)\])re");
  std::vector<Line> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    Line l;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), member); it != std::sregex_iterator(); ++it)
      l.emplace((*it)[1], std::stoll((*it)[2]));
    std::smatch m;
    // The first sound started in the frame, -1 for none.
    l["first_sound"] = std::regex_search(line, m, sounds) && m[1].length() > 0 ? std::stoi(m[1]) : -1;
    out.push_back(l);
    start = end + 1;
  }
  return out;
}

class FrontEndRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kRunArchive));
    std::filesystem::copy_file(kRunArchive, game_ / "data.prs");
    // Ten better plays of every stage already: the plays of these runs enter
    // no records, so they go from their end straight to the credits.
    std::string progress;
    for (int stage = 1; stage <= 3; ++stage)
      for (int i = 0; i < 10; ++i)
        progress += "record = " + std::to_string(stage) + " 999999 cleared 2027-01-01T00:00:00Z 2 1 1 passed -\n";
    WriteFile(game_ / "progress.cfg", progress);
  }
  std::vector<Line> Run(int frames, const std::string& input) {
    WriteFile(work_ / "input.txt", input);
    const auto r = RunProcess({kSimProgram, "--dir", game_.path().string(), "--frames", std::to_string(frames), "--input",
                               work_ / "input.txt", "--dump", work_ / "dump.jsonl", "--brief"},
                              work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadDump(ReadFile(work_ / "dump.jsonl").value_or(""));
  }
  // Frames at which the scene changed, with the new scene.
  static std::vector<std::pair<int, int>> Switches(const std::vector<Line>& dump) {
    std::vector<std::pair<int, int>> out;
    int scene = 0;
    for (const Line& l : dump) {
      const int now = int(l.at("scene"));
      if (now != scene) out.emplace_back(int(l.at("frame")), now);
      scene = now;
    }
    return out;
  }
  TempDir game_, work_;
};

TEST_F(FrontEndRun, TheCreditsLast240DrawnFramesWithoutInput) {
  const std::vector<Line> dump = Run(260, "");
  ASSERT_EQ(dump.size(), 260u);
  EXPECT_EQ(dump[0].at("credit_timer"), 1);  // the first picture is drawn before the first update
  EXPECT_EQ(dump[239].at("credit_timer"), 240);
  EXPECT_EQ(dump[239].at("scene"), 0);
  // The 241st draw hands over to the menu, which opens on its title.
  EXPECT_EQ(Switches(dump), (std::vector<std::pair<int, int>>{{240, 2}}));
  EXPECT_EQ(dump[240].at("menu_state"), 0);
  EXPECT_EQ(dump[240].at("play_state"), 2);
}

TEST_F(FrontEndRun, TwoPlaysStartedFromTheMenuAreCountedAndSavedAtExit) {
  const std::vector<Line> dump = Run(1000,
                                     "# credits, title, main menu, stage 1\n"
                                     "10 Z\n12\n20 Z\n22\n60 Z\n62\n"
                                     "# pause and hold button 0 until the play is left\n"
                                     "100 P\n102\n110 Z\n200\n"
                                     "# a new press on the credits, the title, down to stage 2\n"
                                     "210 Z\n212\n220 Z\n222\n260 DOWN\n262\n270 Z\n272\n"
                                     "300 P\n302\n310 Z\n400\n"
                                     "420 ESC\n");
  ASSERT_EQ(dump.size(), 421u);  // Escape ends the run after its frame
  EXPECT_EQ(Switches(dump), (std::vector<std::pair<int, int>>{
                                {10, 2}, {60, 1}, {170, 0}, {210, 2}, {270, 1}, {370, 0}}));
  struct Want {
    int frame;
    std::map<std::string, int64_t> members;
  } wants[] = {
      {10, {{"menu_state", 0}, {"stage", 0}, {"games_started", 0}, {"first_sound", -1}}},
      {20, {{"menu_state", 1}, {"menu_entry_delay", 0}, {"first_sound", 15}}},
      {50, {{"menu_entry_delay", 30}}},
      {60, {{"stage", 1}, {"play_state", 0}, {"games_started", 1}, {"two_controller", 0}, {"first_sound", 15}}},
      {220, {{"menu_state", 1}, {"menu_cursor", 0}}},  // the cursor chosen last time
      {260, {{"menu_cursor", 1}, {"previous_cursor", 0}, {"repeat_counter", 0}}},
      {270, {{"stage", 2}, {"games_started", 2}, {"first_sound", 15}}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.frame);
    for (const auto& [name, value] : w.members) EXPECT_EQ(dump[w.frame].at(name), value) << name;
  }
  EXPECT_EQ(ReadFile(game_ / "option.cfg"), std::string("\x00\x02\x01\x00\x01\x02\x03\x04\x02", 9));
}

TEST_F(FrontEndRun, TheSecondJoysticksButton0StartsATwoControllerPlay) {
  const std::vector<Line> dump = Run(70, "10 Z\n12\n20 Z\n22\n60 J1.B0\n62\n");
  ASSERT_EQ(dump.size(), 70u);
  EXPECT_EQ(dump[60].at("scene"), 1);
  EXPECT_EQ(dump[60].at("two_controller"), 1);
  EXPECT_EQ(dump[60].at("first_sound"), 19);
}

// The game's own archive with its stage 1 script replaced: one block put on
// the craft once the shield of the play's start has gone, so that a play of
// stage 1 is lost at a known frame whatever the real stage holds.
bool PackWithStage1(const TempDir& where, const std::string& stage1, const std::string& archive) {
  const std::string files = where / "files";
  if (RunProcess({kPackProgram, "extract", kRunArchive, files}, where.path().string()).exit_code != 0) return false;
  WriteFile(files + "/stage1.txt", stage1);
  std::vector<std::string> args = {kPackProgram, "create", archive};
  for (const std::string& name : krv_test::ListDir(files)) args.push_back(files + "/" + name);
  return RunProcess(args, where.path().string()).exit_code == 0;
}

TEST_F(FrontEndRun, CreditsTitleOptionsAPlayLostAndBackToTheCredits) {
  std::filesystem::remove(game_ / "data.prs");
  TempDir pack;
  ASSERT_TRUE(PackWithStage1(pack, "# One block on the craft.\n200:TOHU_2:120:240:0:1\n", game_ / "data.prs"));
  const std::vector<Line> dump = Run(2000,
                                     "# credits, title, main menu\n10 Z\n12\n20 Z\n22\n"
                                     "# up to the options item (wrapping), into the option screen\n60 UP\n61\n70 Z\n72\n"
                                     "# down to the lives item (wrapping from the exit item)\n"
                                     "110 DOWN\n111\n130 DOWN\n131\n150 DOWN\n151\n"
                                     "# lives 2 -> 3 -> 0 (the first five plays offer 0 to 3)\n160 Z\n162\n170 Z\n172\n"
                                     "# up to the exit item and back to the title\n180 UP\n181\n200 UP\n201\n220 UP\n221\n"
                                     "230 Z\n232\n"
                                     "# title, main menu (on stage 1 again), stage 1\n240 Z\n242\n280 Z\n282\n"
                                     "# the play is lost; button 0 ends the game-over wait, then Escape on the credits\n"
                                     "700 Z\n702\n720 ESC\n");
  ASSERT_EQ(dump.size(), 721u);
  EXPECT_EQ(Switches(dump), (std::vector<std::pair<int, int>>{{10, 2}, {280, 1}, {700, 0}}));
  struct Want {
    int frame;
    std::map<std::string, int64_t> members;
  } wants[] = {
      {60, {{"menu_state", 1}, {"menu_cursor", 5}}},
      {70, {{"menu_state", 2}, {"menu_cursor", 8}, {"option_entry_delay", 0}, {"first_sound", 15}}},
      {150, {{"menu_cursor", 2}}},
      {160, {{"start_lives", 3}, {"first_sound", 15}}},
      {170, {{"start_lives", 0}}},
      {220, {{"menu_cursor", 8}}},
      {230, {{"menu_state", 0}, {"menu_cursor", 0}, {"first_sound", 15}}},
      {280, {{"stage", 1}, {"play_state", 0}, {"games_started", 1}, {"lives", 0}}},
      {479, {{"play_state", 0}}},
      {480, {{"play_state", 1}, {"first_sound", 17}}},
      {699, {{"play_state", 1}, {"scene", 1}}},
      {700, {{"scene", 0}, {"credit_timer", 0}}},
      {720, {{"scene", 0}, {"credit_timer", 20}}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.frame);
    for (const auto& [name, value] : w.members) EXPECT_EQ(dump[w.frame].at(name), value) << name;
  }
  // Lives 0 and one play started, saved at the exit.
  EXPECT_EQ(ReadFile(game_ / "option.cfg"), std::string("\x00\x00\x01\x00\x01\x02\x03\x04\x01", 9));
}

// A player who has played before: the shelf from the main menu's REPLAYS,
// a replay watched from it (four times as fast with button 0 held), back on
// the shelf at the same line when it ends, and throw back to the main menu
// on the REPLAYS item. Nothing here is a play of the player's: progress.cfg
// keeps its records.
TEST_F(FrontEndRun, CreditsMenuShelfWatchShelfMenu) {
  const std::string replay = "2027-01-03_18-40-12_stage2_0023450.krvr";
  std::filesystem::create_directory(game_ / "replays");
  std::filesystem::copy_file(std::string(KRV_SOURCE_DIR) + "/tests/replays/stage2_game_over.krvr",
                             game_.path() / "replays" / replay);
  const std::string progress = "replays = open\nkept = " + replay + "\n";
  WriteFile(game_ / "progress.cfg", progress);
  const std::vector<Line> dump = Run(1000,
                                     "# credits, title, main menu, down to REPLAYS\n10 Z\n12\n20 Z\n22\n"
                                     "60 DOWN\n61\n80 DOWN\n81\n100 DOWN\n101\n120 DOWN\n121\n130 Z\n132\n"
                                     "# the shelf takes input once it has slid in: watch, fast\n170 Z\n172\n180 Z\n700\n"
                                     "# back on the shelf: throw goes back to the main menu\n800 C\n802\n"
                                     "900 ESC\n");
  ASSERT_EQ(dump.size(), 901u);
  const std::vector<std::pair<int, int>> switches = Switches(dump);
  ASSERT_EQ(switches.size(), 3u);
  EXPECT_EQ(switches[0], (std::pair<int, int>{10, 2}));
  EXPECT_EQ(switches[1], (std::pair<int, int>{170, 1}));
  // 1960 recorded updates, four a frame from frame 180 on.
  EXPECT_EQ(switches[2].second, 2);
  EXPECT_GT(switches[2].first, 170 + 1960 / 4);
  EXPECT_LT(switches[2].first, 180 + 1960 / 4 + 20);
  const int back = switches[2].first;
  struct Want {
    int frame;
    std::map<std::string, int64_t> members;
  } wants[] = {
      {130, {{"menu_state", 3}, {"menu_cursor", 4}, {"first_sound", 15}}},
      {169, {{"scene", 2}, {"menu_state", 3}}},
      {170, {{"scene", 1}, {"stage", 2}, {"first_sound", 15}}},
      {back, {{"scene", 2}, {"menu_state", 3}, {"stage", 0}}},  // the backdrop again,
      {back + 1, {{"play_state", 2}}},                           // held by the menu's update
      {799, {{"menu_state", 3}}},
      {800, {{"menu_state", 1}, {"menu_cursor", 4}, {"menu_entry_delay", 0}, {"first_sound", 15}}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.frame);
    for (const auto& [name, value] : w.members) EXPECT_EQ(dump[size_t(w.frame)].at(name), value) << name;
  }
  EXPECT_EQ(ReadFile(game_ / "progress.cfg"), progress) << "watching earns nothing";
  EXPECT_TRUE(std::filesystem::exists(game_.path() / "replays" / replay));
}

// A replay opened from outside (--replay) goes on to the shelf once REPLAYS
// is open, and to the credits, as always, before.
TEST_F(FrontEndRun, AReplayFromOutsideGoesOnToTheShelfOnceItIsOpen) {
  const std::string replay = std::string(KRV_SOURCE_DIR) + "/tests/replays/stage1_pacing2_left.krvr";  // 1501 updates
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "shelf open" : "shelf closed");
    WriteFile(game_ / "progress.cfg", open ? "replays = open\n" : "");
    const auto r = RunProcess({kSimProgram, "--dir", game_.path().string(), "--frames", "1600", "--replay", replay,
                               "--dump", work_ / "dump.jsonl", "--brief"},
                              work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<Line> dump = ReadDump(ReadFile(work_ / "dump.jsonl").value_or(""));
    ASSERT_EQ(dump.size(), 1600u);
    const std::vector<std::pair<int, int>> switches = Switches(dump);
    ASSERT_FALSE(switches.empty());
    const std::pair<int, int> after = switches.back();
    EXPECT_EQ(after.second, open ? 2 : 0);
    EXPECT_NEAR(after.first, 1501, 2);
    if (open) {
      EXPECT_EQ(dump[size_t(after.first)].at("menu_state"), 3);
    }
  }
}

// PRACTICE once a boss was met: the chooser, stage 1 from just before its
// boss, the play left by the pause's long hold, and back on the chooser.
// A practice play enters no records and earns nothing.
TEST_F(FrontEndRun, APracticePlayEarnsNothingAndGoesBackToTheChooser) {
  const std::string progress = "boss = 1\n";
  WriteFile(game_ / "progress.cfg", progress);
  const std::vector<Line> dump = Run(500,
                                     "# credits, title, main menu, down to PRACTICE\n10 Z\n12\n20 Z\n22\n"
                                     "60 DOWN\n61\n80 DOWN\n81\n100 DOWN\n101\n130 Z\n132\n"
                                     "# the boss point, start\n170 RIGHT\n171\n190 RIGHT\n191\n200 Z\n202\n"
                                     "# pause and hold button 0 until the play is left\n240 P\n242\n250 Z\n400\n");
  ASSERT_EQ(dump.size(), 500u);
  const std::vector<std::pair<int, int>> switches = Switches(dump);
  ASSERT_EQ(switches.size(), 3u);
  EXPECT_EQ(switches[1], (std::pair<int, int>{200, 1}));
  EXPECT_EQ(switches[2].second, 2);
  EXPECT_EQ(dump[130].at("menu_state"), 4);
  EXPECT_EQ(dump[200].at("stage"), 1);
  EXPECT_EQ(dump[200].at("games_started"), 0) << "a practice play is not a play started";
  EXPECT_EQ(dump[size_t(switches[2].first)].at("menu_state"), 4);
  EXPECT_EQ(ReadFile(game_ / "progress.cfg"), progress);
}

}  // namespace
