// Reading krv-sim's command line.
#include <charconv>
#include <sstream>

#include "sim/sim.h"

namespace sim {
namespace {

using platform::Status;

// A 32-bit unsigned value, in decimal or with 0x in hexadecimal.
bool ParseU32(std::string_view text, uint32_t& value) {
  // Base 16 needs at least one character after the prefix. A bare "0x" stays decimal, where the
  // parse stops at the 'x' and the end test below refuses it.
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  // std::from_chars skips no blanks and takes no sign for an unsigned type, so " 5", "+5" and "-5"
  // fail. 4294967296 fails as out of range, and "12ms" fails because ptr stops before end.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Works in two passes: the loop takes the arguments in order and checks each value by itself, then
// the tests after it judge the combinations, so the order of options on the command line does not
// matter there. A repeated option overwrites its earlier value, except --shot and --verify, which
// add to their lists. After a failure options is left partly filled.
platform::Status ParseSimArgs(const std::vector<std::string>& args, SimOptions& options) {
  options = SimOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The option's value, the next argument.
    auto value = [&](std::string& out) {
      // Moves the loop's own i, so the value is not read again as an option on the next pass. The
      // next argument is taken whatever it looks like, so a file name may begin with a dash.
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // arg refers to the element and not to the index, so messages still name the option after
    // value() has moved i.
    const Status missing = Status::Fail(arg + " needs a value");
    std::string text;
    if (arg == "--help" || arg == "-h") {
      // Returns at once: later arguments are not read and the required options are not asked for.
      options.help = true;
      return {};
    } else if (arg == "--dir") {
      if (!value(options.dir)) return missing;
    } else if (arg == "--input") {
      if (!value(options.input_file)) return missing;
    } else if (arg == "--dump") {
      if (!value(options.dump_file)) return missing;
    } else if (arg == "--shots") {
      if (!value(options.shots_dir)) return missing;
    } else if (arg == "--frames" || arg == "--every") {
      if (!value(text)) return missing;
      // One branch serves both options through a reference to the field. A run of 0 frames is
      // accepted, a dump period of 0 is not.
      int64_t& target = arg == "--frames" ? options.frames : options.every;
      if (!ParseSimCount(text, target) || (arg == "--every" && target == 0)) {
        return Status::Fail(arg + ": not a valid count: '" + text + "'");
      }
    } else if (arg == "--shot") {
      if (!value(text)) return missing;
      // "10,20" gives frames 10 and 20, kept in the order typed. In "10,,20" the empty item is
      // refused by ParseSimCount.
      std::stringstream list(text);
      std::string item;
      while (std::getline(list, item, ',')) {
        int64_t frame = 0;
        if (!ParseSimCount(item, frame)) {
          return Status::Fail("--shot: not a frame number: '" + item + "'");
        }
        options.shot_frames.push_back(frame);
      }
    } else if (arg == "--stage") {
      if (!value(text)) return missing;
      // Read as 64 bits and held to 0..9 before the cast, so nothing is lost in narrowing.
      // ParseSimCount refuses "-1", so the value that means no stage cannot be typed.
      int64_t stage = 0;
      if (!ParseSimCount(text, stage) || stage > 9) {
        return Status::Fail("--stage: not a stage number from 0 to 9: '" + text + "'");
      }
      options.stage = static_cast<int>(stage);
    } else if (arg == "--script") {
      if (!value(options.script_file)) return missing;
    } else if (arg == "--clock" || arg == "--rng") {
      if (!value(text)) return missing;
      uint32_t& target = arg == "--clock" ? options.clock : options.rng;
      if (!ParseU32(text, target)) {
        return Status::Fail(arg + ": not a 32-bit unsigned value: '" + text + "'");
      }
      // 0 is a state that may be asked for, so a flag has to tell it from an option not given.
      // --clock needs none, as its default is simply 0.
      if (arg == "--rng") options.has_rng = true;
    } else if (arg == "--wall-clock") {
      if (!value(text)) return missing;
      const char* end = text.data() + text.size();
      // The target is signed, so std::from_chars accepts "-5" and the test for a negative value
      // has to refuse it.
      auto [ptr, ec] = std::from_chars(text.data(), end, options.wall_clock);
      if (text.empty() || ec != std::errc() || ptr != end || options.wall_clock < 0) {
        return Status::Fail("--wall-clock: not a count of seconds since 1970: '" + text + "'");
      }
      // Set only once the value has passed. 0 is a valid time, the start of 1970, and cannot serve
      // as the mark for "not given".
      options.has_wall_clock = true;
    } else if (arg == "--invulnerable") {
      options.invulnerable = true;
    } else if (arg == "--full") {
      options.full = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--brief") {
      options.brief = true;
    } else if (arg == "--hash") {
      options.hash = true;
    } else if (arg == "--gl") {
      options.gl = true;
    } else if (arg == "--record") {
      if (!value(options.record_file)) return missing;
    } else if (arg == "--replay") {
      if (!value(options.replay_file)) return missing;
    } else if (arg == "--verify") {
      // Every file name up to the next option.
      while (i + 1 < args.size() && !args[i + 1].starts_with("--")) options.verify_files.push_back(args[++i]);
      // The list is still empty here when --verify is the last argument or is followed directly by
      // another option.
      if (options.verify_files.empty()) {
        return Status::Fail("--verify needs at least one replay file");
      }
    } else {
      return Status::Fail("unknown argument '" + arg + "'");
    }
  }
  // Comes before the checks for required options, because a verification needs neither --dir nor
  // --frames.
  if (!options.verify_files.empty()) {
    // Only the folder to unpack the data into may go with it.
    if (options.frames >= 0 || !options.input_file.empty() || !options.dump_file.empty() || options.stage >= 0 ||
        !options.record_file.empty() || options.gl) {
      return Status::Fail("--verify takes only replay files and --dir");
    }
    // dir may still be empty here; VerifyReplays then makes a temporary folder.
    return {};
  }
  if (options.dir.empty()) {
    return Status::Fail("--dir DIR is required");
  }
  // Still -1 only if --frames was not given, since ParseSimCount accepts nothing below 0.
  if (options.frames < 0) {
    return Status::Fail("--frames N is required");
  }
  // The file stands in for the script of the stage played, so there must be a stage chosen by
  // --stage.
  if (!options.script_file.empty() && options.stage < 0) {
    return Status::Fail("--script needs --stage");
  }
  // A replay carries its own stage, so --stage would be a second, competing choice.
  if (!options.replay_file.empty() && (options.stage >= 0 || !options.record_file.empty())) {
    return Status::Fail("--replay does not go with --stage or --record");
  }
  if (!options.record_file.empty() && (options.invulnerable || !options.script_file.empty())) {
    // Neither is part of a play: a replay of it would not play back.
    return Status::Fail("--record does not go with --invulnerable or --script");
  }
  // The two ask for opposite forms of the tables: counts by type against every field.
  if (options.full && options.brief) {
    return Status::Fail("--full and --brief do not go together");
  }
  // Pictures need both the drawing device and a folder to go to. --gl or --shots without --shot
  // passes, since no picture is then asked for.
  if (!options.shot_frames.empty() && (options.shots_dir.empty() || !options.gl)) {
    return Status::Fail("--shot needs --gl and --shots DIR");
  }
  return {};
}

// Returns a string literal, so the caller frees nothing. The text is written by hand apart from
// ParseSimArgs: an option added or changed there has to be changed here too, and each line needs
// its own \n because adjacent literals are joined as they stand.
const char* SimUsage() {
  return "usage: krv-sim --dir DIR --frames N [--input FILE] [--dump FILE] [--every K]\n"
         "               [--brief | --full] [--hash] [--gl --shots DIR --shot FRAME[,FRAME...]]\n"
         "               [--stage N [--script FILE]] [--clock MS] [--wall-clock SECONDS] [--rng STATE]\n"
         "               [--invulnerable] [--check]\n"
         "               [--record REPLAY | --replay REPLAY]\n"
         "       krv-sim [--dir DIR] --verify REPLAY...\n"
         "Runs the game headless in DIR (which must hold data.prs) for N logic frames.\n"
         "  --input FILE  lines 'FRAME KEY...': from that frame on exactly those keys are held\n"
         "                (LEFT RIGHT UP DOWN Z X C V P ESC, J0.B0..J0.B7, J0.LEFT/RIGHT/UP/DOWN, J1...)\n"
         "  --dump FILE   one JSON object per line, every K frames and at every scene switch\n"
         "  --every K     dump every K frames (default 1)\n"
         "  --brief       tables as counts by type\n"
         "  --full        every field of every slot of every table, floats exact\n"
         "  --hash        dump lines hold only the frame and a hash of the world\n"
         "  --gl          draw with the real OpenGL device (offscreen)\n"
         "  --shot LIST   save the pictures of those frames as DIR/frame-NNNNNN.png (--shots DIR)\n"
         "  --stage N     skip the front-end: a play of stage N starts before frame 0\n"
         "  --script FILE with --stage: FILE in place of the stage's script from data.prs\n"
         "  --clock MS    the virtual clock's first value (default 0; a play's seed is the clock mod 256)\n"
         "  --wall-clock SECONDS  the date and time the run starts at, in seconds since 1970 (UTC;\n"
         "                default the machine's): the records' and replays' times\n"
         "  --rng STATE   the random generator's state before the play starts (decimal or 0x...)\n"
         "  --invulnerable after every update an invulnerability timer below 1 is set to 1\n"
         "  --check       after every update the world's invariants are checked; the first broken\n"
         "                one ends the run with its frame and field on standard error (exit 1)\n"
         "  --record REPLAY  write a replay of the run's first play to REPLAY\n"
         "  --replay REPLAY  watch a replay as the game's --replay does (frame 0 is its first update)\n"
         "  --verify REPLAY...  play each replay back headless and check its hashes; one line per file\n"
         "                (the data is unpacked into DIR, or into a new temporary folder without --dir)\n"
         "Exit status: 0 success, 1 the run failed, 2 bad arguments or input file.\n";
}

}  // namespace sim
