// krv-sim --verify: replays played back headless, as fast as they go.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/music_headless.h"
#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "platform/single_instance.h"
#include "platform/sound_headless.h"
#include "platform/stop_signals.h"
#include "platform/version.h"
#include "replay/replay_file.h"
#include "replay/replay_play.h"
#include "script/hooks.h"
#include "shell/archive.h"
#include "sim/sim.h"

namespace sim {
namespace {

// The headless sound and music keep what was played for the runner to
// take; a verification wants none of it.
void DiscardHeadlessLogs() {
  (void)platform::headless::TakeStartedSounds();
  (void)platform::headless::TakeMusicCommands();
}

// The line krv-sim --verify prints for a replay file's contents (after the
// name and ": "), and whether it matched. The working folder must hold the
// game's unpacked data (the stage scripts the playback loads).
struct VerifyOutcome {
  bool ok = false;
  uint32_t frames = 0;  // updates made
  std::string line;
};

VerifyOutcome VerifyReplayBytes(std::string_view bytes) {
  VerifyOutcome out;
  const auto read = std::make_unique<replay::Replay>();  // its start's script table is large: not for the stack
  const replay::Replay& recording = *read;
  if (const platform::Status parsed = replay::ParseReplay(bytes, *read); !parsed.Ok()) {
    out.line = parsed.Why();
    return out;
  }
  if (recording.rules_digest != replay::RulesDigestOfStage(recording.stage)) {
    out.line = "recorded with other rules (game " + recording.game_version + ", stage " +
               std::to_string(recording.stage) + "'s script or the game's rules differ from this build's, game " +
               platform::GameVersion() + ")";
    return out;
  }
  const auto owned = std::make_unique<world::World>();  // large records: not for the stack
  world::World& w = *owned;
  const auto script = std::make_unique<script::PlayScript>();
  render::SceneCounters counters;  // of pictures nobody sees
  replay::ReplayPlayback playback(recording);
  playback.Start(w, *script);
  while (!playback.Done() && playback.FirstMismatch() == nullptr) {
    if (platform::IsStopRequested()) {
      out.line = "stopped by a signal at frame " + std::to_string(playback.Frame());
      return out;
    }
    (void)playback.Step(w, *script, counters);
    if (playback.Frame() % 1024 == 0) DiscardHeadlessLogs();
  }
  DiscardHeadlessLogs();
  out.frames = playback.Frame();
  if (const replay::ReplayMismatch* m = playback.FirstMismatch()) {
    out.line = "differs at frame " + std::to_string(m->frame) + ", first in " + m->part;
    return out;
  }
  out.ok = true;
  out.line = "OK (" + std::to_string(recording.frames) + " frames)";
  return out;
}

}  // namespace

int VerifyReplays(const SimOptions& options) {
  // Ctrl+C, SIGTERM and SIGHUP stop the run as they stop the rest of
  // krv-sim: at the next frame, with the unpacked data and the scratch
  // folder removed on the way out.
  const platform::StopSignals stop_signals;
  // The files' names as typed, from where krv-sim was started; each file is
  // read when its turn comes, so that many large ones are not all held at once.
  std::vector<std::filesystem::path> paths;
  for (const std::string& name : options.verify_files) {
    std::error_code absolute_ec;
    std::filesystem::path full = std::filesystem::absolute(name, absolute_ec);
    paths.push_back(absolute_ec ? std::filesystem::path(name) : full);
  }

  // The data goes into --dir, or into a folder of our own beside nothing.
  std::error_code ec;
  std::filesystem::path dir;
  std::filesystem::path archive;
  bool temporary = false;
  if (!options.dir.empty()) {
    dir = std::filesystem::canonical(options.dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
      std::fprintf(stderr, "krv-sim: --dir %s is not a folder\n", options.dir.c_str());
      return 2;
    }
    archive = dir / "data.prs";
    bool in_use = false;
    if (const platform::Status lock = platform::AcquireFolderLock(dir.c_str(), in_use); !lock.Ok()) {
      if (in_use) std::fprintf(stderr, "krv-sim: another run is using %s\n", dir.c_str());
      else std::fprintf(stderr, "krv-sim: %s\n", platform::PrintableText(lock.Why()).c_str());
      return 1;
    }
  } else {
    archive = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "data.prs";
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "krv-verify-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "krv-sim: cannot make a temporary folder\n");
      return 1;
    }
    dir = pattern;
    temporary = true;
  }
  // Whichever way the run ends from here: the lock given up, the scratch
  // folder removed (the unpacked files go before it, below).
  struct Leave {
    const std::filesystem::path& dir;
    bool temporary;
    ~Leave() {
      platform::ReleaseFolderLocks();
      std::error_code ignored;
      if (temporary) std::filesystem::remove(dir, ignored);
    }
  } const leave{dir, temporary};

  platform::UseBackend(platform::Backend::Headless);
  shell::ArchiveTable table;
  if (const platform::Status unpacked = shell::UnpackArchiveTo(archive.c_str(), dir.c_str(), table, nullptr);
      !unpacked.Ok()) {
    std::fprintf(stderr, "krv-sim: cannot unpack %s: %s\n", platform::PrintableText(archive.string()).c_str(), platform::PrintableText(unpacked.Why()).c_str());
    return platform::IsStopRequested() ? 1 : 2;
  }
  const std::filesystem::path started_in = std::filesystem::current_path(ec);
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "krv-sim: cannot enter %s\n", dir.c_str());
    shell::RemoveArchiveFiles(dir.c_str(), table);
    return 1;
  }

  bool all_ok = true;
  uint64_t frames = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (size_t i = 0; i < options.verify_files.size() && !platform::IsStopRequested(); ++i) {
    const std::string& name = options.verify_files[i];
    std::string bytes;
    if (const platform::Status read = replay::ReadReplayFile(paths[i].string(), bytes); !read.Ok()) {
      std::printf("%s: %s\n", platform::PrintableText(name).c_str(), platform::PrintableText(read.Why()).c_str());
      all_ok = false;
      continue;
    }
    const VerifyOutcome outcome = VerifyReplayBytes(bytes);
    std::printf("%s: %s\n", name.c_str(), outcome.line.c_str());
    std::fflush(stdout);
    all_ok = all_ok && outcome.ok;
    frames += outcome.frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::fprintf(stderr, "krv-sim: %llu frames played back in %.2f s (%.0f frames per second)\n",
               static_cast<unsigned long long>(frames), seconds, seconds > 0 ? double(frames) / seconds : 0.0);
  if (platform::IsStopRequested()) {
    std::fprintf(stderr, "krv-sim: stopped by a signal before every replay was played back\n");
    all_ok = false;
  }

  if (chdir(started_in.c_str()) != 0) { /* the clean-up below uses full paths */ }
  shell::RemoveArchiveFiles(dir.c_str(), table);
  return all_ok ? 0 : 1;
}

}  // namespace sim
