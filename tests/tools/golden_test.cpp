// Golden runs: each tests/golden/NAME.input is a krv-sim input file whose
// "# krv-sim: ..." line gives the run's other arguments (a word naming a file
// of tests/golden is taken from there); NAME.hashes holds the
// world's hash after every frame of that run. A replay that differs names
// the first frame that differs. A change meant to alter the game's behaviour
// rewrites the files with `make golden` (KRV_GOLDEN_UPDATE=1), so that the
// change shows in review as changed golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/run_dir.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;
using krv_test::Lines;
using krv_test::ReadFile;
using krv_test::RunProcess;
using krv_test::TempDir;
using krv_test::WriteFile;
using krv_test::kRunArchive;
using krv_test::kSimProgram;

const fs::path kGoldenDir = fs::path(KRV_SOURCE_DIR) / "tests" / "golden";
constexpr const char* kArgsMark = "# krv-sim:";

std::vector<std::string> GoldenRuns() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kGoldenDir, ec))
    if (e.path().extension() == ".input") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The words after "# krv-sim:" on the input file's first such line.
std::vector<std::string> RunArguments(const std::string& input) {
  std::vector<std::string> args;
  for (const std::string& line : Lines(input)) {
    if (line.rfind(kArgsMark, 0) != 0) continue;
    std::istringstream words(line.substr(std::string(kArgsMark).size()));
    // A word naming a file of tests/golden (a stage script, say) is taken
    // from there.
    for (std::string w; words >> w;)
      args.push_back(fs::is_regular_file(kGoldenDir / w) ? (kGoldenDir / w).string() : w);
    break;
  }
  return args;
}

bool Updating() {
  const char* v = std::getenv("KRV_GOLDEN_UPDATE");
  return v != nullptr && std::string(v) == "1";
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ReplaysFrameByFrame) {
  const fs::path input_path = kGoldenDir / (GetParam() + ".input");
  const fs::path hashes_path = kGoldenDir / (GetParam() + ".hashes");
  const std::optional<std::string> input = ReadFile(input_path.string());
  ASSERT_TRUE(input.has_value()) << input_path;
  std::vector<std::string> args = RunArguments(*input);
  ASSERT_FALSE(args.empty()) << input_path << " has no '" << kArgsMark << "' line";

  TempDir game, work;
  fs::copy_file(kRunArchive, game / "data.prs");
  std::vector<std::string> argv = {kSimProgram, "--dir", game.path().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.insert(argv.end(), {"--input", input_path.string(), "--hash", "--dump", work / "hashes"});
  const auto r = RunProcess(argv, work.path().string(), {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string hashes = ReadFile(work / "hashes").value_or("");

  if (Updating()) {
    WriteFile(hashes_path.string(), hashes);
    std::printf("rewrote %s\n", hashes_path.c_str());
    return;
  }
  const std::optional<std::string> stored = ReadFile(hashes_path.string());
  ASSERT_TRUE(stored.has_value()) << hashes_path << " is missing: `make golden` writes it";
  const std::vector<std::string> want = Lines(*stored), got = Lines(hashes);
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    ASSERT_EQ(got[i], want[i]) << GetParam() << ": the world first differs at line " << i + 1
                               << " of " << hashes_path.filename()
                               << ". If the change of behaviour is meant, `make golden` rewrites the "
                                  "golden files; commit them with the change and say why.";
  }
  EXPECT_EQ(got.size(), want.size()) << GetParam() << ": the run ended after another number of frames";
}

INSTANTIATE_TEST_SUITE_P(Runs, Golden, testing::ValuesIn(GoldenRuns()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Every stored list has its input file, and the other way round.
TEST(GoldenFiles, EachRunHasItsHashesAndNoHashesAreLeftOver) {
  ASSERT_FALSE(GoldenRuns().empty()) << kGoldenDir;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kGoldenDir, ec)) {
    const fs::path p = e.path();
    if (p.extension() == ".hashes") {
      EXPECT_TRUE(fs::exists(fs::path(p).replace_extension(".input"))) << p;
    }
    if (p.extension() == ".input" && !Updating()) {
      EXPECT_TRUE(fs::exists(fs::path(p).replace_extension(".hashes"))) << p;
    }
  }
}

}  // namespace
