// krv-sim end to end: the real data.prs, the game's start-up and shut-down,
// input from a file and the dump lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "platform/single_instance.h"
#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"
#include "support/text.h"

namespace {

using krv_test::Lines;
using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;
using krv_test::kRunArchive;
using krv_test::kSimProgram;

// The frame and scene of a dump line.
std::pair<int, int> FrameAndScene(const std::string& line) {
  // Static, so the pattern is compiled once and not for each of the hundreds of lines read. The
  // head must be in this exact order, while anything may follow the music list up to the closing
  // brace. Lines of a --hash run have no scene and do not match.
  static const std::regex head(R"(^\{"frame":(\d+),"scene":(\d+),"sounds":\[[0-9,]*\],"music":\[.*\].*\}$)");
  std::smatch m;
  // No run has a negative frame or scene, so a malformed line fails the caller's comparison
  // instead of passing as frame 0.
  if (!std::regex_match(line, m, head)) return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// Each test gets its own object, so its own pair of folders: game_ plays the installed game, work_
// is where the program runs. Keeping them apart lets a test compare the whole listing of game_
// with what a run may leave there.
class Sim : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kRunArchive));
    std::filesystem::copy_file(kRunArchive, game_ / "data.prs");
    // Kept to show after a run that the archive was not written to.
    archive_ = *ReadFile(game_ / "data.prs");
  }
  // Runs krv-sim in work_, so a relative name such as dump.jsonl lands there and not in the game's
  // folder. An empty `input` means no --input at all, which leaves a test free to pass its own in
  // `args`.
  krv_test::ProcessResult Run(std::vector<std::string> args, const std::string& input = "") {
    if (!input.empty()) {
      WriteFile(work_ / "input.txt", input);
      args.insert(args.end(), {"--input", work_ / "input.txt"});
    }
    // Goes in front last, since RunProcess executes the first word and it needs the full path.
    args.insert(args.begin(), kSimProgram);
    // SDL's dummy driver lets the run start on a machine without a sound device.
    return RunProcess(args, work_.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  }
  TempDir game_, work_;
  std::string archive_;
};

