/*
 * Lists replays with their stage, score, outcome, date, length and check state, and lets the
 * player move through them. OpenShelf takes over the entries and places the cursor, UpdateShelf
 * runs once per logic frame, and DrawShelf paints the window of lines that starts at top. Scroll
 * ties cursor and top together and runs after each change to them. Watching, keeping and leaving
 * are only returned as requests, so the caller acts on the entry under the cursor and updates its
 * kept flag. The text helpers also serve other screens.
 */
#include "screens/replay_shelf.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/sound.h"
#include "render/glyph_atlas.h"
#include "render/primitives.h"
#include "screens/cursor.h"

namespace screens {
namespace {

constexpr int kButtonWatch = 0;
constexpr int kButtonKeep = 1;
constexpr int kButtonBack = 2;
// Fifteen lines of 22 from y 88 end at 418, where the "more below" note stands, above the key band
// at 440. A change to the start, the step or kShelfLinesShown has to keep within that.
constexpr float kFirstLineY = 88.0f;
constexpr float kLineStep = 22.0f;

constexpr uint32_t kDimLineColor = 0xC0C8D0E0u;
constexpr uint32_t kPassedColor = 0xFF80F080u;
constexpr uint32_t kPendingColor = 0xFFE0E080u;

// Column positions: left edges, or right edges for the numbers.
constexpr float kRankRight = 52.0f;
// The columns from here to kCheckLeft place both the headings in DrawShelf and the values in
// DrawLine, so the two stay aligned.
constexpr float kStageLeft = 64.0f;
constexpr float kScoreRight = 190.0f;
constexpr float kOutcomeLeft = 204.0f;
constexpr float kDateLeft = 290.0f;
constexpr float kLengthRight = 460.0f;
constexpr float kCheckLeft = 476.0f;
constexpr float kKeptLeft = 604.0f;

uint32_t CheckColor(ShelfCheck check) {
  switch (check) {
    case ShelfCheck::kPassed: return kPassedColor;
    case ShelfCheck::kPending: return kPendingColor;
    case ShelfCheck::kNone: return kDimLineColor;
    // Failed, missing and other rules all take the warning colour.
    default: return kListWarningColor;
  }
}

// Keeps the cursor's line among the lines shown.
void Scroll(Shelf& shelf) {
  const int count = int(shelf.entries.size());
  // An empty list puts the cursor at 0, since clamp needs an upper bound no lower than the lower
  // one.
  shelf.cursor = count == 0 ? 0 : std::clamp(shelf.cursor, 0, count - 1);
  if (shelf.cursor < shelf.top) shelf.top = shelf.cursor;
  // Moves the window just far enough: with top 0 and 15 lines shown, cursor 15 gives top 1.
  if (shelf.cursor >= shelf.top + kShelfLinesShown) shelf.top = shelf.cursor - kShelfLinesShown + 1;
  // Leaves no blank lines at the end while there are enough entries: 20 entries allow a top of at
  // most 5, and 15 or fewer hold it at 0.
  shelf.top = std::clamp(shelf.top, 0, std::max(0, count - kShelfLinesShown));
}

void DrawLine(const ShelfEntry& e, float y, float s, bool selected) {
  using render::DrawText;
  using render::TextAlign;
  using render::TextSize;
  const uint32_t color = selected ? kListTextColor : kDimLineColor;
  char text[32];
  if (e.rank > 0) {
    std::snprintf(text, sizeof text, "#%d", int(e.rank));
    DrawText(text, kRankRight + s, y, TextSize::kSmall, kListTitleColor, TextAlign::kRight);
  }
  // A practice play says so where the stage is named.
  std::snprintf(text, sizeof text, e.practice ? "PRACTICE %d" : "STAGE %d", int(e.stage));
  DrawText(text, kStageLeft + s, y, TextSize::kSmall, color);
  DrawText(ShelfScore(e.score), kScoreRight + s, y, TextSize::kSmall, color, TextAlign::kRight);
  DrawText(ShelfOutcome(e.outcome), kOutcomeLeft + s, y, TextSize::kSmall, color);
  DrawText(ShelfDate(e.began), kDateLeft + s, y, TextSize::kSmall, color);
  // The length is left blank when the replay is gone.
  if (!e.file.empty()) DrawText(ShelfLength(e.frames), kLengthRight + s, y, TextSize::kSmall, color, TextAlign::kRight);
  DrawText(ShelfCheckText(e.check), kCheckLeft + s, y, TextSize::kSmall, CheckColor(e.check));
  if (e.kept) DrawText("\u2605", kKeptLeft + s, y, TextSize::kSmall, kListMarkedColor);
}

}  // namespace

std::string ShelfDate(int64_t began) {
  // Zero means the date is not known, and negative values are treated the same way.
  if (began <= 0) return "";
  const time_t t = time_t(began);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) return "";
  char text[64];
  // struct tm counts years from 1900 and months from 0, hence the two additions.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return text;
}

