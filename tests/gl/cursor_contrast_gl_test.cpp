// The lists' cursor as a player sees it: the main menu, the option screen,
// the replay shelf and the practice chooser drawn with the real device over
// the real backdrop and pictures (data.prs unpacked), once the highlight and
// the slide-in have settled. The selected item's mark must stand out from
// what an unselected item shows at the same place by at least 3:1 (the
// contrast of relative luminances), the option screen's items over the
// heads-up display's gauges included. The frames are saved under $KRV_TEST_OUT/gl/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/game_scene.h"
#include "render/glyph_atlas.h"
#include "render/textures.h"
#include "screens/cursor.h"
#include "screens/front_textures.h"
#include "screens/menu.h"
#include "screens/option_screen.h"
#include "shell/archive.h"
#include "shell/render_frame.h"
#include "sim/frame_png.h"
#include "support/files.h"
#include "support/gl_device.h"
#include "support/run_dir.h"
#include "world/play.h"

namespace {

using screens::FrontEnd;

double Linear(uint8_t c) {
  const double v = double(c) / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

struct Box {
  int x0, y0, x1, y1;  // [x0, x1) by [y0, y1)
};

class CursorContrastGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { render::SetDevice(krv_test::GlDeviceOrNone()); }
  static void TearDownTestSuite() { render::ReleaseDevice(); }

  void SetUp() override {
    ASSERT_NE(render::GetDevice(), nullptr) << "no OpenGL 3.3 context could be made";
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    old_dir_ = old;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    ASSERT_TRUE(shell::UnpackArchive(krv_test::kRunArchive.c_str(), archive_).Ok());
    ASSERT_TRUE(render::LoadGlyphAtlas().Ok());
    render::LoadGameTextures(0, true);
    screens::LoadTitleTextures(front_, true);
    world::StartPlay(backdrop_, 0, 0, 2);
    for (int i = 0; i < 120; ++i) {  // the backdrop's scenery under way
      platform::InputHandOver none;
      world::SetBackdrop(backdrop_);
      (void)world::UpdatePlay(backdrop_, none);
    }
  }
  void TearDown() override {
    screens::ReleaseTitleTextures();
    render::ReleaseGameTextures();
    render::ReleaseGlyphAtlas();
    shell::RemoveUnpackedFiles(archive_);
    ASSERT_EQ(chdir(old_dir_.c_str()), 0);
  }

  // The list settled: slid in, the highlight's fade done, the cursor on `item`.
  void Settle(int menu_state, int item) {
    front_.menu_state = menu_state;
    front_.menu_cursor = item;
    front_.previous_cursor = item;
    front_.repeat_counter = 20;
    front_.main_entry_delay = 30;
    front_.option_entry_delay = 30;
    hub_.shelf.entry_delay = 30;
    hub_.practice.entry_delay = 30;
  }

  void Draw(const std::string& name) {
    render::Device* d = render::GetDevice();
    d->Reset();
    shell::SetupRenderStates();
    d->Clear(render::kClearTarget | render::kClearZBuffer, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    render::SceneCounters counters;
    screens::DrawMenu(front_, backdrop_, options_, counters, &hub_);
    d->EndScene();
    ASSERT_TRUE(d->Present());
    int width = 0, height = 0;
    ASSERT_TRUE(d->ReadLastFrame(frame_, width, height));
    ASSERT_EQ(width, 640);
    const char* out = std::getenv("KRV_TEST_OUT");
    const std::string folder = std::string(out ? out : "/tmp") + "/gl";
    mkdir(folder.c_str(), 0755);
    EXPECT_TRUE(sim::SaveFramePng((folder + "/cursor-" + name + ".png").c_str()).Ok());
  }

  double Luminance(int x, int y) const {
    const uint8_t* p = &frame_[(size_t(y) * 640 + size_t(x)) * 3];
    return 0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]);
  }
  // The mean relative luminance over a box.
  double Mean(Box b) const {
    double sum = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) sum += Luminance(x, y);
    return sum / double((b.x1 - b.x0) * (b.y1 - b.y0));
  }
  static double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

  krv_test::TempDir dir_;
  shell::ArchiveTable archive_;
  std::string old_dir_;
  FrontEnd front_;
  screens::MenuHub hub_;
  screens::Options options_;
  world::World backdrop_;
  std::vector<uint8_t> frame_;
};

// Each list with the row boxes of its selected and of an unselected item:
// the stripe at the left edge of the selected one against the same pixels
// of the other.
TEST_F(CursorContrastGlTest, TheSelectedItemsMarkStandsOutThreeToOne) {
  screens::ShelfEntry line;
  line.file = "a.krvr";
  hub_.shelf.entries = {line, line, line, line};
  hub_.practice.stages = {1, 2};
  struct Case {
    const char* name;
    int state, selected, other;
    int left, top, step, height;  // the rows' boxes: top + step * item
    int shelf_or_practice_cursor;
  } cases[] = {
      {"main-menu", screens::kMenuMain, 1, 0, 384, 265, 32, 30, -1},
      {"main-menu-last", screens::kMenuMain, 5, 4, 384, 265, 32, 30, -1},
      {"option-screen", screens::kMenuOptions, 2, 3, 0, 169, 32, 30, -1},
      {"option-screen-over-gauges", screens::kMenuOptions, 7, 6, 0, 169, 32, 30, -1},
      {"shelf", screens::kMenuShelf, 2, 1, 16, 85, 22, 22, 2},
      {"practice", screens::kMenuPractice, 1, 0, 96, 190, 40, 36, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settle(c.state, c.selected);
    hub_.shelf.cursor = c.shelf_or_practice_cursor;
    hub_.practice.cursor = c.shelf_or_practice_cursor;
    Draw(c.name);
    const int y_sel = c.top + c.step * c.selected, y_other = c.top + c.step * c.other;
    const int x1 = c.left + int(screens::kCursorStripeWidth);
    const Box selected = {c.left, y_sel + 2, x1, y_sel + c.height - 2};
    const Box other = {c.left, y_other + 2, x1, y_other + c.height - 2};
    const double ratio = Contrast(Mean(selected), Mean(other));
    EXPECT_GE(ratio, 3.0) << "the mark " << Mean(selected) << " against " << Mean(other);
  }
}

}  // namespace
