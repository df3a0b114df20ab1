// The picture sheets that krv-art made for this build, read back through the
// game's own DDS loader: every named cell holds a picture, nothing is drawn
// outside the cells, the digits stay apart in 16-bit colour, the charge
// gauge's frame closes into a full bar, and a second run writes the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/cells_catalogue.h"
#include "render/dds.h"
#include "render/texture_convert.h"
#include "support/files.h"

namespace {

using render::Cell;
using render::DdsImage;
using render::Sheet;

const std::string kArtDir = std::string(KRV_BINARY_DIR) + "/generated/art";

struct SheetFile {
  std::string file;
  Sheet sheet;
};

std::string StageFile(Sheet sheet, int stage) {
  std::string name = render::GetSheetInfo(sheet).file;
  name[name.find('0')] = char('0' + stage);
  return name;
}

constexpr int kStages = 3;

// The scenery sheet each stage flies over: stage 1's back.dds, then the
// stages' own.
const char* const kSceneryFiles[kStages] = {"back.dds", "back2.dds", "back3.dds"};

// Every file the game loads, the per-stage ones for every stage, and every
// stage's scenery.
std::vector<SheetFile> AllFiles() {
  std::vector<SheetFile> out;
  for (int s = 0; s < render::kSheetCount; ++s) {
    Sheet sheet = Sheet(s);
    const render::SheetInfo& info = render::GetSheetInfo(sheet);
    if (info.per_stage) {
      for (int stage = 1; stage <= kStages; ++stage) out.push_back({StageFile(sheet, stage), sheet});
    } else if (sheet == Sheet::Back) {
      for (const char* file : kSceneryFiles) out.push_back({file, sheet});
    } else {
      out.push_back({info.file, sheet});
    }
  }
  return out;
}

// A cell in texels of its file (cells are given in the sheet's layout).
Cell InFile(Cell c) {
  const int k = render::GetSheetInfo(c.sheet).scale;
  return {c.sheet, int16_t(c.left * k), int16_t(c.top * k), int16_t(c.width * k), int16_t(c.height * k)};
}

std::vector<Cell> CellsOf(Sheet sheet) {
  std::vector<Cell> out;
  for (const render::NamedCell& n : render::kCellCatalogue)
    if (n.cell.sheet == sheet) out.push_back(InFile(n.cell));
  return out;
}

bool Inside(const Cell& c, int x, int y) {
  return x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
}

const uint8_t* Texel(const DdsImage& img, int x, int y) {
  return &img.rgba[(size_t(y) * img.width + x) * 4];
}

// A texel shows something: some alpha on a sheet with alpha, some light on
// one without (those are drawn on black).
bool Shows(const DdsImage& img, bool alpha, int x, int y) {
  const uint8_t* p = Texel(img, x, y);
  return alpha ? p[3] != 0 : (p[0] | p[1] | p[2]) != 0;
}

DdsImage Load(const std::string& file) {
  DdsImage img;
  const platform::Status read = render::ReadDdsFile((kArtDir + "/" + file).c_str(), img);
  EXPECT_TRUE(read.Ok()) << file << ": " << read.Why();
  return img;
}

TEST(ArtSheets, EveryCellHoldsAPictureAndNothingLiesOutsideTheCells) {
  for (const SheetFile& f : AllFiles()) {
    SCOPED_TRACE(f.file);
    const render::SheetInfo& info = render::GetSheetInfo(f.sheet);
    DdsImage img = Load(f.file);
    ASSERT_EQ(img.width, info.width * info.scale);
    ASSERT_EQ(img.height, info.height * info.scale);
    EXPECT_EQ(img.has_alpha, info.alpha);
    std::vector<Cell> cells = CellsOf(f.sheet);
    ASSERT_FALSE(cells.empty());

    // At least a tenth of every cell shows something (the thinnest pictures,
    // the needles and the marks over the menu words, cover more than that).
    for (const Cell& c : cells) {
      int shown = 0;
      for (int y = c.top; y < c.top + c.height; ++y)
        for (int x = c.left; x < c.left + c.width; ++x) shown += Shows(img, info.alpha, x, y);
      EXPECT_GE(shown * 10, c.width * c.height)
          << "cell at " << c.left << "," << c.top << " is nearly empty (" << shown << " texels)";
    }

    // A texel that belongs to no cell is never drawn, so no picture reaches
    // past its cell into the spare parts of the sheet.
    int stray = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        bool in_cell = false;
        for (const Cell& c : cells) in_cell = in_cell || Inside(c, x, y);
        if (!in_cell && Shows(img, info.alpha, x, y) && stray++ == 0) first_x = x, first_y = y;
      }
    EXPECT_EQ(stray, 0) << "first stray texel at " << first_x << "," << first_y;
  }
}