std::string ShelfLength(uint32_t frames) {
  // Whole seconds only, the rest is dropped: 14700 frames are 245 seconds, shown as 4:05.
  const uint32_t seconds = frames / 60;
  char text[32];
  // Hours appear only from 216000 frames on, which gives 1:00:00.
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  }
  return text;
}

// Negative scores show as 0. The product is formed in 64 bits because a score above 214748364
// times ten no longer fits in 32.
std::string ShelfScore(int32_t score) {
  // The display shows the points with a 0 after them.
  return std::to_string(int64_t(std::max(score, 0)) * 10);
}

const char* ShelfOutcome(PlayOutcome outcome) {
  switch (outcome) {
    case PlayOutcome::kCleared: return "cleared";
    case PlayOutcome::kGameOver: return "game over";
    case PlayOutcome::kLeft: return "left";
  }
  return "";
}

const char* ShelfCheckText(ShelfCheck check) {
  switch (check) {
    case ShelfCheck::kNone: return "";
    case ShelfCheck::kPending: return "checking";
    case ShelfCheck::kPassed: return "\u2713 verified";
    case ShelfCheck::kFailed: return "\u2717 does not match";
    case ShelfCheck::kMissing: return "\u2717 replay gone";
    case ShelfCheck::kOtherRules: return "\u2717 other rules";
  }
  return "";
}

void OpenShelf(Shelf& shelf, std::vector<ShelfEntry> entries, const std::string& file) {
  shelf.entries = std::move(entries);
  shelf.cursor = 0;
  // An empty name asks for no particular line; searching for it would stop at the first record
  // whose replay is gone.
  if (!file.empty()) {
    const auto at = std::find_if(shelf.entries.begin(), shelf.entries.end(),
                                 [&](const ShelfEntry& e) { return e.file == file; });
    if (at != shelf.entries.end()) shelf.cursor = int32_t(at - shelf.entries.begin());
  }
  // Puts the chosen line in the middle of the window, 7 lines down: cursor 20 gives top 13. Near
  // either end the value can be out of range, for example -4 for cursor 3, and the Scroll call
  // below corrects it.
  shelf.top = shelf.cursor - kShelfLinesShown / 2;
  shelf.repeat_counter = kCursorRepeatFrames;
  shelf.entry_delay = 0;
  Scroll(shelf);
}

