// krv-soak: the game's own start-up, scenes, world and shut-down on the
// headless platform, run after run in one folder with random input, until
// the frames asked for are played.
//   krv-soak --frames N [--seed S] [--dir DIR]
// Each run picks an option file (none, the defaults, pacing mode 2, 16-bit
// colour, lives 255, damaged ones), a clock, a generator state, whether the
// craft is kept alive, whether two pads are plugged in, and how long it runs
// (a few end by Escape). The input
// is a player of sorts: at the credits it waits or presses fire, in the menu
// and the option screen it moves and confirms at random, in a play it flies
// with fire mostly held, slows down, throws, pauses and holds buttons long in
// the pause. After every frame the world's invariants are checked; after
// every run the folder must hold what it held before plus option.cfg (and
// progress.cfg, read back whole, when a play earned something), and
// nothing hidden. Exit status 0 when all held, 1 at the first that did not
// (with the run, frame and what broke), 2 on bad use.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/clock_headless.h"
#include "platform/input_headless.h"
#include "platform/message_box_headless.h"
#include "platform/music_headless.h"
#include "platform/plain_file.h"
#include "platform/sound_headless.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "render/recording_device.h"
#include "script/hooks.h"
#include "screens/front_state.h"
#include "screens/scene_id.h"
#include "shell/game.h"
#include "shell/option_file.h"
#include "shell/pacing.h"
#include "shell/progress_file.h"
#include "shell/scenes.h"
#include "world/invariants.h"
#include "world/play.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Key;

constexpr const char* kUsage = "usage: krv-soak --frames N [--seed S] [--dir DIR]\n";

struct OptionFile {
  const char* name;
  bool present;
  std::vector<uint8_t> bytes;
};

