// The DDS reader: every pixel format it knows, the files it must refuse, and
// files written by a third-party tool (ImageMagick), compared with that
// tool's own decoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/dds.h"
#include "support/dds_files.h"

namespace render {
namespace {

using Bytes = std::vector<uint8_t>;

// Takes the first part by value, so calls can be nested to put a header, block data and indices
// together in file order.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Low byte first, as DDS stores its numbers: 0xF800 becomes 00 F8.
Bytes Le16s(std::initializer_list<uint16_t> values) {
  Bytes out;
  for (uint16_t v : values) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
  return out;
}

Bytes Le32s(std::initializer_list<uint32_t> values) {
  Bytes out;
  for (uint32_t v : values) krv_test::dds::Put32(out, v);
  return out;
}

// Plain ints, so a failed check prints the expected channel as a number.
struct Rgba {
  int r, g, b, a;
};

TEST(DdsReader, DecodesEveryKnownPixelFormat) {
  using krv_test::dds::Header;
  struct Case {
    const char* name;
    // Narrow channels are widened to the full 0 to 255. In R5G6B5, 0x8410 holds red 16 of 31,
    // green 32 of 63 and blue 16 of 31, giving 132, 130, 132. In A4R4G4B4 a step is 17, so 0x8F42
    // gives alpha 136, red 255, green 68, blue 34.
    Bytes file;
    // Compressed blocks cover 4 by 4 pixels, so a 2 by 2 image uses just the left two entries of
    // the first two rows. In the DXT1 cases each row of indices is one byte, which is why the
    // second row starts at bit 8. In "DXT5 eight alphas" the 3-bit indices are 0, 1 and, from bit
    // 12, 2 and 7: (6*200 + 100) / 7 gives 186 and (200 + 6*100) / 7 gives 114.
    std::vector<Rgba> pixels;  // 2 by 2, rows top first
    // Follows the format and not the pixels: the four-colour DXT1 case is opaque throughout and
    // still true, while X8R8G8B8 is false and its unused top byte is read as 255.
    bool has_alpha;
  } cases[] = {
      {"A8R8G8B8", Concat(Header(2, 2, krv_test::dds::Argb8888()),
                          Le32s({0x40302010, 0xFF0000FF, 0x8000FF00, 0x00FF0000})),
       {{0x30, 0x20, 0x10, 0x40}, {0, 0, 255, 255}, {0, 255, 0, 128}, {255, 0, 0, 0}}, true},
      {"X8R8G8B8", Concat(Header(2, 2, krv_test::dds::Xrgb8888()),
                          Le32s({0x00302010, 0x120000FF, 0x0000FF00, 0xFFFF0000})),
       {{0x30, 0x20, 0x10, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}}, false},
      {"R8G8B8", Concat(Header(2, 2, krv_test::dds::Rgb888()),
                        Bytes{0x10, 0x20, 0x30, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}),
       {{0x30, 0x20, 0x10, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}}, false},
      {"R5G6B5", Concat(Header(2, 2, krv_test::dds::Rgb565()), Le16s({0xF800, 0x07E0, 0x001F, 0x8410})),
       {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {132, 130, 132, 255}}, false},
      {"A4R4G4B4", Concat(Header(2, 2, krv_test::dds::Argb4444()), Le16s({0x8F42, 0xF000, 0x0FFF, 0x1234})),
       {{255, 68, 34, 136}, {0, 0, 0, 255}, {255, 255, 255, 0}, {34, 51, 68, 17}}, true},
      {"A1R5G5B5", Concat(Header(2, 2, krv_test::dds::Argb1555()), Le16s({0xFC00, 0x03E0, 0x801F, 0x0000})),
       {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {0, 0, 0, 0}}, true},
      {"L8", Concat(Header(2, 2, {.flags = 0x20000, .bit_count = 8, .r = 0xFF, .g = 0, .b = 0, .a = 0}),
                    Bytes{0x80, 0x00, 0xFF, 0x10}),
       {{128, 128, 128, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {16, 16, 16, 255}}, false},
      // Red and blue ends, then the two thirds between them.
      {"DXT1 four colours", Concat(Header(2, 2, krv_test::dds::FourCc("DXT1")),
                                   Concat(Le16s({0xF800, 0x001F}), Le32s({0u | 1u << 2 | 2u << 8 | 3u << 10}))),
       {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}, true},
      // c0 <= c1: three colours and transparent black.
      {"DXT1 one-bit alpha", Concat(Header(2, 2, krv_test::dds::FourCc("DXT1")),
                                    Concat(Le16s({0x001F, 0xF800}), Le32s({0u | 1u << 2 | 2u << 8 | 3u << 10}))),
       {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}, true},
      {"DXT3", Concat(Header(2, 2, krv_test::dds::FourCc("DXT3")),
                      Concat(Bytes{0x0F, 0, 0x58, 0, 0, 0, 0, 0}, Concat(Le16s({0xF800, 0xF800}), Le32s({0})))),
       {{255, 0, 0, 255}, {255, 0, 0, 0}, {255, 0, 0, 136}, {255, 0, 0, 85}}, true},
      {"DXT5 eight alphas", Concat(Header(2, 2, krv_test::dds::FourCc("DXT5")),
                                   Concat(Bytes{200, 100, 0x08, 0xA0, 0x03, 0, 0, 0},
                                          Concat(Le16s({0x07E0, 0x07E0}), Le32s({0})))),
       {{0, 255, 0, 200}, {0, 255, 0, 100}, {0, 255, 0, 186}, {0, 255, 0, 114}}, true},
      {"DXT5 six alphas", Concat(Header(2, 2, krv_test::dds::FourCc("DXT5")),
                                 Concat(Bytes{50, 150, 0x08, 0xE0, 0x03, 0, 0, 0},
                                        Concat(Le16s({0x07E0, 0x07E0}), Le32s({0})))),
       {{0, 255, 0, 50}, {0, 255, 0, 150}, {0, 255, 0, 0}, {0, 255, 0, 255}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DdsImage image;
    const platform::Status decoded = DecodeDds(c.file.data(), c.file.size(), image);
    ASSERT_TRUE(decoded.Ok()) << decoded.Why();
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.has_alpha, c.has_alpha);
    // Four pixels of four bytes; asserted before the loop, which indexes up to byte 15.
    ASSERT_EQ(image.rgba.size(), 16u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(image.rgba[i * 4 + 0], c.pixels[i].r);
      EXPECT_EQ(image.rgba[i * 4 + 1], c.pixels[i].g);
      EXPECT_EQ(image.rgba[i * 4 + 2], c.pixels[i].b);
      EXPECT_EQ(image.rgba[i * 4 + 3], c.pixels[i].a);
    }
  }
}

TEST(DdsReader, TakesAnySizeAndSkipsTheFilesMipLevels) {
  // 5 by 3, not a power of two, with its three mip levels (5x3, 2x1, 1x1).
  Bytes body;
  // Eighteen pixels for the three levels, each with its running number in the low byte, which is
  // blue in A8R8G8B8.
  for (int i = 0; i < 5 * 3 + 2 + 1; ++i) krv_test::dds::Put32(body, 0xFF000000u | uint32_t(i));
  Bytes file = Concat(krv_test::dds::Header(5, 3, krv_test::dds::Argb8888(), 3), body);
  DdsImage image;
  ASSERT_TRUE(DecodeDds(file.data(), file.size(), image).Ok());
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  // Row 2, column 4 is pixel 2 * 5 + 4 = 14, and its blue byte at offset 2 carries that number.
  EXPECT_EQ(image.rgba[14 * 4 + 2], 14);  // last pixel of the top level
}

// A valid 4 by 4 A8R8G8B8 file with its full chain of three levels.
Bytes ValidFile() {
  // The levels take 16, 4 and 1 pixels, 84 bytes in all with none to spare, so cutting a single
  // byte already breaks the chain.
  Bytes body(size_t(16 + 4 + 1) * 4, 0x7F);
  return Concat(krv_test::dds::Header(4, 4, krv_test::dds::Argb8888(), 3), body);
}

// Overwrites four bytes in place, low byte first. The offset is not checked, so offset + 3 must
// lie inside the file.
void Patch32(Bytes& file, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) file[offset + i] = uint8_t(v >> (8 * i));
}

TEST(DdsReader, RefusesFilesThatDoNotFit) {
  // Offsets into the file: header at 4, pixel format at 76 (flags 80, four-cc
  // 84, bit count 88, masks 92 to 104), caps2 at 112.
  struct Case {
    const char* name;
    // Changes a valid file in one respect. A width of 8 needs 8 * 4 * 4 = 128 bytes for the top
    // level alone, against the 84 present. A width of 0x40000000 times 4 bytes is 2^32, which
    // would wrap to 0 in 32-bit arithmetic and seem to fit. A bit count of 16 leaves the red mask
    // 0x00FF0000 outside the pixel.
    void (*spoil)(Bytes&);
  } cases[] = {
      {"wrong magic", [](Bytes& f) { f[0] = 'X'; }},
      {"header size", [](Bytes& f) { Patch32(f, 4, 100); }},
      {"pixel format size", [](Bytes& f) { Patch32(f, 76, 24); }},
      {"zero width", [](Bytes& f) { Patch32(f, 16, 0); }},
      {"zero height", [](Bytes& f) { Patch32(f, 12, 0); }},
      {"huge width", [](Bytes& f) { Patch32(f, 16, 0x40000000); }},
      {"larger than the pixels", [](Bytes& f) { Patch32(f, 16, 8); }},
      {"more mips than the size allows", [](Bytes& f) { Patch32(f, 28, 4); }},
      {"mip chain beyond the file", [](Bytes& f) { f.resize(f.size() - 1); }},
      {"overlapping masks", [](Bytes& f) { Patch32(f, 92, 0x00FFFF00); }},
      {"mask with a gap", [](Bytes& f) { Patch32(f, 92, 0x00F0F000); }},
      {"mask outside the pixel", [](Bytes& f) { Patch32(f, 88, 16); }},
      {"odd bit count", [](Bytes& f) { Patch32(f, 88, 12); }},
      {"no red mask", [](Bytes& f) { Patch32(f, 92, 0); }},
      {"unknown compression", [](Bytes& f) {
         // Flag 0x4 says that the format is named by its four-cc, so the reader has to judge the
         // code written next and not the masks.
         Patch32(f, 80, 0x4);
         Patch32(f, 84, 0x31495441);  // "ATI1"
       }},
      {"extended header", [](Bytes& f) {
         Patch32(f, 80, 0x4);
         // This code announces a further header after the usual one.
         Patch32(f, 84, 0x30315844);  // "DX10"
       }},
      {"no format flags", [](Bytes& f) { Patch32(f, 80, 0); }},
      {"cube map", [](Bytes& f) { Patch32(f, 112, 0x200 | 0xFC00); }},
      {"volume", [](Bytes& f) { Patch32(f, 112, 0x200000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = ValidFile();
    DdsImage check;
    // The file must decode before it is spoiled; otherwise the refusal below would prove nothing
    // about the change.
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), check).Ok());
    c.spoil(file);
    DdsImage image;
    const platform::Status decoded = DecodeDds(file.data(), file.size(), image);
    EXPECT_FALSE(decoded.Ok());
    // A refusal has to come with a reason and without any pixels.
    EXPECT_FALSE(decoded.Why().empty());
    EXPECT_TRUE(image.rgba.empty());
  }
}

TEST(DdsReader, RefusesEveryTruncationAndSurvivesCorruption) {
  // The second file is 8 by 8 in 16-byte blocks: four for the top level, then one for each of the
  // 4, 2 and 1 pixel levels, since a level smaller than a block still takes a whole one.
  for (const Bytes& whole : {ValidFile(), Concat(krv_test::dds::Header(8, 8, krv_test::dds::FourCc("DXT5"), 4),
                                                 Bytes(4 * 16 + 16 + 16 + 16, 0x33))}) {
    DdsImage image;
    ASSERT_TRUE(DecodeDds(whole.data(), whole.size(), image).Ok());
    // Covers every length from 0 to one byte short. The last ones cut only the smallest mip level,
    // so the whole chain has to be present even though only the top level is decoded.
    for (size_t n = 0; n < whole.size(); ++n) {
      Bytes part(whole.begin(), whole.begin() + long(n));
      EXPECT_FALSE(DecodeDds(part.data(), part.size(), image).Ok()) << n << " bytes";
    }
    // Random bytes over the header: refused or decoded, never out of bounds.
    uint32_t seed = 12345;
    // The generator starts from a fixed seed, so a failing round comes back the same on the next
    // run.
    for (int round = 0; round < 3000; ++round) {
      Bytes f = whole;
      for (int k = 0; k < 3; ++k) {
        seed = seed * 214013 + 2531011;
        // Yields 4 to 127, the header without the magic at 0 to 3; a damaged magic would be
        // refused at once and leave the rest untried. The upper bits of the seed are used because
        // the low bits of such a generator repeat quickly.
        size_t at = 4 + (seed >> 16) % 124;
        seed = seed * 214013 + 2531011;
        f[at] = uint8_t(seed >> 16);
      }
      if (DecodeDds(f.data(), f.size(), image).Ok()) {
        // A changed header may still be valid, with other sides than before; the pixel data must
        // then match the sides it reports.
        EXPECT_EQ(image.rgba.size(), size_t(image.width) * image.height * 4);
      }
    }
  }
  DdsImage image;
  EXPECT_FALSE(DecodeDds(nullptr, 0, image).Ok());
  EXPECT_FALSE(ReadDdsFile("/nonexistent/file.dds", image).Ok());
}

// Files from ImageMagick's DDS writer, in each format it writes.
class ThirdPartyDdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so dir_ is not used while empty.
    if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick missing";
    dir_ = krv_test::dds::MakeTempDir();
  }

