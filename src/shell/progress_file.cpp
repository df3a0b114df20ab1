/*
 * Turns the progress into the text of progress.cfg and back, and moves that text from and to the
 * disk. LoadProgress reads the file with a size limit and hands it to ParseProgress, which passes
 * each entry to ReadLine, and a record's value on to ReadRecord. SaveProgress goes the other way,
 * putting the text of FormatProgress in place of the old file. The readers return a reason, empty
 * when all went well, so a bad line costs only itself. Both directions share the name tables and
 * the time format, so a change to one side needs its match on the other.
 */
#include "shell/progress_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/plain_file.h"
#include "platform/printable_text.h"
#include "shell/text_lines.h"

namespace shell {
namespace {

using screens::PlayOutcome;
using screens::Progress;
using screens::RecordCheck;
using screens::RecordEntry;

// Notes beyond these are counted, not printed.
constexpr size_t kNotesShown = 5;
constexpr size_t kMaxReplayName = 255;

// FormatProgress indexes these tables by enum value and ReadRecord casts the index back, so their
// order must follow PlayOutcome and RecordCheck.
constexpr std::array<const char*, 3> kOutcomeNames = {"cleared", "gameover", "left"};
constexpr std::array<const char*, 3> kCheckNames = {"pending", "passed", "failed"};

// Stages are written from 1 and the lists start at 0, so callers subtract one from the result.
bool ParseStage(std::string_view text, int& stage) { return ParseNumber(text, 1, screens::kProgressStages, stage); }

template <size_t N>
bool ParseName(std::string_view text, const std::array<const char*, N>& names, int32_t& index) {
  // The match is exact, capitals included, and index is left alone when no name fits.
  for (size_t i = 0; i < N; ++i)
    if (text == names[i]) {
      index = int32_t(i);
      return true;
    }
  return false;
}

// A replay of the replay folder: one plain name, no folder in it, nothing
// hidden, nothing a terminal or a shell would read as more than a name.
bool IsReplayName(std::string_view name) {
  if (name.empty() || name.size() > kMaxReplayName || name.front() == '.' || name.front() == '-') return false;
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20 test; the
    // cast lets UTF-8 names through. Blanks must be refused, because a name with one would split
    // into two fields of a record.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '/' || c == '\\') return false;
  }
  return name.size() > 5 && name.substr(name.size() - 5) == ".krvr";
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  while (true) {
    // Trimming before each word swallows runs of blanks, so "1  500" gives two words and no empty
    // one. The words are views into the caller's text and last only as long as it does.
    text = Trim(text);
    if (text.empty()) return words;
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
}

// "STAGE SCORE OUTCOME BEGAN LIVES PACING CONTROLLERS CHECK REPLAY".
std::string ReadRecord(std::string_view value, int& stage, RecordEntry& e) {
  // On a failure e may be half filled, so the caller must throw it away.
  const std::vector<std::string_view> w = SplitWords(value);
  if (w.size() != 9) return "a record has nine fields";
  if (!ParseStage(w[0], stage)) return "no stage is numbered '" + std::string(w[0]) + "'";
  if (!ParseNumber<int32_t>(w[1], 0, INT32_MAX, e.score)) return "a score is a whole number from 0";
  int32_t outcome = 0, check = 0, controllers = 0;
  if (!ParseName(w[2], kOutcomeNames, outcome)) return "an outcome is cleared, gameover or left";
  e.outcome = PlayOutcome(outcome);
  if (!ParseUtcTime(w[3], e.began)) return "a start time is written 2027-01-03T22:10:05Z";
  // As option.cfg can give them: a byte each, or -1 for a byte the file lacked.
  if (!ParseNumber<int32_t>(w[4], -1, 255, e.start_lives)) return "start lives are -1 to 255";
  if (!ParseNumber<int32_t>(w[5], -1, 255, e.pacing_mode)) return "a pacing mode is -1 to 255";
  if (!ParseNumber<int32_t>(w[6], 1, 2, controllers)) return "controllers are 1 or 2";
  e.two_controllers = controllers == 2;
  if (!ParseName(w[7], kCheckNames, check)) return "a check is pending, passed or failed";
  e.check = RecordCheck(check);
  // Tested before IsReplayName, which refuses a leading '-', so the mark for no replay can never
  // be a file's name.
  if (w[8] == "-") {
    e.replay.clear();
  } else {
    if (!IsReplayName(w[8])) return "a replay is a file name ending in .krvr, or -";
    e.replay = std::string(w[8]);
  }
  return "";
}

// One "name = value" line into `p`; the reason when it cannot be read.
std::string ReadLine(std::string_view name, std::string_view value, Progress& p) {
  int stage = 0;
  if (name == "replays") {
    if (value != "open") return "replays is 'open'";
    p.replays_open = true;
    return "";
  }
  if (name == "boss" || name == "cleared") {
    if (!ParseStage(value, stage)) return "no stage is numbered '" + std::string(value) + "'";
    (name == "boss" ? p.boss_seen : p.cleared)[size_t(stage - 1)] = true;
    return "";
  }
  if (name == "record") {
    // Read into a local entry first, so a record with a bad field leaves the progress untouched.
    RecordEntry e;
    const std::string why = ReadRecord(value, stage, e);
    if (!why.empty()) return why;
    std::vector<RecordEntry>& list = p.records[size_t(stage - 1)];
    // Counted in the order of the file, as the sort by score comes only after the last line.
    if (list.size() >= size_t(screens::kRecordsPerStage)) return "a stage keeps ten records";
    list.push_back(std::move(e));
    return "";
  }
  if (name == "kept") {
    if (!IsReplayName(value)) return "a replay is a file name ending in .krvr";
    const std::string kept(value);
    // A name listed twice is kept once, without a note.
    if (std::find(p.kept.begin(), p.kept.end(), kept) == p.kept.end()) p.kept.push_back(kept);
    return "";
  }
  return "no entry is named '" + std::string(name) + "'";
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is taken to begin in March, which puts the leap day at its end: January and February
  // belong to the year before. For 2027-01-03 y becomes 2026.
  y -= m <= 2 ? 1 : 0;
  // Splits off whole cycles of 400 years, 146097 days each; the -399 makes the division round down
  // for years below 0. 2026 gives era 5 and yoe 26.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Five months from March on have 153 days, and the integer division spreads them correctly.
  // January is month 10 of this count: 1532 / 5 = 306, and the 3rd makes it 308.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. The example ends as 730485 + 9804
  // - 719468 = 20821.
  return era * 146097 + doe - 719468;
}

// 2000 and 2028 are leap years, 2100 is not.
bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::string FormatUtcTime(int64_t seconds) {
  const time_t t = time_t(seconds);
  struct tm utc {};
  // gmtime_r returns null when the year does not fit its field. Such times and years outside 1970
  // to 9999 become the epoch, so the result always has the 20 characters ParseUtcTime asks for.
  if (gmtime_r(&t, &utc) == nullptr || utc.tm_year + 1900 < 1970 || utc.tm_year + 1900 > 9999)
    return "1970-01-01T00:00:00Z";
  char text[64];  // room for any int the fields could hold, so the compiler sees no cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// The length is tested first, which keeps every index and substr below inside the text. seconds is
// written only on success.
bool ParseUtcTime(std::string_view text, int64_t& seconds) {
  // Exactly YYYY-MM-DDTHH:MM:SSZ.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return false;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ParseNumber(text.substr(0, 4), 1970, 9999, y) || !ParseNumber(text.substr(5, 2), 1, 12, mo) ||
      !ParseNumber(text.substr(8, 2), 1, 31, d) || !ParseNumber(text.substr(11, 2), 0, 23, h) ||
      !ParseNumber(text.substr(14, 2), 0, 59, mi) || !ParseNumber(text.substr(17, 2), 0, 59, s))
    return false;
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2028-02-29 passes with 28 + 1 days; 2027-02-29 is refused.
  const int month_days = kDays[size_t(mo - 1)] + (mo == 2 && IsLeapYear(y) ? 1 : 0);
  if (d > month_days) return false;
  // The day count is 64 bits wide, so the product does not overflow after 2038.
  // 2027-01-03T22:10:05Z gives 20821 * 86400 + 79805 = 1799014205.
  seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

// The entries are added to what progress already holds, so a caller that wants the file alone
// passes a fresh one, as LoadProgress does.
void ParseProgress(std::string_view text, Progress& progress, std::vector<std::string>& notes, const char* file) {
  int number = 0;
  ForEachLine(text, [&](std::string_view raw, bool) {
    // Counted before blank lines and comments are skipped, so a note names the line an editor
    // shows.
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') return;
    std::string why;
    // The first '=' divides the line; any later one belongs to the value.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      why = "no '='";
    } else {
      why = ReadLine(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), progress);
    }
    // The line as it is, cut short; the reason may quote a part of it.
    if (!why.empty())
      notes.push_back(std::string(file) + " line " + std::to_string(number) + ": " + platform::PrintableText(why) +
                      ": " + platform::PrintableText(line.substr(0, 80)));
  });
  // Best first whatever order the lines came in; equal scores keep theirs.
  for (std::vector<RecordEntry>& list : progress.records)
    std::stable_sort(list.begin(), list.end(), [](const RecordEntry& a, const RecordEntry& b) { return a.score > b.score; });
}

std::string FormatProgress(const Progress& p) {
  std::string text =
      "# Project-KRV progress: what has been earned, and the ten best plays of each stage.\n"
      "# Written by the game. Deleting this file closes the menu's earned items again;\n"
      "# no replay is lost by that.\n";
  if (p.replays_open) text += "replays = open\n";
  for (int s = 0; s < screens::kProgressStages; ++s)
    if (p.boss_seen[size_t(s)]) text += "boss = " + std::to_string(s + 1) + "\n";
  for (int s = 0; s < screens::kProgressStages; ++s)
    if (p.cleared[size_t(s)]) text += "cleared = " + std::to_string(s + 1) + "\n";
  bool any_record = false;
  for (int s = 0; s < screens::kProgressStages; ++s) {
    for (const RecordEntry& e : p.records[size_t(s)]) {
      // Written once, above the first record. It starts with '#', so ParseProgress passes over it.
      if (!any_record) text += "# record = STAGE SCORE OUTCOME BEGAN LIVES PACING CONTROLLERS CHECK REPLAY\n";
      any_record = true;
      // An empty replay name becomes "-", since ReadRecord wants exactly nine words: "1 5000
      // cleared 2027-01-03T22:10:05Z 2 1 1 pending -".
      text += "record = " + std::to_string(s + 1) + " " + std::to_string(e.score) + " " +
              kOutcomeNames[size_t(e.outcome)] + " " + FormatUtcTime(e.began) + " " + std::to_string(e.start_lives) +
              " " + std::to_string(e.pacing_mode) + " " + (e.two_controllers ? "2" : "1") + " " +
              kCheckNames[size_t(e.check)] + " " + (e.replay.empty() ? "-" : e.replay) + "\n";
    }
  }
  for (const std::string& name : p.kept) text += "kept = " + name + "\n";
  return text;
}

// Whatever goes wrong with the file itself, the caller gets the fresh progress and the game goes
// on.
Progress LoadProgress(const char* path) {
  Progress progress;
  struct stat info;
  // lstat looks at the name itself; stat would follow a link and the test for one below could
  // never hold.
  if (lstat(path, &info) != 0) {
    if (errno != ENOENT) std::fprintf(stderr, "Project-KRV: %s cannot be read (%s)\n", path, std::strerror(errno));
    return progress;
  }
  if (S_ISLNK(info.st_mode)) {
    std::fprintf(stderr, "Project-KRV: %s is a symbolic link; it is not read (nothing is earned from it)\n", path);
    return progress;
  }
  // Only a regular file's size says how much there is to read; other kinds are left to
  // ReadPlainFile.
  if (S_ISREG(info.st_mode) && size_t(info.st_size) > kMaxProgressBytes) {
    std::fprintf(stderr, "Project-KRV: %s is larger than a progress file can be; it is not read\n", path);
    return progress;
  }
  std::string bytes;  // bounded while read too: the file may grow meanwhile
  if (const platform::Status read = platform::ReadPlainFile(path, bytes, kMaxProgressBytes); !read.Ok()) {
    std::fprintf(stderr, "Project-KRV: %s cannot be read (%s)\n", path, read.Why().c_str());
    return progress;
  }
  std::vector<std::string> notes;
  ParseProgress(bytes, progress, notes, path);
  for (size_t i = 0; i < notes.size() && i < kNotesShown; ++i)
    std::fprintf(stderr, "Project-KRV: %s (skipped)\n", notes[i].c_str());
  // With seven notes, five are printed and this line reports the other two.
  if (notes.size() > kNotesShown)
    std::fprintf(stderr, "Project-KRV: %s: %zu more lines skipped\n", path, notes.size() - kNotesShown);
  return progress;
}

platform::Status SaveProgress(const Progress& progress, const char* path) {
  // The target is checked before the replacement begins, so a refused name ends the save with
  // nothing written.
  if (const platform::Status target = platform::CheckSaveTarget(path); !target.Ok())
    return platform::Status::Fail(std::string(path) + ": " + target.Why() + "; the progress is not saved");
  platform::FileReplacement file;
  if (platform::Status s = file.Begin(path); !s.Ok()) return platform::Status::Fail(std::string(path) + ": " + s.Why());
  const std::string text = FormatProgress(progress);
  std::fwrite(text.data(), 1, text.size(), file.stream());
  // The save counts only once Finish succeeds. The path goes in front of each reason because Save
  // in play_records.cpp prints the reason alone.
  if (platform::Status s = file.Finish(true); !s.Ok())
    return platform::Status::Fail(std::string(path) + ": " + s.Why());
  return {};
}

}  // namespace shell