ShelfRequest UpdateShelf(Shelf& shelf, const platform::InputState& input) {
  // Input is ignored until the slide-in has finished, the back button included.
  if (shelf.entry_delay < kListEntryFrames) {
    shelf.entry_delay += 1;
    return ShelfRequest::kNone;
  }
  const int count = int(shelf.entries.size());
  // The menu's cursor: a step at once after 20 frames, then every 20; down
  // wins over up. Left and right step a page; the list wraps round only
  // line by line.
  shelf.repeat_counter = std::min(shelf.repeat_counter + 1, kCursorRepeatFrames);
  if (count > 0 && shelf.repeat_counter == kCursorRepeatFrames) {
    int step = 0;
    if (platform::IsDown(input)) step = 1;
    else if (platform::IsUp(input)) step = -1;
    else if (platform::IsRight(input)) step = kShelfLinesShown;
    else if (platform::IsLeft(input)) step = -kShelfLinesShown;
    if (step != 0) {
      shelf.repeat_counter = 0;
      int next = shelf.cursor + step;
      // Only single steps wrap. With 20 entries, down from 19 goes to 0, while a page right from
      // 12 gives 27 and is clamped to 19.
      if (step == 1 && next >= count) next = 0;
      if (step == -1 && next < 0) next = count - 1;
      shelf.cursor = std::clamp(next, 0, count - 1);
    }
  }
  // Runs on every frame that takes input, even without a step, so the cursor is in range before it
  // is used as an index below.
  Scroll(shelf);
  // Tested before the checks for an empty list and a missing file, so the player can leave in both
  // cases.
  if (platform::IsPressed(input, kButtonBack)) {
    platform::PlaySoundEffect(platform::kSoundClick);
    return ShelfRequest::kBack;
  }
  if (count == 0) return ShelfRequest::kNone;
  const ShelfEntry& line = shelf.entries[size_t(shelf.cursor)];
  if (line.file.empty()) return ShelfRequest::kNone;  // a record whose replay is gone
  // Watching is tested before keeping, so it wins when both buttons are pressed in one frame.
  if (platform::IsPressed(input, kButtonWatch)) {
    platform::PlaySoundEffect(platform::kSoundClick);
    return ShelfRequest::kWatch;
  }
  if (platform::IsPressed(input, kButtonKeep)) {
    platform::PlaySoundEffect(platform::kSoundClick);
    return ShelfRequest::kToggleKeep;
  }
  return ShelfRequest::kNone;
}

void DrawShelf(const Shelf& shelf) {
  using render::DrawText;
  using render::TextAlign;
  using render::TextSize;
  const float s = GetSlideIn(shelf.entry_delay);
  DrawText("REPLAYS", 320.0f + s, 20.0f, TextSize::kLarge, kListTitleColor, TextAlign::kCentre);
  const float head = kFirstLineY - 24.0f;
  DrawText("STAGE", kStageLeft + s, head, TextSize::kSmall, kListNoteColor);
  DrawText("SCORE", kScoreRight + s, head, TextSize::kSmall, kListNoteColor, TextAlign::kRight);
  DrawText("END", kOutcomeLeft + s, head, TextSize::kSmall, kListNoteColor);
  DrawText("DATE", kDateLeft + s, head, TextSize::kSmall, kListNoteColor);
  DrawText("LENGTH", kLengthRight + s, head, TextSize::kSmall, kListNoteColor, TextAlign::kRight);
  DrawText("REPLAY", kCheckLeft + s, head, TextSize::kSmall, kListNoteColor);
  render::DrawRect(16.0f + s, head + 19.0f, 608.0f, 1.0f, 0x60A8B8E0u);
  if (shelf.entries.empty()) {
    DrawText("No replays yet: every play is recorded.", 320.0f + s, 220.0f, TextSize::kSmall, kListTextColor,
             TextAlign::kCentre);
  }
  const int count = int(shelf.entries.size());
  // Stops at the end of the list or of the window, whichever comes first, and subtracts top so
  // that the first visible line is drawn at kFirstLineY.
  for (int i = shelf.top; i < count && i < shelf.top + kShelfLinesShown; ++i) {
    const float y = kFirstLineY + kLineStep * float(i - shelf.top);
    const bool selected = i == shelf.cursor;
    if (selected) DrawCursorMark(16.0f + s, y - 3.0f, 608.0f, kLineStep);
    DrawLine(shelf.entries[size_t(i)], y, s, selected);
  }
  if (shelf.top > 0) DrawText("more above", 620.0f + s, head, TextSize::kSmall, kListNoteColor, TextAlign::kRight);
  if (shelf.top + kShelfLinesShown < count) {
    char more[48];
    // Counts the entries past the window: 40 entries with top 5 leave 40 - 5 - 15 = 20.
    std::snprintf(more, sizeof more, "%d more below", count - shelf.top - kShelfLinesShown);
    DrawText(more, 620.0f + s, kFirstLineY + kLineStep * kShelfLinesShown, TextSize::kSmall, kListNoteColor,
             TextAlign::kRight);
  }
  // The keys on a band of their own, over the heads-up display's gauges.
  render::DrawRect(0.0f, 440.0f, 640.0f, 30.0f, 0xD0000000u);
  DrawText("fire: watch    slow: keep \u2605    throw: back", 320.0f + s, 447.0f, TextSize::kSmall, kListNoteColor,
           TextAlign::kCentre);
}

}  // namespace screens