// The option files the runs start from; "random" is filled per run.
std::vector<OptionFile> OptionFiles() {
  return {
      {"none", false, {}},
      {"defaults", true, {0, 2, 1, 0, 1, 2, 3, 4, 0}},
      {"pacing 2", true, {0, 2, 2, 0, 1, 2, 3, 4, 3}},
      {"16-bit colour", true, {1, 3, 0, 0, 1, 2, 3, 4, 40}},
      {"lives 255", true, {0, 255, 1, 0, 1, 2, 3, 4, 255}},
      {"damaged: empty", true, {}},
      {"damaged: 3 bytes", true, {7, 9, 5}},
      {"damaged: 20 bytes", true, std::vector<uint8_t>(20, 0xC8)},
      {"damaged: random", true, {}},
  };
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// The random player. Each choice of keys is held for a while; what it
// chooses depends on the scene and the play's state.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : rng_(seed) {}

  void Step(int32_t scene, const world::World& w) {
    if (--left_ > 0) return;
    keys_ = {};
    if (scene == screens::kSceneCredits) {
      if (Chance(30)) {
        Press(Key::Z, 1, 4);
      } else {
        Wait(10, 200);
      }
    } else if (scene == screens::kSceneMenu) {
      // The menu and the option screen: moves, confirmations, the odd X.
      const int pick = Below(100);
      if (pick < 45) {
        keys_[size_t(Below(4))] = true;  // Left, Right, Up, Down
        left_ = Between(1, 20);
      } else if (pick < 70) {
        Press(Key::Z, 1, 3);
      } else if (pick < 75) {
        Press(Key::X, 1, 3);
      } else {
        Wait(1, 40);
      }
    } else if (w.play.state == world::kPaused) {
      const int pick = Below(100);
      if (pick < 25) {
        Press(static_cast<Key>(static_cast<int>(Key::Z) + Below(4)), 20, 100);  // long holds leave at 61
      } else if (pick < 85) {
        Press(Key::P, 1, 2);
      } else {
        Wait(1, 60);
      }
    } else if (w.play.state == world::kGameOver || w.play.state == world::kStageClear) {
      if (Chance(20)) {
        Press(Key::Z, 1, 3);
      } else {
        Fly(true);
      }
    } else {
      Fly(false);
    }
  }

  const std::array<bool, size_t(Key::Count)>& keys() const { return keys_; }

  // The second pad's player: the stick pushed about, a button now and then.
  platform::JoystickState SecondPad() {
    if (--pad_left_ <= 0) {
      pad_ = {};
      pad_.x = (Below(3) - 1) * 30000;
      pad_.y = (Below(3) - 1) * 30000;
      for (auto& b : pad_.buttons) b = Chance(10) ? 0x80 : 0;
      pad_left_ = Between(1, 60);
    }
    return pad_;
  }

 private:
  void Fly(bool quiet) {
    const int pick = Below(1000);
    const int x = Below(3), y = Below(3);
    if (x == 1) keys_[size_t(Key::Left)] = true;
    if (x == 2) keys_[size_t(Key::Right)] = true;
    if (y == 1) keys_[size_t(Key::Up)] = true;
    if (y == 2) keys_[size_t(Key::Down)] = true;
    keys_[size_t(Key::Z)] = !quiet && Chance(75);
    left_ = Between(1, 50);
    if (quiet) return;
    if (pick < 80) {
      Press(Key::X, 1, 3);  // slow motion
    } else if (pick < 180) {
      keys_[size_t(Key::C)] = true;  // a throw
      left_ = Between(3, 40);
    } else if (pick < 186) {
      Press(Key::P, 1, 2);  // the pause
    } else if (pick < 200) {
      // Everything held for a long time.
      for (const Key k : {Key::Z, Key::X, Key::C, Key::V}) keys_[size_t(k)] = true;
      left_ = Between(200, 600);
    } else if (pick < 225) {
      Wait(30, 300);
    }
  }
  void Press(Key key, int least, int most) {
    keys_[size_t(key)] = true;
    left_ = Between(least, most);
  }
  void Wait(int least, int most) {
    keys_ = {};
    left_ = Between(least, most);
  }
  int Below(int n) { return static_cast<int>(rng_() % uint32_t(n)); }
  int Between(int least, int most) { return least + Below(most - least + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

  std::mt19937 rng_;
  std::array<bool, size_t(Key::Count)> keys_{};
  int left_ = 0;
  platform::JoystickState pad_;
  int pad_left_ = 0;
};

struct RunPlan {
  const OptionFile* options;
  std::vector<uint8_t> option_bytes;
  uint32_t clock;
  uint32_t generator;
  bool invulnerable;
  bool two_pads;  // two joysticks plugged in (the menu can then give the companion to the second)
  int64_t frames;
  int64_t escape_at;  // -1: runs to its frame count
  uint32_t input_seed;
};

struct Totals {
  int64_t frames = 0;
  std::array<int, world::kLastStage + 1> stage_plays{};
  int bosses = 0, option_screens = 0, two_controller_plays = 0;
  int runs = 0, plays = 0, pauses = 0, game_overs = 0, clears = 0, slow_frames = 0;
  int max_bullets = 0, max_effects = 0, max_enemies = 0, max_scenery = 0;
  int64_t max_score = 0;
};

class Soak {
 public:
  Soak(fs::path dir, uint32_t seed) : dir_(std::move(dir)), rng_(seed) {}

  // Plays runs until `frames` frames; "" when everything held.
  std::string Play(int64_t frames) {
    const std::vector<OptionFile> files = OptionFiles();
    while (totals_.frames < frames) {
      RunPlan plan;
      plan.options = &files[rng_() % files.size()];
      plan.option_bytes = plan.options->bytes;
      if (std::strcmp(plan.options->name, "damaged: random") == 0)
        for (int i = 0; i < 9; ++i) plan.option_bytes.push_back(uint8_t(rng_()));
      plan.clock = rng_();
      plan.generator = rng_();
      plan.invulnerable = rng_() % 2 == 0;
      plan.two_pads = rng_() % 3 == 0;
      plan.frames = std::min<int64_t>(frames - totals_.frames, 10000 + int64_t(rng_() % 110000));
      plan.escape_at = rng_() % 6 == 0 ? int64_t(rng_() % uint32_t(plan.frames)) : -1;
      plan.input_seed = rng_();
      const std::string problem = Run(plan);
      if (!problem.empty()) return problem;
      if (platform::IsStopRequested()) break;  // Ctrl+C: the run ended cleanly, and so does the soak
    }
    return "";
  }

  const Totals& totals() const { return totals_; }

 private:
  std::string Run(const RunPlan& plan) {
    ++totals_.runs;
    const std::string option_path = (dir_ / shell::kOptionFile).string();
    std::error_code ec;
    fs::remove(option_path, ec);
    if (plan.options->present) {
      platform::FileReplacement f;
      const std::vector<uint8_t>& bytes = plan.option_bytes;
      if (!f.Begin(option_path).Ok() ||
          (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.stream()) != bytes.size()) ||
          !f.Finish(false).Ok())
        return "cannot write option.cfg";
    }
    std::set<std::string> expected = Names(dir_);
    expected.insert(shell::kOptionFile);

    // A fresh program: the game and the script as at start, no key held.
    const auto owned = std::make_unique<shell::Game>();  // holds worlds: too big for the stack
    shell::Game& game = *owned;
    game.world.random_state = plan.generator;
    platform::headless::ReleaseAllKeys();
    for (int slot = 0; slot < 2; ++slot) platform::headless::AttachJoystick(slot, plan.two_pads);
    platform::headless::SetClock(plan.clock);
    platform::headless::ClearMessageBoxes();

    RandomPlayer player(plan.input_seed);
    int64_t frame = 0, passes = 0;
    std::string broken;
    int32_t last_state = -1;
    shell::GameServices services;
    services.create_device = [](std::unique_ptr<render::Device>& d) {
      d = render::CreateRecordingDevice();
      return platform::Status{};
    };
    services.before_pass = [&] {
      ++passes;
      const uint32_t target = plan.clock + static_cast<uint32_t>(std::ceil(double(passes) * shell::kFramePeriod));
      if (static_cast<int32_t>(target - platform::TimeGetTime()) > 0) platform::headless::SetClock(target);
    };
    services.before_update = [&] {
      if (frame >= plan.frames || !broken.empty()) return false;
      if (frame == plan.escape_at) platform::PostEvent(platform::WindowEvent::EscapeKey);
      player.Step(game.scene, game.world);
      for (int k = 0; k < int(Key::Count); ++k) {
        if (Key(k) == Key::Escape) continue;
        platform::headless::SetKey(Key(k), player.keys()[size_t(k)]);
      }
      if (plan.two_pads) platform::headless::SetJoystick(1, player.SecondPad());
      return true;
    };
    services.after_update = [&] {
      world::World& w = game.world;
      if (plan.invulnerable && w.player.invuln < 1) w.player.invuln = 1;
      (void)platform::headless::TakeStartedSounds();
      (void)platform::headless::TakeMusicCommands();
      if (broken.empty()) {
        const platform::Status kept = world::CheckWorldInvariants(w, {.start_lives = game.settings.options.start_lives});
        if (!kept.Ok()) broken = "frame " + std::to_string(frame) + ": " + kept.Why();
      }
      Note(game, last_state);
      ++frame;
    };
    const shell::RunResult result = shell::RunGame(game, services);
    totals_.frames += frame;
    const std::string where = "run " + std::to_string(totals_.runs) + " (options " + plan.options->name +
                              ", clock " + std::to_string(plan.clock) + ", input seed " +
                              std::to_string(plan.input_seed) + ")";
    if (result != shell::RunResult::Ran)
      return where + (result == shell::RunResult::AlreadyRunning ? ": the lock was taken" : ": the game did not start");
    if (!broken.empty()) return where + ", " + broken;
    const std::set<std::string> after = Names(dir_);
    // A run whose plays earned something writes progress.cfg: it must read
    // back whole, no line skipped.
    if (after.count(shell::kProgressFile) != 0) {
      std::string text;
      screens::Progress progress;
      std::vector<std::string> notes;
      if (!platform::ReadPlainFile((dir_ / shell::kProgressFile).c_str(), text).Ok())
        return where + ": progress.cfg cannot be read";
      shell::ParseProgress(text, progress, notes);
      if (!notes.empty()) return where + ": progress.cfg has a line the game cannot read: " + notes.front();
      expected.insert(shell::kProgressFile);
    }
    if (after != expected)
      return where + ": the folder holds '" + Join(after) + "', not '" + Join(expected) + "'";
    std::string bytes;
    if (!platform::ReadPlainFile(option_path.c_str(), bytes).Ok() || bytes.size() != size_t(shell::kOptionFileSize))
      return where + ": option.cfg is not the 9 bytes it should be";
    return "";
  }

  void Note(const shell::Game& game, int32_t& last_state) {
    const world::World& w = game.world;
    const bool in_play = game.scene == screens::kSceneGame;
    if (in_play && w.play.state != last_state) {
      if (w.play.state == world::kPlaying && last_state != world::kPaused) {
        ++totals_.plays;
        if (w.play.stage >= 0 && w.play.stage <= world::kLastStage) ++totals_.stage_plays[size_t(w.play.stage)];
        if (w.play.two_controllers) ++totals_.two_controller_plays;
      }
      if (w.play.state == world::kPaused) ++totals_.pauses;
      if (w.play.state == world::kGameOver) ++totals_.game_overs;
      if (w.play.state == world::kStageClear) ++totals_.clears;
    }
    last_state = in_play ? w.play.state : -1;
    const bool options_open = game.scene == screens::kSceneMenu && game.front.menu_state == screens::kMenuOptions;
    if (options_open && !options_open_) ++totals_.option_screens;
    options_open_ = options_open;
    bool boss = false;
    for (const world::Enemy& e : w.enemies) boss = boss || e.type == 20 || e.type == 21;
    if (in_play && boss && !boss_seen_) ++totals_.bosses;
    boss_seen_ = in_play && boss;
    if (in_play && w.slow.on) ++totals_.slow_frames;
    const world::TableCounts n = world::CountLiveSlots(w);
    totals_.max_bullets = std::max(totals_.max_bullets, n.bullets);
    totals_.max_effects = std::max(totals_.max_effects, n.effects);
    totals_.max_enemies = std::max(totals_.max_enemies, n.enemies);
    totals_.max_scenery = std::max(totals_.max_scenery, n.scenery);
    totals_.max_score = std::max<int64_t>(totals_.max_score, w.player.score);
  }

  fs::path dir_;
  std::mt19937 rng_;
  Totals totals_;
  bool boss_seen_ = false;
  bool options_open_ = false;
};

bool ParseNumber(const char* text, uint64_t& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0' && errno == 0 && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t frames = 0, seed = 1;
  bool have_frames = false;
  std::string dir_arg;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--frames") {
      have_frames = ParseNumber(argv[++i], frames);
      if (!have_frames) break;
    } else if (i + 1 < argc && arg == "--seed") {
      if (!ParseNumber(argv[++i], seed)) {
        have_frames = false;
        break;
      }
    } else if (i + 1 < argc && arg == "--dir") {
      dir_arg = argv[++i];
    } else {
      have_frames = false;
      break;
    }
  }
  if (!have_frames) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  // data.prs from beside the program, into a folder of the soak's own.
  std::error_code ec;
  const fs::path archive = fs::read_symlink("/proc/self/exe", ec).parent_path() / "data.prs";
  fs::path dir;
  bool own_dir = false;
  if (dir_arg.empty()) {
    std::string pattern = (fs::temp_directory_path() / "krv-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("krv-soak: mkdtemp");
      return 1;
    }
    dir = pattern;
    own_dir = true;
  } else {
    dir = fs::absolute(dir_arg);
    fs::create_directories(dir, ec);
  }
  fs::copy_file(archive, dir / "data.prs", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "krv-soak: cannot copy %s into %s: %s\n", archive.c_str(), dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::FILE* own = std::fopen((dir / "notes.txt").c_str(), "w");  // a file of the player's
  if (own != nullptr) {
    std::fputs("not the game's\n", own);
    std::fclose(own);
  }
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "krv-soak: cannot enter %s\n", dir.c_str());
    return 1;
  }
  // The unpack's progress lines would be most of the output.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;

  platform::UseBackend(platform::Backend::Headless);
  const auto started = std::chrono::steady_clock::now();
  Soak soak(dir, static_cast<uint32_t>(seed));
  const std::string problem = soak.Play(static_cast<int64_t>(frames));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Totals& t = soak.totals();
  std::fprintf(stderr,
               "krv-soak: %" PRId64 " frames in %d runs, %.1f s (%.0f frames/s); %d plays (stage 1: %d, stage 2: %d, stage 3: %d), "
               "%d bosses, %d with two controllers, %d option screens, %d pauses, %d game overs, %d stage clears, %d slow-motion frames; most live slots: "
               "%d bullets, %d effects, %d enemies, %d scenery; best score %" PRId64 "\n",
               t.frames, t.runs, seconds, double(t.frames) / std::max(seconds, 1e-9), t.plays, t.stage_plays[1],
               t.stage_plays[2], t.stage_plays[3], t.bosses, t.two_controller_plays, t.option_screens, t.pauses, t.game_overs, t.clears, t.slow_frames, t.max_bullets, t.max_effects, t.max_enemies, t.max_scenery,
               t.max_score);
  if (!problem.empty()) {
    std::fprintf(stderr, "krv-soak: %s\nkrv-soak: the folder is kept: %s\n", problem.c_str(), dir.c_str());
    return 1;
  }
  if (own_dir) fs::remove_all(dir, ec);
  return 0;
}
