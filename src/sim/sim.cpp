// krv-sim's run: the game's own start-up and loop on the headless platform.
#include "sim/sim.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/clock_headless.h"
#include "platform/input_headless.h"
#include "json/json_writer.h"
#include "platform/music.h"
#include "platform/music_headless.h"
#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "platform/sound.h"
#include "platform/sound_headless.h"
#include "platform/window.h"
#include "render/recording_device.h"
#include "sim/frame_png.h"
#include "screens/front_state.h"
#include "script/dump.h"
#include "script/hooks.h"
#include "shell/game.h"
#include "shell/option_file.h"
#include "shell/pacing.h"
#include "replay/replay_record.h"
#include "shell/scenes.h"
#include "world/dump.h"
#include "world/invariants.h"
#include "world/play.h"

namespace sim {

using shell::Game;
using shell::GameServices;
using shell::RunResult;
using shell::kSceneCredits;

namespace {

}  // namespace

void AppendDumpLineStart(std::string& out, int64_t frame, int32_t scene, const std::vector<int>& sounds,
                         const std::vector<std::string>& music) {
  json::Writer j(out);
  j.BeginObject().Key("frame").Int(frame).Key("scene").Int(scene);
  j.Key("sounds").BeginArray();
  for (const int id : sounds) j.Int(id);
  j.EndArray();
  j.Key("music").BeginArray();
  for (const std::string& command : music) j.String(command);
  j.EndArray();
}

void AppendInputJson(const platform::InputState& input, std::string& out) {
  json::Writer j(out, json::Writer::kMembers);
  j.Key("input").BeginArray();
  for (const platform::InputRow& row : input.rows) {
    j.BeginObject().Key("x").Int(row.x).Key("y").Int(row.y);
    j.Key("held").BeginArray();
    for (const uint8_t b : row.held) j.Int(b);
    j.EndArray().Key("prev").BeginArray();
    for (const uint8_t b : row.previous) j.Int(b);
    j.EndArray().EndObject();
  }
  j.EndArray();
}

namespace {

// The whole of a file named by an option (--input, --script): only a plain
// file is read, so a folder or a named pipe is refused at once with a message
// instead of running on nothing or waiting for a writer.
bool ReadOptionFile(const char* option, const std::string& path, std::string& text) {
  const platform::Status read = platform::ReadPlainFile(path.c_str(), text);
  if (read.Ok()) return true;
  std::fprintf(stderr, "krv-sim: %s %s: %s\n", option, platform::PrintableText(path).c_str(), platform::PrintableText(read.Why()).c_str());
  return false;
}

// The --script file must be a plain file that can be read; anything else
// (missing, a folder, a named pipe, a device) is a bad argument. Each play of
// the stage reads it again, as the game reads the stage's own file.
platform::Status CheckReadablePlainFile(const std::string& path) {
  int fd = -1;
  platform::Status opened = platform::OpenPlainFileForReading(path.c_str(), fd);
  if (opened.Ok()) close(fd);
  return opened;
}

class SimRun {
 public:
  SimRun(Game& game, const SimOptions& options, SimInputScript script, std::FILE* dump,
         std::filesystem::path shots_dir)
      : game_(game), options_(options), script_(std::move(script)), dump_(dump), shots_dir_(std::move(shots_dir)) {}

  // Each pass of the loop moves the virtual clock one frame period on, in
  // whole milliseconds rounded up, from the start of the run.
  void BeforePass() {
    // The first pass starts the play of --stage, at the clock's first value,
    // before the first picture and the first update.
    if (passes_ == 0 && options_.stage >= 0) StartStage();
    ++passes_;
    const uint32_t target = start_ + static_cast<uint32_t>(std::ceil(double(passes_) * shell::kFramePeriod));
    if (static_cast<int32_t>(target - platform::TimeGetTime()) > 0) platform::headless::SetClock(target);
  }

  bool BeforeUpdate() {
    if (frame_ >= options_.frames || !broken_.Ok()) return false;
    while (next_step_ < script_.steps.size() && script_.steps[next_step_].frame <= frame_) {
      Hold(script_.steps[next_step_].held);
      ++next_step_;
    }
    return true;
  }