// Sprites drawn turned, scaled or side by side keep a clear edge: the outer
// ring of texels of every cell that is a sprite (not a full-width word row,
// strip, panel piece or picture meant to fill its cell) is transparent.
TEST(ArtSheets, SpritesKeepAClearBorder) {
  const Cell sprites[] = {
      render::cells::kBulletPellet, render::cells::kBulletRound, render::cells::kBulletRound2, render::cells::kCraft,
      render::cells::kCompanionFace[0], render::cells::kCompanionFace[1], render::cells::kCompanionFace[2],
      render::cells::kCompanionFace[3], render::cells::kCautionMarker, render::cells::kTohu[0], render::cells::kTohu[1],
      render::cells::kDaikon[0], render::cells::kDaikon[1], render::cells::kPanda[0], render::cells::kPanda[1],
      render::cells::kHaniwa[0], render::cells::kHaniwa[1], render::cells::kHaniwa[2], render::cells::kHaniwa[3],
      render::cells::kDownpage[0], render::cells::kDownpage[1], render::cells::kEscort[0], render::cells::kEscort[1],
      render::cells::kEscort[2], render::cells::kEscort[3], render::cells::kCloud, render::cells::kCloud2,
      render::cells::kEffectSpark, render::cells::kEffectBlast, render::cells::kEffectRing, render::cells::kEffectFlare,
  };
  for (const Cell& layout : sprites) {
    const Cell c = InFile(layout);
    const render::SheetInfo& info = render::GetSheetInfo(c.sheet);
    std::vector<std::string> files = {info.file};
    if (c.sheet == Sheet::Back) files.assign(std::begin(kSceneryFiles), std::end(kSceneryFiles));
    for (const std::string& file : files) {
      DdsImage img = Load(file);
      ASSERT_EQ(img.width, info.width * info.scale);
      for (int y = c.top; y < c.top + c.height; ++y)
        for (int x = c.left; x < c.left + c.width; ++x) {
          bool edge = x == c.left || y == c.top || x == c.left + c.width - 1 || y == c.top + c.height - 1;
          if (edge) {
            EXPECT_FALSE(Shows(img, info.alpha, x, y))
                << file << " cell at " << c.left << "," << c.top << ": texel " << x << "," << y;
          }
        }
    }
  }
}

