#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/input_headless.h"
#include "platform/status.h"

// krv-sim: the game on the headless platform. The same start-up, scenes and
// world as the game, a virtual clock moved one frame period per pass of the
// main loop, the recording graphics device, silent audio that records what
// was played, and input held as an input file says. Writes one JSON line per
// dumped logic frame. The format is described in docs/sim.md.

namespace sim {

constexpr int kSimJoysticks = 2;
constexpr int kSimKeyboardKeys = static_cast<int>(platform::headless::Key::Count);

// The keys held from one logic frame on.
struct SimHeldKeys {
  std::array<bool, kSimKeyboardKeys> keyboard{};
  std::array<platform::JoystickState, kSimJoysticks> joysticks{};
  bool operator==(const SimHeldKeys&) const = default;
};

struct SimInputStep {
  int64_t frame = 0;
  SimHeldKeys held;
};

struct SimInputScript {
  std::vector<SimInputStep> steps;  // frames strictly increasing
  std::array<bool, kSimJoysticks> joystick_named{};  // attached from the start
};

// A count of frames (or of anything else): decimal digits only.
bool ParseSimCount(std::string_view text, int64_t& value);

// Lines "FRAME KEY...", blank lines and lines starting with '#' ignored.
// A failure says which line and why.
platform::Status ParseSimInput(std::string_view text, SimInputScript& script);

struct SimOptions {
  std::string dir;
  int64_t frames = -1;
  std::string input_file;
  std::string dump_file;
  int64_t every = 1;
  bool brief = false;
  bool hash = false;
  bool gl = false;
  std::vector<int64_t> shot_frames;
  std::string shots_dir;
  bool help = false;
  // Straight into a play (-1: the game's own start at the credit screen).
  int stage = -1;
  std::string script_file;  // in place of the stage's script from the archive
  uint32_t clock = 0;       // the virtual clock's first value, in ms
  bool has_wall_clock = false;
  int64_t wall_clock = 0;   // the wall clock at the start, seconds since 1970 (UTC)
  bool has_rng = false;
  uint32_t rng = 0;         // the generator's state before the play starts
  bool invulnerable = false;
  bool full = false;        // every field of every slot of every table
  bool check = false;       // the world's invariants after every update
  std::string record_file;  // a replay of the run's first play
  std::string replay_file;  // a replay watched as the game's --replay does
  std::vector<std::string> verify_files;  // replays to play back and check, instead of a run
};

platform::Status ParseSimArgs(const std::vector<std::string>& args, SimOptions& options);
const char* SimUsage();

// The whole run; returns the exit code: 0 success, 1 the run could not be
// made (start-up failed, another run holds DIR, a file could not be written),
// 2 bad arguments or a bad input file.
int RunSim(const SimOptions& options);

// krv-sim --verify: each replay played back headless; one line per file on
// standard output; 0 when every one matches, 1 otherwise, 2 when the data
// cannot be unpacked.
int VerifyReplays(const SimOptions& options);

// Appends one dump line's leading members for a frame, without the closing
// brace: {"frame":F,"scene":S,"sounds":[...],"music":[...]
void AppendDumpLineStart(std::string& out, int64_t frame, int32_t scene, const std::vector<int>& sounds,
                         const std::vector<std::string>& music);

// Appends the input rows as one member with a leading comma:
// ,"input":[{"x":0,"y":0,"held":[0,0,0,0,0],"prev":[...]},{...}]
void AppendInputJson(const platform::InputState& input, std::string& out);

}  // namespace sim