  void AfterUpdate() {
    std::vector<int> sounds = platform::headless::TakeStartedSounds();
    std::vector<std::string> music = platform::headless::TakeMusicCommands();
    const int32_t scene = game_.scene;
    // A switch made by a draw since the last frame counts as this frame's.
    const bool switched = scene != last_scene_;
    last_scene_ = scene;
    // A runner's aid for trying stages: the craft never dies.
    if (options_.invulnerable && game_.world.player.invuln < 1) game_.world.player.invuln = 1;
    if (options_.check && broken_.Ok()) {
      broken_ = world::CheckWorldInvariants(game_.world, {.start_lives = game_.settings.options.start_lives});
      if (!broken_.Ok())
        std::fprintf(stderr, "krv-sim: frame %" PRId64 ": a broken invariant: %s\n", frame_, broken_.Why().c_str());
    }
    if (dump_ != nullptr && (frame_ % options_.every == 0 || switched)) {
      std::string& line = line_;  // keeps its capacity from line to line
      line.clear();
      if (options_.hash) {
        json::Writer j(line);
        j.BeginObject().Key("frame").Int(frame_).Key("hash").Hex(world::HashWorld(game_.world), 16);
      } else {
        AppendDumpLineStart(line, frame_, scene, sounds, music);
        AppendInputJson(game_.input.taken, line);
        if (options_.full) {
          world::AppendWorldJsonFull(game_.world, line);
        } else {
          world::AppendWorldJson(game_.world, line, options_.brief);
        }
        screens::AppendFrontEndJson(line, game_.front, game_.settings.options, game_.world);
        if (options_.full) script::AppendScriptTableJson(game_.script.table, line);
      }
      line += "}\n";
      if (std::fwrite(line.data(), 1, line.size(), dump_) != line.size()) write_failed_ = true;
    }
    ++frame_;
  }

  // The picture drawn now shows the state after the last update made.
  void AfterDraw() {
    if (frame_ == 0) return;
    const int64_t shown = frame_ - 1;
    if (std::find(options_.shot_frames.begin(), options_.shot_frames.end(), shown) ==
        options_.shot_frames.end())
      return;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06" PRId64 ".png", shown);
    const std::string path = (shots_dir_ / name).string();
    if (const platform::Status saved = SaveFramePng(path.c_str()); !saved.Ok()) {
      std::fprintf(stderr, "krv-sim: could not save %s (%s)\n", platform::PrintableText(path).c_str(), platform::PrintableText(saved.Why()).c_str());
      write_failed_ = true;
    }
  }

  void Start() {
    start_ = options_.clock;
    platform::headless::SetClock(start_);
    if (options_.has_wall_clock) platform::headless::SetWallClock(options_.wall_clock);
    // The world as at program start, but for the generator's state.
    if (options_.has_rng) game_.world.random_state = options_.rng;
    for (int slot = 0; slot < kSimJoysticks; ++slot)
      if (script_.joystick_named[slot]) platform::headless::AttachJoystick(slot, true);
  }

  // --stage: past the front-end into a play.
  void StartStage() { shell::StartStageDirectly(game_, options_.stage); }

  int64_t FramesRun() const { return frame_; }
  bool WriteFailed() const { return write_failed_; }
  bool InvariantBroken() const { return !broken_.Ok(); }

 private:
  void Hold(const SimHeldKeys& held) {
    using platform::headless::Key;
    const int escape = static_cast<int>(Key::Escape);
    // Escape going down is also the key message that ends the game.
    if (held.keyboard[escape] && !held_.keyboard[escape])
      platform::PostEvent(platform::WindowEvent::EscapeKey);
    for (int k = 0; k < kSimKeyboardKeys; ++k) platform::headless::SetKey(static_cast<Key>(k), held.keyboard[k]);
    for (int slot = 0; slot < kSimJoysticks; ++slot)
      if (script_.joystick_named[slot]) platform::headless::SetJoystick(slot, held.joysticks[slot]);
    held_ = held;
  }

