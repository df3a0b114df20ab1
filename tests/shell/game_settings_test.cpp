// The run's settings record: the window a run starts with comes from the
// saved choice with the command line's over it.
#include "shell/game_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(GameSettings, TheCommandLineGoesOverTheSavedWindowForThisRunOnly) {
  struct Case {
    const char* name;
    bool saved_windowed;
    int saved_w, saved_h;
    shell::RunSettings run;
    platform::WindowChoice want;
  } cases[] = {
      {"the saved choice", true, 800, 600, {}, {true, 800, 600}},
      {"full screen asked for", true, 800, 600, {.windowed = false}, {false, 800, 600}},
      {"a window asked for, at the saved size", false, 1024, 768, {.windowed = true}, {true, 1024, 768}},
      {"a window of its own size", false, 0, 0, {.windowed = true, .window_width = 640, .window_height = 480},
       {true, 640, 480}},
      {"a size alone keeps the saved mode", true, 800, 600, {.window_width = 1280, .window_height = 960},
       {true, 1280, 960}},
  };
  for (const Case& c : cases) {
    shell::GameSettings s;
    s.saved.windowed = c.saved_windowed;
    s.saved.window_width = c.saved_w;
    s.saved.window_height = c.saved_h;
    s.run = c.run;
    EXPECT_EQ(shell::StartWindow(s), c.want) << c.name;
  }
}

}  // namespace
