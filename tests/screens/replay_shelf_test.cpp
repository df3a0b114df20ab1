// The replay shelf, the practice chooser and the rank screen on their own:
// where the cursor goes with the menu's keys and repeat, what each button
// asks for, and the texts the lines show.
#include "screens/replay_shelf.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

#include "platform/backend.h"
#include "screens/practice_menu.h"
#include "screens/rank_screen.h"

namespace screens {
namespace {

struct Keys {
  int x = 0, y = 0;
  int button = -1;  // pressed this frame
};

// Rows for one frame: the direction held, a button pressed (held now, not before).
platform::InputState Rows(Keys k) {
  platform::InputState s;
  s.rows[0].x = k.x;
  s.rows[0].y = k.y;
  if (k.button >= 0) s.rows[0].held[size_t(k.button)] = 1;
  return s;
}

std::vector<ShelfEntry> Lines(int count) {
  std::vector<ShelfEntry> lines;
  for (int i = 0; i < count; ++i) lines.push_back({.file = "r" + std::to_string(i) + ".krvr", .score = i});
  return lines;
}

class ShelfTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::UseBackend(platform::Backend::Headless); }
  // Runs the 30 frames the list waits while it slides in.
  void SlideIn(Shelf& shelf) {
    for (int i = 0; i < 30; ++i) EXPECT_EQ(UpdateShelf(shelf, Rows({.y = 1, .button = 0})), ShelfRequest::kNone);
  }
};

TEST_F(ShelfTest, OpensAtTheEntryItWasLeftAt) {
  Shelf shelf;
  OpenShelf(shelf, Lines(40), "r25.krvr");
  EXPECT_EQ(shelf.cursor, 25);
  EXPECT_LE(shelf.top, 25);
  EXPECT_GT(shelf.top + kShelfLinesShown, 25);
  OpenShelf(shelf, Lines(40), "gone.krvr");
  EXPECT_EQ(shelf.cursor, 0);
  EXPECT_EQ(shelf.top, 0);
  OpenShelf(shelf, Lines(40), "r39.krvr");
  EXPECT_EQ(shelf.top, 40 - kShelfLinesShown);  // the last page is full
}

TEST_F(ShelfTest, TheCursorMovesWithTheMenusRepeat) {
  Shelf shelf;
  OpenShelf(shelf, Lines(20));
  SlideIn(shelf);  // a held key and button during the slide-in do nothing
  EXPECT_EQ(shelf.cursor, 0);
  // Down held: a step at once, then one every 20 frames.
  std::vector<int> seen;
  for (int frame = 0; frame < 41; ++frame) {
    (void)UpdateShelf(shelf, Rows({.y = 1}));
    seen.push_back(shelf.cursor);
  }
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[19], 1);
  EXPECT_EQ(seen[20], 2);
  EXPECT_EQ(seen[40], 3);

  struct Case {
    const char* name;
    int from;
    Keys keys;
    int to;
  };
  const Case cases[] = {
      {"up from the first wraps to the last", 0, {.y = -1}, 19},
      {"down from the last wraps to the first", 19, {.y = 1}, 0},
      {"down wins over up", 4, {.y = 1}, 5},
      {"right is a page down", 2, {.x = 1}, 2 + kShelfLinesShown},
      {"a page stops at the end", 10, {.x = 1}, 19},
      {"left is a page up, stopping at the start", 10, {.x = -1}, 0},
  };
  for (const Case& c : cases) {
    shelf.cursor = c.from;
    shelf.repeat_counter = 19;  // the next frame may step
    (void)UpdateShelf(shelf, Rows(c.keys));
    EXPECT_EQ(shelf.cursor, c.to) << c.name;
    EXPECT_LE(shelf.top, shelf.cursor) << c.name;
    EXPECT_GT(shelf.top + kShelfLinesShown, shelf.cursor) << c.name;
  }
}

