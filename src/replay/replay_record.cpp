#include "replay/replay_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/clock.h"
#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "platform/version.h"
#include "script/hooks.h"
#include "world/dump.h"

namespace replay {
namespace {

// Room taken at a play's start: an hour of frames and its hashes.
constexpr size_t kReservedFrames = 60 * 60 * 60;

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Opens `folder`, making it when it is missing; fails when something else
// stands there (a link too: the replays go into the game's own folder).
platform::Status EnsureFolder(const std::string& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return platform::Status::Fail(folder + " is " + platform::DescribeFileType(st.st_mode) + ", not a folder");
  }
  return platform::MakeFolders(folder, 0755);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

platform::Status WriteReplayFile(const std::string& path, const std::string& bytes) {
  platform::FileReplacement file;
  if (platform::Status begun = file.Begin(path); !begun.Ok()) return begun;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) == bytes.size();
  return written ? file.Finish(true) : platform::Status::Fail("a write failed");
}

// A replay that could not be saved is lost; the game goes on.
void SayNotSaved(const std::string& path, const platform::Status& why) {
  if (path.empty()) {
    std::fprintf(stderr, "project-krv: cannot save the replay: %s\n", platform::PrintableText(why.Why()).c_str());
  } else {
    std::fprintf(stderr, "project-krv: cannot save the replay %s: %s\n", platform::PrintableText(path).c_str(),
                 platform::PrintableText(why.Why()).c_str());
  }
}

}  // namespace

void Recorder::SetSaving(ReplaySaving saving, std::string path) {
  saving_ = saving;
  path_ = std::move(path);
}

void Recorder::Begin(const world::World& before, int stage, uint32_t clock, int start_lives, int pacing_mode) {
  active_ = saving_ != ReplaySaving::kOff;
  if (!active_) return;
  Replay& p = replay_;
  p.game_version = platform::GameVersion();
  p.rules_digest = RulesDigestOfStage(stage);
  p.stage = stage;
  p.start_lives = start_lives;
  p.pacing_mode = pacing_mode;
  p.from_world = false;
  p.two_controllers = before.play.two_controllers;
  p.clock = clock;
  p.started_utc = platform::WallClockSeconds();  // seconds since 1970 are the same in every zone
  p.start_random = before.random_state;
  p.frames = 0;
  p.start.world = before;
  // Cleared, not freed: the room of the last play is used again.
  p.rows.clear();
  p.drawn.clear();
  p.checks.clear();
  p.outside_pauses.clear();
  p.outside_pauses.reserve(256);
  p.rows.reserve(kReservedFrames);
  p.drawn.reserve(kReservedFrames);
  p.checks.reserve(kReservedFrames / kReplayCheckEvery + 2);
  pictured_ = false;  // the picture before the first update was the menu's
}

void Recorder::BeginFromWorld(const world::World& first, int stage, int start_lives, int pacing_mode) {
  Begin(first, stage, 0, start_lives, pacing_mode);
  replay_.from_world = true;
}

void Recorder::NoteStarted(const world::World& started, const script::ScriptTable& table) {
  if (!active_) return;
  ReplayCheck c;
  c.frame = 0;
  c.has_hash = true;
  c.hash = world::HashWorld(started);
  c.parts = world::HashWorldParts(started);
  replay_.checks.push_back(c);
  replay_.start.table = table;
}

void Recorder::NoteOutsidePause() {
  if (!active_) return;
  std::vector<uint32_t>& pauses = replay_.outside_pauses;
  if (pauses.empty() || pauses.back() != replay_.frames) pauses.push_back(replay_.frames);
}

void Recorder::NoteFrame(const platform::InputState& rows, const world::World& w) {
  if (!active_) return;
  Replay& p = replay_;
  p.rows.push_back(PackInputRows(rows));
  p.drawn.push_back(pictured_ ? 1 : 0);
  pictured_ = false;
  p.frames += 1;
  if (p.frames % kReplayCheckEvery == 0) {
    ReplayCheck c;
    c.frame = p.frames;
    c.parts = world::HashWorldParts(w);
    p.checks.push_back(c);
  }
  if (p.frames >= kMaxReplayFrames) End(w);  // a file can hold no more
}

void Recorder::End(const world::World& w) {
  if (!active_) return;
  active_ = false;
  Replay& p = replay_;
  // The end's check takes the place of a periodic one at the same frame.
  if (p.checks.size() > 1 && p.checks.back().frame == p.frames) p.checks.pop_back();
  ReplayCheck c;
  c.frame = p.frames;
  c.has_hash = true;
  c.hash = world::HashWorld(w);
  c.parts = world::HashWorldParts(w);
  p.checks.push_back(c);
  p.final_score = w.player.score;
  p.final_state = w.play.state;
  Save(EncodeReplay(p));
}

