// The game texture set: names by stage, formats by colour option, the
// loading and release orders, and what a missing file leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/dds_files.h"
#include "render/recording_device.h"
#include "render/textures.h"

namespace render {
namespace {

// Gives each test a fresh recording device. The game's slots are shared by the whole program and
// not held here, so what a test loads has to be emptied before the next one.
class GameTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDevice(CreateRecordingDevice());
    device_ = GetRecordingDevice();
  }
  // Textures go before the device that made them. Some tests have already released one or the
  // other by then, so both calls have to bear being made twice.
  void TearDown() override {
    ReleaseGameTextures();
    ReleaseDevice();
  }

  // The calls of one kind, in the order they were made. The pointers lead into the device's own
  // log, so read them before the log is cleared or grows.
  std::vector<const RecordedCall*> CallsOf(CallKind kind) const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& c : device_->Calls())
      if (c.kind == kind) out.push_back(&c);
    return out;
  }

  RecordingDevice* device_ = nullptr;
};

// One index serves the load order, the expected lists and the slots, so this also ties the order
// of the GameTexture values to the order of loading.
TEST_F(GameTexturesTest, LoadsNineFilesInOrderWithTheStageDigitAndFormats) {
  struct Case {
    int stage;
    bool true_color;
    std::vector<std::string> files;
    std::vector<uint32_t> formats;
  };
  // The last entry, for effect.dds, has a format of its own under both colour options.
  const std::vector<uint32_t> k32 = {21, 21, 21, 21, 21, 21, 21, 21, 20};
  const std::vector<uint32_t> k16 = {26, 26, 26, 26, 26, 26, 26, 26, 23};
  auto files = [](char d) {
    return std::vector<std::string>{"system.dds", "system2.dds", "back.dds", "enemy.dds",
                                    std::string("boss") + d + ".dds", std::string("boss") + d + "+.dds",
                                    std::string("boss") + d + "c.dds", std::string("chapter") + d + ".dds",
                                    "effect.dds"};
  };
  const Case cases[] = {
      {0, true, files('1'), k32},  // the menu's backdrop shows stage 1's pictures
      {1, true, files('1'), k32},
      {2, true, files('2'), k32},
      {0, false, files('1'), k16},
      {2, false, files('2'), k16},
  };
  // With every file accepted, no pictures are needed on disk and only names and formats are
  // judged.
  device_->SetAcceptAnyTexture(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " true colour " << c.true_color);
    // Drops the releases logged by the case before, so that exactly the nine loads are counted.
    device_->ClearCalls();
    LoadGameTextures(c.stage, c.true_color);
    auto loads = CallsOf(CallKind::CreateTexture);
    ASSERT_EQ(loads.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(loads[i]->text, c.files[i]);
      EXPECT_EQ(loads[i]->value, c.formats[i]);
      EXPECT_STREQ(GameTextureSlot(GameTexture(i)).file, c.files[i].c_str());
      EXPECT_FALSE(GameTextureSlot(GameTexture(i)).empty());
    }
    ReleaseGameTextures();
  }
}