TEST_F(Sim, Runs300FramesAndLeavesTheFolderAsFoundPlusTheOptionsAndTheProgress) {
  const auto r = Run({"--dir", game_.path().string(), "--frames", "300", "--dump", "dump.jsonl"},
                     "10 Z\n12\n20 Z\n22\n60 Z\n62\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // ListDir sorts and also returns hidden names, so this equally shows that no .lock or
  // half-written file is left.
  EXPECT_EQ(ListDir(game_.path()), (std::vector<std::string>{"data.prs", "option.cfg", "progress.cfg"}));
  // The play left by the end of the run is stage 1's best (no replay: krv-sim records none).
  EXPECT_NE(ReadFile(game_ / "progress.cfg").value_or("").find("\nrecord = 1 0 left "), std::string::npos)
      << ReadFile(game_ / "progress.cfg").value_or("");
  EXPECT_EQ(ReadFile(game_ / "data.prs"), archive_);
  // The length 9 is needed: the first byte is NUL, and without a length the string would end there
  // and be empty.
  EXPECT_EQ(ReadFile(game_ / "option.cfg"), std::string("\x00\x02\x01\x00\x01\x02\x03\x04\x01", 9));

  const std::vector<std::string> lines = Lines(*ReadFile(work_ / "dump.jsonl"));
  // One line for each frame, 0 to 299; the loop below indexes by it.
  ASSERT_EQ(lines.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    const auto [frame, scene] = FrameAndScene(lines[i]);
    ASSERT_EQ(frame, i) << lines[i].substr(0, 120);
    // Z pressed at frame 10 leaves the credits, at frame 20 the title for the
    // main menu, and at frame 60 (once the main menu takes input) starts a play.
    EXPECT_EQ(scene, i < 10 ? 0 : i < 60 ? 2 : 1) << "frame " << i;
  }
}

TEST_F(Sim, DumpsEveryKFramesAndAtEverySceneSwitch) {
  const auto r = Run({"--dir", game_.path().string(), "--frames", "300", "--dump", "dump.jsonl", "--every",
                      "50", "--brief"},
                     "10 Z\n12\n20 Z\n22\n60 Z\n62\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<int> frames;
  for (const std::string& line : Lines(*ReadFile(work_ / "dump.jsonl"))) frames.push_back(FrameAndScene(line).first);
  // The multiples of 50 below 300, plus the switches at 10 (scene 0 to 2) and 60 (2 to 1). Frame
  // 20 is missing because the title and the main menu are both scene 2.
  EXPECT_EQ(frames, (std::vector<int>{0, 10, 50, 60, 100, 150, 200, 250}));
}

TEST_F(Sim, HashRunsAreRepeatable) {
  const std::string input = "3 J0.B0\n5\n8 Z RIGHT\n9\n40 UP X\n90\n";
  std::string dumps[2];
  // Both runs use the same folders, so the second starts with whatever the first left in the
  // game's folder, and its dump must be read before the next run writes to the same name.
  for (std::string& dump : dumps) {
    const auto r = Run({"--dir", game_.path().string(), "--frames", "120", "--dump", "hash.jsonl", "--hash"}, input);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    dump = *ReadFile(work_ / "hash.jsonl");
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  const std::vector<std::string> lines = Lines(dumps[0]);
  ASSERT_EQ(lines.size(), 120u);
  EXPECT_TRUE(std::regex_match(lines[7], std::regex(R"(^\{"frame":7,"hash":"[0-9a-f]{16}"\}$)"))) << lines[7];
}

TEST_F(Sim, TheFirstJoystickIsAttachedWhenTheFileNamesIt) {
  // Button 0 of the first joystick confirms like Z.
  const auto r = Run({"--dir", game_.path().string(), "--frames", "30", "--dump", "dump.jsonl"}, "5 J0.B0\n7\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Lines(*ReadFile(work_ / "dump.jsonl"));
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(FrameAndScene(lines[4]).second, 0);
  EXPECT_EQ(FrameAndScene(lines[5]).second, 2);
}

TEST_F(Sim, EscapeEndsTheRunThroughTheFullShutDown) {
  const auto r = Run({"--dir", game_.path().string(), "--frames", "300", "--dump", "dump.jsonl"}, "30 ESC\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Frames 0 to 30: the frame in which Escape is pressed still gets its line.
  EXPECT_EQ(Lines(*ReadFile(work_ / "dump.jsonl")).size(), 31u);
  // No progress.cfg here, since no play was started; option.cfg is written all the same.
  EXPECT_EQ(ListDir(game_.path()), (std::vector<std::string>{"data.prs", "option.cfg"}));
}

TEST_F(Sim, BadArgumentsAndInputFilesExitWith2) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    // Text that must appear somewhere in standard error, usually the argument or input line at
    // fault.
    std::string message;
  };
  const std::string dir = game_.path().string();
  std::filesystem::create_directory(work_ / "folder");
  ASSERT_EQ(mkfifo((work_ / "pipe").c_str(), 0600), 0);
  // A case gives either `input`, which Run writes to a file and passes on, or its own --input. In
  // "frames going back" the second line repeats frame 5: equal numbers are refused too.
  const Case cases[] = {
      {"no folder", {"--frames", "10"}, "", "--dir"},
      {"no frame count", {"--dir", dir}, "", "--frames"},
      {"frame count not a number", {"--dir", dir, "--frames", "ten"}, "", "--frames"},
      {"negative frame count", {"--dir", dir, "--frames", "-1"}, "", "--frames"},
      {"every 0", {"--dir", dir, "--frames", "10", "--every", "0"}, "", "--every"},
      {"unknown argument", {"--dir", dir, "--frames", "10", "--fast"}, "", "--fast"},
      {"value missing", {"--dir", dir, "--frames"}, "", "--frames"},
      {"shots without the GL device", {"--dir", dir, "--frames", "10", "--shot", "3", "--shots", "s"}, "", "--gl"},
      {"folder that does not exist", {"--dir", dir + "/nope", "--frames", "10"}, "", "nope"},
      {"input file missing", {"--dir", dir, "--frames", "10", "--input", "/nonexistent/in.txt"}, "", "in.txt"},
      {"input file is a folder", {"--dir", dir, "--frames", "10", "--input", work_ / "folder"}, "",
       "--input " + (work_ / "folder") + ": a folder, not a plain file"},
      // Nobody writes to the pipe: the run must not wait for a writer.
      {"input file is a named pipe", {"--dir", dir, "--frames", "10", "--input", work_ / "pipe"}, "",
       "--input " + (work_ / "pipe") + ": a named pipe, not a plain file"},
      {"unknown key", {"--dir", dir, "--frames", "10"}, "0 Z\n4 Q\n", "line 2"},
      {"frames going back", {"--dir", dir, "--frames", "10"}, "5 Z\n5 X\n", "line 2"},
      {"no frame number", {"--dir", dir, "--frames", "10"}, "Z 5\n", "line 1"},
      {"third joystick", {"--dir", dir, "--frames", "10"}, "1 J2.B0\n", "J2.B0"},
      {"wall clock not a number", {"--dir", dir, "--frames", "10", "--wall-clock", "noon"}, "", "--wall-clock"},
      {"wall clock before 1970", {"--dir", dir, "--frames", "10", "--wall-clock", "-60"}, "", "--wall-clock"},
  };
  for (const Case& c : cases) {
    const auto r = Run(c.args, c.input);
    EXPECT_EQ(r.exit_code, 2) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    // All cases share one folder, so a file left by one would also fail those after it.
    EXPECT_EQ(ListDir(game_.path()), std::vector<std::string>{"data.prs"}) << c.name;
  }
}

TEST_F(Sim, AFailedStartExitsWith1) {
  std::filesystem::remove(game_ / "data.prs");
  const auto r = Run({"--dir", game_.path().string(), "--frames", "10"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Unpackに失敗しますた。"), std::string::npos) << r.err;
  // A failed start saves no options and leaves no lock file.
  EXPECT_TRUE(ListDir(game_.path()).empty());
}

TEST_F(Sim, ASecondRunInTheSameFolderIsRefused) {
  // This process stands for a run in progress; its lock lasts while it lives.
  bool in_use = false;
  ASSERT_TRUE(platform::AcquireFolderLock(game_.path().c_str(), in_use).Ok());
  const auto r = Run({"--dir", game_.path().string(), "--frames", "10"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("another run is using"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // The refused run must leave the holder's .lock in place.
  EXPECT_EQ(ListDir(game_.path()), (std::vector<std::string>{".lock", "data.prs"}));
  platform::ReleaseFolderLocks();
  // Other folders are free.
  TempDir other;
  std::filesystem::copy_file(kRunArchive, other / "data.prs");
  // Needs its own data.prs, as a start without one exits with 1.
  EXPECT_EQ(Run({"--dir", other.path().string(), "--frames", "10"}).exit_code, 0);
}

TEST_F(Sim, HelpExitsWith0) {
  const auto r = Run({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("usage: krv-sim"), std::string::npos);
}

}  // namespace
