// The front end in whole runs of krv-sim on the real data.prs: the credits
// ending by their timer, the cycle credits, title, main menu, a play and back
// with the plays counted into option.cfg, and the two-controller start.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace {

using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;

const std::string kSim = std::string(KRV_RUN_DIR) + "/krv-sim";
const std::string kArchive = std::string(KRV_RUN_DIR) + "/data.prs";

// A dump line's integer members by name (the first of each name).
using Line = std::map<std::string, long long>;  // the generator's state needs more than int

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
    ASSERT_TRUE(std::filesystem::exists(kArchive));
    std::filesystem::copy_file(kArchive, game_ / "data.prs");
  }
  std::vector<Line> Run(int frames, const std::string& input) {
    WriteFile(work_ / "input.txt", input);
    const auto r = RunProcess({kSim, "--dir", game_.path().string(), "--frames", std::to_string(frames), "--input",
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
      if (l.at("scene") != scene) out.emplace_back(l.at("frame"), l.at("scene"));
      scene = l.at("scene");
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
    std::map<std::string, int> members;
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

}  // namespace