void Recorder::Save(const std::string& bytes) {
  last_saved_.clear();
  if (saving_ == ReplaySaving::kFile) {
    if (const platform::Status written = WriteReplayFile(path_, bytes); written.Ok()) {
      last_saved_ = path_;
    } else {
      SayNotSaved(path_, written);
    }
    saving_ = ReplaySaving::kOff;  // the first play only
    return;
  }
  if (const platform::Status folder = EnsureFolder(path_); !folder.Ok()) {
    SayNotSaved("", folder);
    return;
  }
  const std::string name = ReplayFileName(platform::WallClockSeconds(), replay_.stage,
                                          replay_.final_score);
  std::string path = path_ + "/" + name;
  // Two plays ended within one second keep both files.
  for (int n = 2; Exists(path) && n < 1000; ++n) {
    std::string numbered = name;
    numbered.insert(numbered.size() - 5, "-" + std::to_string(n));
    path = path_ + "/" + numbered;
  }
  if (const platform::Status written = WriteReplayFile(path, bytes); !written.Ok()) {
    SayNotSaved(path, written);
    return;
  }
  last_saved_ = path;
  PruneReplayFolder(path_, kKeptReplays, protected_, path.substr(path_.size() + 1));
}

std::string ReplayFileName(int64_t unix_seconds, int stage, int32_t score) {
  const time_t t = static_cast<time_t>(unix_seconds);
  struct tm local {};
  localtime_r(&t, &local);
  char name[96];
  const int64_t shown = static_cast<int64_t>(score < 0 ? 0 : score) * 10;
  std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d_stage%d_%07" PRId64 ".krvr",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, stage, shown);
  return name;
}

bool IsReplayFileName(std::string_view name) {
  // YYYY-MM-DD_HH-MM-SS_stageD_SCORE[-N].krvr
  constexpr std::string_view kExt = ".krvr";
  if (name.size() < 19 + 7 + 1 + 7 + kExt.size() || !name.ends_with(kExt)) return false;
  const std::string_view stamp = name.substr(0, 19);
  for (size_t i = 0; i < stamp.size(); ++i) {
    const char c = stamp[i];
    const bool sep = i == 4 || i == 7 || i == 13 || i == 16 || i == 10;
    if (sep ? c != (i == 10 ? '_' : '-') : (c < '0' || c > '9')) return false;
  }
  std::string_view rest = name.substr(19, name.size() - 19 - kExt.size());
  if (!rest.starts_with("_stage") || rest.size() < 8 || rest[6] < '0' || rest[6] > '9' || rest[7] != '_')
    return false;
  rest = rest.substr(8);
  const size_t dash = rest.find('-');
  const std::string_view score = rest.substr(0, dash);
  if (score.size() < 7 || !IsDigits(score)) return false;
  return dash == std::string_view::npos || IsDigits(rest.substr(dash + 1));
}

void PruneReplayFolder(const std::string& folder, int keep, const std::vector<std::string>& protected_names,
                       const std::string& newest) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  struct Ours {
    int64_t began;  // when its play began, as far as can be told
    std::string name;
    bool operator<(const Ours& o) const { return began != o.began ? began < o.began : name < o.name; }
  };
  std::vector<Ours> ours;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsReplayFileName(name)) continue;
    if (std::find(protected_names.begin(), protected_names.end(), name) != protected_names.end()) continue;
    const std::string path = folder + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // a link among them
    struct stat st {};
    char head[kReplayHeadBytes];
    const ssize_t got = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, head, sizeof head) : -1;
    close(fd);
    if (got < static_cast<ssize_t>(sizeof kReplayMagic) || std::memcmp(head, kReplayMagic, sizeof kReplayMagic) != 0)
      continue;
    // The name's date and time are the machine's local time, which another
    // zone, a clock set ahead or the hour repeated when clocks go back put
    // out of order: the age is the time the play began, as the file says,
    // or for a file of the older format without it, when it was written.
    int64_t began = static_cast<int64_t>(st.st_mtime);
    (void)PeekReplayStartTime(std::string_view(head, static_cast<size_t>(got)), began);
    ours.push_back({began, name});
  }
  closedir(dir);
  if (keep < 0) keep = 0;
  std::sort(ours.begin(), ours.end());
  // The oldest go, never the one just written.
  size_t excess = ours.size() > static_cast<size_t>(keep) ? ours.size() - static_cast<size_t>(keep) : 0;
  for (size_t i = 0; i < ours.size() && excess > 0; ++i) {
    if (ours[i].name == newest) continue;
    unlink((folder + "/" + ours[i].name).c_str());
    --excess;
  }
}

}  // namespace replay