// The scenery slot takes a stage's own sheet only when the caller found it
// and only for stages 2 to 9; every other slot keeps its name.
TEST_F(GameTexturesTest, TheSceneryIsTheStagesOwnSheetWhenAsked) {
  struct Case {
    int stage;
    bool own;
    const char* scenery;
  };
  // The cases sit on both sides of each limit: 1 and 2, 9 and 10, and a negative stage. Stage 2
  // also comes without its own sheet and falls back to back.dds.
  const Case cases[] = {
      {0, true, "back.dds"},  {1, true, "back.dds"},   {2, false, "back.dds"}, {2, true, "back2.dds"},
      {3, true, "back3.dds"}, {9, true, "back9.dds"}, {10, true, "back.dds"}, {-1, true, "back.dds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " own " << c.own);
    EXPECT_EQ(GameTextureFile(kTexBack, c.stage, c.own), c.scenery);
    EXPECT_EQ(GameTextureFile(kTexEnemy, c.stage, c.own), "enemy.dds");
  }
  device_->SetAcceptAnyTexture(true);
  for (bool true_color : {true, false}) {
    device_->ClearCalls();
    LoadGameTextures(3, true_color, true);
    auto loads = CallsOf(CallKind::CreateTexture);
    ASSERT_EQ(loads.size(), 9u);
    EXPECT_EQ(loads[2]->text, "back3.dds");
    // The stage's own sheet is loaded in the same format as the shared back.dds.
    EXPECT_EQ(loads[2]->value, true_color ? 21u : 26u);
    EXPECT_EQ(loads[4]->text, "boss3.dds");
    ReleaseGameTextures();
  }
}

// The release order is not the load order: loading takes the chapter sheet before the effect
// sheet, releasing takes them the other way round.
TEST_F(GameTexturesTest, ReleasesEffectBeforeChapterAndEmptiesEverySlot) {
  device_->SetAcceptAnyTexture(true);
  LoadGameTextures(2, true);
  device_->ClearCalls();
  ReleaseGameTextures();
  auto releases = CallsOf(CallKind::ReleaseTexture);
  std::vector<std::string> want = {"system.dds", "system2.dds", "back.dds", "enemy.dds", "boss2.dds",
                                   "boss2+.dds", "boss2c.dds", "effect.dds", "chapter2.dds"};
  ASSERT_EQ(releases.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(releases[i]->text, want[i]);
  for (int i = 0; i < kGameTextureCount; ++i) EXPECT_TRUE(GameTextureSlot(GameTexture(i)).empty());
  // A second release has nothing left to free.
  device_->ClearCalls();
  ReleaseGameTextures();
  EXPECT_TRUE(CallsOf(CallKind::ReleaseTexture).empty());
}

// Here the files are really read, as the device is not told to accept any name. A failed load must
// not stop those that follow it: the two bad slots lie in the middle of the order.
TEST_F(GameTexturesTest, AMissingFileLeavesOnlyItsSlotEmpty) {
  std::string dir = krv_test::dds::MakeTempDir();
  char old_dir[4096];
  // The textures are loaded by bare name from the working folder, which the whole process shares,
  // so the old one is kept to go back to.
  ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
  std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
  for (int i = 0; i < kGameTextureCount; ++i) {
    if (i == kTexEnemy) continue;
    ASSERT_TRUE(krv_test::dds::WriteFile(dir + "/" + GameTextureFile(GameTexture(i), 1),
                                   krv_test::dds::Argb8888File(4, 4, pixels)));
  }
  // A file that is there but broken counts as missing too.
  ASSERT_TRUE(krv_test::dds::WriteFile(dir + "/back.dds", {'D', 'D', 'S', ' ', 1, 2, 3}));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  LoadGameTextures(1, true);
  // Goes back before any slot is judged, so a failed check cannot leave later tests in the
  // temporary folder.
  ASSERT_EQ(chdir(old_dir), 0);
  for (int i = 0; i < kGameTextureCount; ++i) {
    SCOPED_TRACE(GameTextureFile(GameTexture(i), 1));
    bool should_be_empty = i == kTexEnemy || i == kTexBack;
    EXPECT_EQ(GameTextureSlot(GameTexture(i)).empty(), should_be_empty);
  }
  // The width comes from the 4 by 4 file, so the slot holds the picture that was read.
  EXPECT_EQ(GameTextureSlot(kTexSystem).get()->Width(), 4);
}

// The slot must keep a copy of the name: the string passed in is first overwritten and then
// destroyed before the slot is read. The name stays even though the load fails.
TEST_F(GameTexturesTest, ASlotKeepsItsNameWhateverStringWasPassed) {
  TextureSlot slot;
  {
    std::string name = "title.dds";
    LoadTexture(slot, name.c_str(), kFmtA4R4G4B4);
    name = "overwritten";
  }
  EXPECT_STREQ(slot.file, "title.dds");
  EXPECT_TRUE(slot.empty());  // no such file in the test's folder
}

// Loading without a device must come back quietly with every slot empty. The device_ pointer is
// stale after the release and is not used again here.
TEST_F(GameTexturesTest, NoDeviceLeavesSlotsEmpty) {
  ReleaseDevice();
  LoadGameTextures(1, true);
  for (int i = 0; i < kGameTextureCount; ++i) EXPECT_TRUE(GameTextureSlot(GameTexture(i)).empty());
}

// A 16 by 8 sheet whose cell (4, 0)-(12, 8) shows texels only in columns 6
// to 9 and rows 2 to 4; the rest of the sheet is opaque.
TEST_F(GameTexturesTest, OneVisibleBandIsTheCellsShownTexels) {
  // VisibleBands gives its edges as fractions of the cell asked about, not of the sheet. For the
  // cell from column 4, 8 wide, columns 6 to 9 give (6 - 4) / 8 = 0.25 to (10 - 4) / 8 = 0.75, and
  // rows 2 to 4 give 2 / 8 to 5 / 8.
  const std::string dir = krv_test::dds::MakeTempDir();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      bool in_cell = x >= 4 && x < 12;
      bool shows = !in_cell || (x >= 6 && x < 10 && y >= 2 && y < 5);
      // Column 6 has an alpha of just 1, so the left edge comes out right only if any alpha above
      // zero counts as shown.
      rgba.insert(rgba.end(), {200, 100, 50, uint8_t(shows ? (x == 6 ? 1 : 255) : 0)});
    }
  ASSERT_TRUE(krv_test::dds::WriteFile(dir + "/sheet.dds", krv_test::dds::Argb8888File(16, 8, rgba)));
  std::vector<uint8_t> solid = krv_test::dds::Header(16, 8, krv_test::dds::Rgb888());
  // Three bytes a texel follow the header, with no alpha among them.
  solid.resize(solid.size() + 16 * 8 * 3, 0x80);
  ASSERT_TRUE(krv_test::dds::WriteFile(dir + "/solid.dds", solid));
  TextureSlot sheet, no_alpha, missing;
  LoadTexture(sheet, (dir + "/sheet.dds").c_str(), kFmtA8R8G8B8);
  LoadTexture(no_alpha, (dir + "/solid.dds").c_str(), kFmtR8G8B8);
  LoadTexture(missing, (dir + "/none.dds").c_str(), kFmtA8R8G8B8);
  ASSERT_FALSE(sheet.empty());
  ASSERT_FALSE(no_alpha.empty());

  struct Case {
    const char* what;
    const TextureSlot* slot;
    // Left, top, width and height as fractions of the sheet. The inset cell starts at 9 / 32 of 16
    // = 4.5 texels and is 7 wide, so its left edge is (6 - 4.5) / 7 = 3 / 14.
    CellUv cell;
    // False covers both a cell with nothing to show and a slot that cannot tell; the caller gets 0
    // bands for either.
    bool found;
    CellPart part;
  } cases[] = {
      {"the cell", &sheet, {4 / 16.0f, 0, 8 / 16.0f, 1}, true, {0.25f, 0.75f, 0.25f, 0.625f}},
      // Half a texel in on every side: the same texels, fractions of the smaller cell.
      {"inset cell", &sheet, {9 / 32.0f, 1 / 16.0f, 7 / 16.0f, 7 / 8.0f}, true,
       {3 / 14.0f, 11 / 14.0f, 3 / 14.0f, 9 / 14.0f}},
      {"part of the cell", &sheet, {8 / 16.0f, 0, 4 / 16.0f, 1}, true, {0, 0.5f, 0.25f, 0.625f}},
      {"nothing shows", &sheet, {10 / 16.0f, 0, 2 / 16.0f, 1}, false, {}},
      {"the opaque rest", &sheet, {0, 0, 4 / 16.0f, 1}, true, {0, 1, 0, 1}},
      {"no alpha in the file", &no_alpha, {0, 0, 0.5f, 1}, false, {}},
      {"no texture", &missing, {0, 0, 0.5f, 1}, false, {}},
      {"an empty cell", &sheet, {0.25f, 0, 0, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellPart part;
    ASSERT_EQ(VisibleBands(*c.slot, c.cell, &part, 1), c.found ? 1 : 0);
    if (!c.found) continue;
    // Compared with a small tolerance, because fractions such as 3 / 14 have no exact float.
    EXPECT_FLOAT_EQ(part.left, c.part.left);
    EXPECT_FLOAT_EQ(part.right, c.part.right);
    EXPECT_FLOAT_EQ(part.top, c.part.top);
    EXPECT_FLOAT_EQ(part.bottom, c.part.bottom);
  }
  // A rectangle is one band however many are allowed.
  CellPart bands[8];
  // Rows with the same left and right edges are joined, and rows that show nothing are left out.
  EXPECT_EQ(VisibleBands(sheet, {4 / 16.0f, 0, 8 / 16.0f, 1}, bands, 8), 1);
  // Once released, the slot has nothing to say.
  ReleaseTexture(sheet);
  EXPECT_EQ(VisibleBands(sheet, {4 / 16.0f, 0, 8 / 16.0f, 1}, bands, 8), 0);
}

// An 8 by 8 staircase: row y shows columns 0 to y, except rows 2 and 3,
// which show nothing.
TEST_F(GameTexturesTest, VisibleBandsFollowTheOutline) {
  // Each shown row ends one column further right than the row above it, so no two can be joined
  // and the number of bands depends on the limit alone. The gap at rows 2 and 3 checks that empty
  // bands are dropped, not returned.
  const std::string dir = krv_test::dds::MakeTempDir();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) rgba.insert(rgba.end(), {9, 9, 9, uint8_t(x <= y && y != 2 && y != 3 ? 255 : 0)});
  ASSERT_TRUE(krv_test::dds::WriteFile(dir + "/stairs.dds", krv_test::dds::Argb8888File(8, 8, rgba)));
  TextureSlot slot;
  LoadTexture(slot, (dir + "/stairs.dds").c_str(), kFmtA8R8G8B8);
  ASSERT_FALSE(slot.empty());
  // Turns a texel edge into a fraction of the cell. Eighths are exact in a float, so the edges
  // below can be compared for equality.
  auto e = [](float v) { return v / 8.0f; };
  struct Case {
    // The limit sets how finely the rows are cut, not how many bands come back: 4 gives three
    // bands and 8 gives six. A band of several rows is as wide as its widest row, so rows 4 and 5
    // together reach column 6.
    int max_bands;
    std::vector<CellPart> want;
  } cases[] = {
      {1, {{0, e(8), 0, e(8)}}},
      // Two rows a band; the band of rows 2 and 3 shows nothing.
      {4, {{0, e(2), 0, e(2)}, {0, e(6), e(4), e(6)}, {0, e(8), e(6), e(8)}}},
      {8, {{0, e(1), 0, e(1)}, {0, e(2), e(1), e(2)}, {0, e(5), e(4), e(5)}, {0, e(6), e(5), e(6)},
           {0, e(7), e(6), e(7)}, {0, e(8), e(7), e(8)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_bands);
    // Has room for the largest limit among the cases.
    CellPart bands[8];
    ASSERT_EQ(VisibleBands(slot, {0, 0, 1, 1}, bands, c.max_bands), int(c.want.size()));
    for (size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(bands[i].left, c.want[i].left);
      EXPECT_EQ(bands[i].right, c.want[i].right);
      EXPECT_EQ(bands[i].top, c.want[i].top);
      EXPECT_EQ(bands[i].bottom, c.want[i].bottom);
    }
  }
  // This slot is the test's own and not one of the game's, so the release in TearDown would not
  // reach it.
  ReleaseTexture(slot);
}

}  // namespace
}  // namespace render
