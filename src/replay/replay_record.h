#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "replay/replay_file.h"
#include "script/loader.h"
#include "world/world.h"

// Recording plays. The live play tells its recorder when a play starts
// (with the world just before its start), when a picture of it was drawn,
// when each update is done and when the play is left; the recorder keeps the
// rows and the drawn pictures in memory taken at the start (nothing is
// allocated during the first hour of a play) and writes the file once, when
// the play ends. One recorder belongs to a run.

namespace replay {

enum class ReplaySaving {
  kOff,     // nothing is recorded
  kFolder,  // every play into the folder, newest kKeptReplays kept (the game)
  kFile,    // the first play into one file (krv-sim --record)
};
constexpr int kKeptReplays = 100;
// The game's folder of replays, in the folder it runs in.
constexpr const char* kReplayFolder = "replays";

class Recorder {
 public:
  // `path`: the folder (kFolder) or the file (kFile).
  void SetSaving(ReplaySaving saving, std::string path);

  // The play's start: Begin with the world just before StartPlay and
  // StartPlay's arguments, then NoteStarted right after it, with the script
  // table the start loaded. Together they make the replay's start value.
  void Begin(const world::World& before, int stage, uint32_t clock, int start_lives, int pacing_mode);
  // A practice play's start instead: `first` is the world it starts from
  // (no StartPlay follows); then NoteStarted with the same world.
  void BeginFromWorld(const world::World& first, int stage, int start_lives, int pacing_mode);
  void NoteStarted(const world::World& started, const script::ScriptTable& table);
  // The play was paused from outside its input (world::PausePlay when the
  // window lost the focus), before the next update.
  void NoteOutsidePause();
  // A picture of the play was drawn (before the next update).
  void NotePicture() { pictured_ = true; }
  // An update of the play is done; `rows` are the rows of the frame's take
  // (or of the last take before it, when the frame took none).
  void NoteFrame(const platform::InputState& rows, const world::World& w);
  // The play is left (its end, the credits, or the game's shut-down): the
  // file is written. Nothing happens when no play is being recorded.
  void End(const world::World& w);
  bool Recording() const { return active_; }

  // Where End put the last file ("" when it wrote none).
  const std::string& LastSaved() const { return last_saved_; }
  // The replays of the folder the pruning after a save leaves alone (the
  // records' and the kept ones, by file name); they do not count towards
  // the newest kKeptReplays either.
  void Protect(std::vector<std::string> names) { protected_ = std::move(names); }

 private:
  void Save(const std::string& bytes);

  ReplaySaving saving_ = ReplaySaving::kOff;
  std::string path_;
  bool active_ = false;
  bool pictured_ = false;  // a picture was drawn since the last update
  Replay replay_;
  std::string last_saved_;
  std::vector<std::string> protected_;
};

// The file name a play gets in the folder: local date and time, stage and
// the score as shown (ten times the points), e.g.
// 2026-12-18_21-04-33_stage1_0123450.krvr.
std::string ReplayFileName(int64_t unix_seconds, int stage, int32_t score);
// True for a name ReplayFileName gives (with an optional "-N" before the
// extension, for two plays ended in the same second).
bool IsReplayFileName(std::string_view name);
// Removes the oldest replays of the folder beyond `keep`: only files this
// game wrote (a replay's name, a plain file, beginning with the magic word),
// and never one named in `protected_names`, which do not count either;
// oldest by the time their play began (a format 1 file: when it was last
// written), never by the name, and never `newest`, the one just saved.
void PruneReplayFolder(const std::string& folder, int keep, const std::vector<std::string>& protected_names = {},
                       const std::string& newest = "");

}  // namespace replay