// The mean colour of the texels of a cell that show, over the rows from
// `from` to `to` (fractions of the cell's height).
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean MeanColour(const DdsImage& img, Cell c, double from = 0, double to = 1) {
  Mean m;
  double n = 0;
  for (int y = c.top + int(c.height * from); y < c.top + int(c.height * to); ++y)
    for (int x = c.left; x < c.left + c.width; ++x) {
      const uint8_t* p = Texel(img, x, y);
      if (p[3] == 0) continue;
      m.r += p[0], m.g += p[1], m.b += p[2];
      ++n;
    }
  if (n > 0) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

// Each stage flies over a place of its own: the ground the play shows (its
// rows 9 to 32) and both kinds of tree differ in mean colour from every
// other stage's by more than a tint, and the scenery stays darker than the
// pale bullet cores it must set off.
TEST(ArtSheets, EachStagesSceneryHasAPaletteOfItsOwn) {
  struct Part {
    const char* name;
    Cell cell;
    double from, to;
  };
  const Part parts[] = {
      {"ground", render::cells::kGround, 9.0 / 64, 33.0 / 64},
      {"round tree", render::cells::kSceneryTree, 0, 1},
      {"cedar", render::cells::kSceneryCedar, 0, 1},
  };
  std::vector<DdsImage> sheets;
  for (const char* file : kSceneryFiles) sheets.push_back(Load(file));
  for (const Part& part : parts) {
    std::vector<Mean> means;
    for (const DdsImage& img : sheets) {
      ASSERT_EQ(img.width, 1024);
      means.push_back(MeanColour(img, InFile(part.cell), part.from, part.to));
      EXPECT_LT(means.back().r + means.back().g + means.back().b, 3 * 170.0) << part.name;
    }
    for (int a = 0; a < kStages; ++a)
      for (int b = a + 1; b < kStages; ++b) {
        const double apart = std::abs(means[a].r - means[b].r) + std::abs(means[a].g - means[b].g) +
                             std::abs(means[a].b - means[b].b);
        EXPECT_GE(apart, 24.0) << part.name << ": " << kSceneryFiles[a] << " and " << kSceneryFiles[b]
                               << " are alike";
      }
  }
}

// The score and every counter are read off these cells, also in the 16-bit
// colour mode: no two digits may look alike after the conversion.
TEST(ArtSheets, DigitsDifferFromEachOtherInSixteenBitColour) {
  DdsImage img = Load("system.dds");
  ASSERT_EQ(img.width, 256);
  render::ConvertedTexture tex;
  ASSERT_TRUE(render::ConvertTexture(img, render::kFmtA4R4G4B4, tex));
  const render::ConvertedTexture& top = tex;
  auto texel = [&](int x, int y) {
    uint8_t rgba[4];
    render::UnpackTexel(render::kFmtA4R4G4B4, &top.bytes[(size_t(y) * top.width + x) * 2], rgba);
    return (rgba[3] >= 128) ? 1 + (rgba[0] + rgba[1] + rgba[2] >= 384) : 0;  // clear, dark, light
  };
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b) {
      const Cell& ca = render::cells::kDigit[a];
      const Cell& cb = render::cells::kDigit[b];
      int differ = 0;
      for (int y = 0; y < ca.height; ++y)
        for (int x = 0; x < ca.width; ++x)
          differ += texel(ca.left + x, ca.top + y) != texel(cb.left + x, cb.top + y);
      EXPECT_GE(differ, 12) << "digits " << a << " and " << b << " look alike";
    }
}

// The charge gauge's frame is also its full bar: drawn over itself one pixel
// lower, the inside of the tray must close into an opaque bar, while the
// frame alone lets the play show through every other row.
TEST(ArtSheets, ChargeFrameDrawnTwiceOnePixelApartIsAFullBar) {
  DdsImage img = Load("system.dds");
  ASSERT_EQ(img.width, 256);
  const Cell& c = render::cells::kChargeGaugeFrame;
  auto alpha = [&](int x, int y) -> int {
    if (y < 0 || y >= c.height) return 0;
    return Texel(img, c.left + x, c.top + y)[3];
  };
  int open_rows = 0;
  for (int y = 4; y < c.height - 4; ++y) {
    int x = c.width / 2;
    // Copy one at row y, copy two (one lower) shows its row y - 1 on top.
    int a1 = alpha(x, y), a2 = alpha(x, y - 1);
    int combined = a2 + (255 - a2) * a1 / 255;
    EXPECT_EQ(combined, 255) << "row " << y;
    open_rows += a1 == 0;
  }
  EXPECT_GE(open_rows, 6);
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArtSheets, ASecondRunWritesTheSameBytes) {
  krv_test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string cmd = std::string(KRV_BINARY_DIR) + "/tools/art/krv-art " + dir.path().string() + " " +
                    dir.path().string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const SheetFile& f : AllFiles()) {
    std::vector<char> built = ReadBytes(kArtDir + "/" + f.file);
    std::vector<char> again = ReadBytes(dir / f.file);
    ASSERT_FALSE(built.empty()) << f.file;
    EXPECT_TRUE(built == again) << f.file << " differs between runs";
  }
}

}  // namespace