TEST_F(ShelfTest, EachButtonAsksForItsAction) {
  Shelf shelf;
  std::vector<ShelfEntry> lines = Lines(3);
  lines[1].file = "";  // a record whose replay is gone
  OpenShelf(shelf, lines, "r2.krvr");
  SlideIn(shelf);
  shelf.cursor = 2;
  struct Case {
    int cursor;
    int button;
    ShelfRequest asked;
  };
  const Case cases[] = {
      {2, 0, ShelfRequest::kWatch},      {2, 1, ShelfRequest::kToggleKeep}, {2, 2, ShelfRequest::kBack},
      {1, 0, ShelfRequest::kNone},       {1, 1, ShelfRequest::kNone},       {1, 2, ShelfRequest::kBack},
      {2, 3, ShelfRequest::kNone},
  };
  for (const Case& c : cases) {
    shelf.cursor = c.cursor;
    (void)UpdateShelf(shelf, Rows({}));  // released first: a press is held now and not before
    platform::InputState press = Rows({.button = c.button});
    EXPECT_EQ(UpdateShelf(shelf, press), c.asked) << "line " << c.cursor << ", button " << c.button;
    press.rows[0].previous = press.rows[0].held;  // still held: no second press
    EXPECT_EQ(UpdateShelf(shelf, press), ShelfRequest::kNone);
  }
  Shelf empty;
  OpenShelf(empty, {});
  SlideIn(empty);
  EXPECT_EQ(UpdateShelf(empty, Rows({.button = 0})), ShelfRequest::kNone);
  EXPECT_EQ(UpdateShelf(empty, Rows({})), ShelfRequest::kNone);
  EXPECT_EQ(UpdateShelf(empty, Rows({.button = 2})), ShelfRequest::kBack);
}

TEST_F(ShelfTest, LinesReadAsThePlayerExpects) {
  const char* old_tz = getenv("TZ");
  const std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ShelfDate(1799014205), "2027-01-03 22:10");
  EXPECT_EQ(ShelfDate(0), "");
  setenv("TZ", "JST-9", 1);  // local time, not UTC
  tzset();
  EXPECT_EQ(ShelfDate(1799014205), "2027-01-04 07:10");
  if (old_tz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();

  EXPECT_EQ(ShelfLength(0), "0:00");
  EXPECT_EQ(ShelfLength(60 * 65 + 59), "1:05");
  EXPECT_EQ(ShelfLength(60 * 3725), "1:02:05");
  EXPECT_EQ(ShelfScore(12345), "123450");
  EXPECT_EQ(ShelfScore(0), "0");
  EXPECT_EQ(ShelfScore(INT32_MAX), "21474836470");  // no overflow
}

TEST_F(ShelfTest, PracticeOffersTheStagesWhoseBossWasMet) {
  Progress progress;
  progress.boss_seen = {true, false, true};
  PracticeMenu menu;
  OpenPracticeMenu(menu, progress);
  EXPECT_EQ(menu.stages, (std::vector<int32_t>{1, 3}));
  for (int i = 0; i < 30; ++i) (void)UpdatePracticeMenu(menu, Rows({.button = 0}));
  struct Step {
    Keys keys;
    int stage;
    PracticePoint point;
  };
  const Step steps[] = {
      {{.y = 1}, 3, PracticePoint::kStart},   {{.y = 1}, 1, PracticePoint::kStart},
      {{.x = 1}, 1, PracticePoint::kMiddle},  {{.x = 1}, 1, PracticePoint::kBoss},
      {{.x = 1}, 1, PracticePoint::kStart},   {{.x = -1}, 1, PracticePoint::kBoss},
      {{.y = -1}, 3, PracticePoint::kBoss},
  };
  for (const Step& s : steps) {
    menu.repeat_counter = 19;
    EXPECT_EQ(UpdatePracticeMenu(menu, Rows(s.keys)), PracticeRequest::kNone);
    EXPECT_EQ(menu.stages[size_t(menu.cursor)], s.stage);
    EXPECT_EQ(menu.point, s.point);
  }
  EXPECT_EQ(UpdatePracticeMenu(menu, Rows({.button = 0})), PracticeRequest::kStart);
  (void)UpdatePracticeMenu(menu, Rows({}));
  EXPECT_EQ(UpdatePracticeMenu(menu, Rows({.button = 2})), PracticeRequest::kBack);
  // Opened again with stage 1 gone from the choice, the cursor falls back.
  progress.boss_seen = {false, true, true};
  OpenPracticeMenu(menu, progress);
  EXPECT_EQ(menu.stages[size_t(menu.cursor)], 3);  // the stage chosen last is still there
}

TEST_F(ShelfTest, TheRankScreenEndsByItselfOrByFireAfterHalfASecond) {
  RankScreen screen;
  OpenRankScreen(screen, 2, 3, {});
  for (int frame = 1; frame <= kRankScreenInputAfter; ++frame)
    EXPECT_FALSE(UpdateRankScreen(screen, Rows({.button = 0}))) << frame;
  EXPECT_TRUE(UpdateRankScreen(screen, Rows({.button = 0})));
  OpenRankScreen(screen, 2, 3, {});
  int frames = 0;
  while (!UpdateRankScreen(screen, Rows({}))) ++frames;
  EXPECT_EQ(frames + 1, kRankScreenFrames);
}

}  // namespace
}  // namespace screens