  static Bytes ReadAll(const std::string& path) {
    // A file that cannot be opened gives an empty result, which the size check in the test
    // catches.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

TEST_F(ThirdPartyDdsTest, DecodesLikeTheWriterDoes) {
  constexpr int kW = 16, kH = 12;
  // Raw RGBA. The colours run smoothly across the image, and alpha changes by 4 by 4 tiles: every
  // other tile is opaque, the rest rise from 40 to 190 with x.
  Bytes source;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      source.insert(source.end(), {uint8_t(x * 16), uint8_t(y * 20), uint8_t(255 - x * 8),
                                   uint8_t((x / 4 + y / 4) % 2 ? 255 : 40 + x * 10)});
  ASSERT_TRUE(krv_test::dds::WriteFile(dir_ + "/source.rgba", source));
  struct Case {
    const char* name;
    const char* options;
    int tolerance;  // decoders of block formats round a little differently
  } cases[] = {
      {"uncompressed with alpha", "-define dds:compression=none", 0},
      {"uncompressed without alpha", "-alpha off -define dds:compression=none", 0},
      {"dxt1", "-alpha off -define dds:compression=dxt1", 4},
      {"dxt3", "-define dds:compression=dxt3", 4},
      {"dxt5", "-define dds:compression=dxt5", 4},
      {"dxt5 without mips", "-define dds:compression=dxt5 -define dds:mipmaps=0", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dds = dir_ + "/out.dds", ref = dir_ + "/ref.rgba";
    // Raw pixels carry no header, so the size and depth have to be stated on the command line.
    std::string make = "convert -size " + std::to_string(kW) + "x" + std::to_string(kH) +
                       " -depth 8 rgba:" + dir_ + "/source.rgba " + c.options + " " + dds;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // The [0] picks the top level only, without the mip levels that the file may also hold; the
    // quotes keep the shell from reading the brackets as a pattern.
    std::string decode = "convert '" + dds + "[0]' -depth 8 rgba:" + ref;
    ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
    Bytes want = ReadAll(ref);
    // Fixes the size of the reference before the loop below uses it to index the decoded image,
    // whose sides are checked as well.
    ASSERT_EQ(want.size(), size_t(kW) * kH * 4);
    DdsImage image;
    const platform::Status read = ReadDdsFile(dds.c_str(), image);
    ASSERT_TRUE(read.Ok()) << read.Why();
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    int worst = 0;
    // The bytes are widened to int first so that a difference can be negative before abs.
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(int(image.rgba[i]) - int(want[i])));
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST(DdsReader, BoundsTheSideEvenWhenTheFileHoldsThePixels) {
  // A well-formed file can still ask for more memory than any texture of the
  // game needs; the side is capped, the boundary itself loads.
  for (int width : {kMaxDdsSide, kMaxDdsSide + 1}) {
    SCOPED_TRACE(width);
    // One row with exactly the bytes the header asks for, so at one pixel over the limit only the
    // cap can be the cause of the refusal.
    Bytes body(size_t(width) * 4, 0x40);
    Bytes file = Concat(krv_test::dds::Header(width, 1, krv_test::dds::Argb8888(), 1), body);
    DdsImage image;
    EXPECT_EQ(DecodeDds(file.data(), file.size(), image).Ok(), width <= kMaxDdsSide);
  }
}

}  // namespace
}  // namespace render