  Game& game_;
  const SimOptions& options_;
  SimInputScript script_;
  std::FILE* dump_;
  std::filesystem::path shots_dir_;
  SimHeldKeys held_;
  size_t next_step_ = 0;
  int64_t frame_ = 0;
  int64_t passes_ = 0;
  uint32_t start_ = 0;
  int32_t last_scene_ = kSceneCredits;  // the scene after the last update
  bool write_failed_ = false;
  platform::Status broken_;  // the first broken invariant (--check)
  std::string line_;
};

}  // namespace

int RunSim(const SimOptions& options) {
  if (!options.verify_files.empty()) return VerifyReplays(options);
  SimInputScript script;
  if (!options.input_file.empty()) {
    std::string text;
    if (!ReadOptionFile("--input", options.input_file, text)) return 2;
    if (const platform::Status parsed = ParseSimInput(text, script); !parsed.Ok()) {
      std::fprintf(stderr, "krv-sim: %s: %s\n", platform::PrintableText(options.input_file).c_str(), platform::PrintableText(parsed.Why()).c_str());
      return 2;
    }
  }
  // The run's game, made here so the dump reads its world and settings.
  const auto game = std::make_unique<Game>();
  if (!options.replay_file.empty()) {
    if (const platform::Status loaded = game->watch.Load(options.replay_file); !loaded.Ok()) {
      std::fprintf(stderr, "krv-sim: --replay %s\n", platform::PrintableText(loaded.Why()).c_str());
      return 2;
    }
  }
  std::error_code ec;
  if (!options.script_file.empty()) {
    // Taken from where krv-sim was started, like the input file.
    if (const platform::Status readable = CheckReadablePlainFile(options.script_file); !readable.Ok()) {
      std::fprintf(stderr, "krv-sim: --script %s: %s\n", platform::PrintableText(options.script_file).c_str(),
                   platform::PrintableText(readable.Why()).c_str());
      return 2;
    }
    // Every play of the stage reads it in place of the stage's own file.
    game->script.ReadInstead(world::StageScriptFileOf(options.stage).name,
                             std::filesystem::absolute(options.script_file, ec).string());
  }
  const std::filesystem::path dir = std::filesystem::canonical(options.dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "krv-sim: --dir %s is not a folder\n", options.dir.c_str());
    return 2;
  }
  std::filesystem::path shots_dir;
  if (!options.shots_dir.empty()) {
    shots_dir = std::filesystem::absolute(options.shots_dir, ec);
    std::filesystem::create_directories(shots_dir, ec);
    if (!std::filesystem::is_directory(shots_dir)) {
      std::fprintf(stderr, "krv-sim: cannot make --shots folder %s\n", options.shots_dir.c_str());
      return 1;
    }
  }
  std::FILE* dump = nullptr;
  if (!options.dump_file.empty()) {
    dump = std::fopen(options.dump_file.c_str(), "w");
    if (dump == nullptr) {
      std::fprintf(stderr, "krv-sim: cannot write dump file %s\n", options.dump_file.c_str());
      return 1;
    }
  }
  if (!options.record_file.empty())
    game->live.recorder.SetSaving(replay::ReplaySaving::kFile,
                                  std::filesystem::absolute(options.record_file, ec).string());
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "krv-sim: cannot enter %s\n", dir.c_str());
    if (dump) std::fclose(dump);
    return 1;
  }

  platform::UseBackend(platform::Backend::Headless);
  SimRun run(*game, options, std::move(script), dump, shots_dir);
  run.Start();

  // A lock per run folder, so that two runs never share one folder's files
  // while runs in different folders go side by side.
  GameServices services;
  services.lock_folder = ".";
  if (options.gl) {
    services.create_device = render::CreateGlDevice;
  } else {
    services.create_device = [](std::unique_ptr<render::Device>& d) {
      d = render::CreateRecordingDevice();
      return platform::Status{};
    };
  }
  services.before_pass = [&run] { run.BeforePass(); };
  services.before_update = [&run] { return run.BeforeUpdate(); };
  services.after_update = [&run] { run.AfterUpdate(); };
  services.after_draw = [&run] { run.AfterDraw(); };

  const RunResult result = shell::RunGame(*game, services);
  bool failed = run.WriteFailed();
  if (dump != nullptr && std::fclose(dump) != 0) failed = true;
  switch (result) {
    case RunResult::AlreadyRunning:
      std::fprintf(stderr, "krv-sim: another run is using %s\n", dir.c_str());
      return 1;
    case RunResult::StartupFailed:
      std::fprintf(stderr, "krv-sim: the game did not start (see the message above)\n");
      return 1;
    case RunResult::Ran:
      break;
  }
  if (run.InvariantBroken()) return 1;
  if (run.FramesRun() < options.frames)
    std::fprintf(stderr, "krv-sim: the game quit after %" PRId64 " frames\n", run.FramesRun());
  if (!options.record_file.empty() && game->live.recorder.LastSaved().empty()) {
    std::fprintf(stderr, "krv-sim: no play was recorded into %s\n", options.record_file.c_str());
    failed = true;
  }
  if (failed) {
    std::fprintf(stderr, "krv-sim: some output could not be written\n");
    return 1;
  }
  return 0;
}

}  // namespace sim
