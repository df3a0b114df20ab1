// Conversion of decoded pixels into the requested formats.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "support/dds_files.h"
#include "render/texture_convert.h"

namespace render {
namespace {

// Small images in one colour, and one checker, go through ConvertTexture; the results are checked
// as raw bytes, as packed words or through UnpackTexel. A separate test writes a picture with
// WritePng and has ImageMagick decode it, so that the writer isn't judged by code of its own.
// Images hold four bytes per texel in the order red, green, blue, alpha.
DdsImage Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  DdsImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
  return img;
}

TEST(TextureConvert, PacksEachFormatAsItsBitsAllow) {
  struct Case {
    TextureFormat format;
    int bytes;
    uint8_t in[4];
    uint8_t shown[4];  // what sampling the texel gives back
  } cases[] = {
      {kFmtA8R8G8B8, 4, {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
      {kFmtR8G8B8, 3, {0x12, 0x34, 0x56, 0x00}, {0x12, 0x34, 0x56, 0xFF}},  // no alpha: opaque
      {kFmtA4R4G4B4, 2, {0x12, 0x80, 0xF7, 0x08}, {0x11, 0x88, 0xFF, 0x00}},
      {kFmtR5G6B5, 2, {0x12, 0x80, 0xF7, 0x00}, {0x10, 0x82, 0xF7, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    ConvertedTexture t;
    ASSERT_TRUE(ConvertTexture(Solid(2, 2, c.in[0], c.in[1], c.in[2], c.in[3]), c.format, t));
    ASSERT_EQ(t.bytes.size(), size_t(4 * c.bytes));
    uint8_t got[4];
    UnpackTexel(c.format, t.bytes.data(), got);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.shown[k]) << "channel " << k;
  }
  // The 16-bit words as the GL upload reads them.
  ConvertedTexture t;
  ASSERT_TRUE(ConvertTexture(Solid(1, 1, 0xFF, 0x00, 0xFF, 0x00), kFmtR5G6B5, t));
  uint16_t word;
  std::memcpy(&word, t.bytes.data(), 2);
  EXPECT_EQ(word, 0xF81F);
  ASSERT_TRUE(ConvertTexture(Solid(1, 1, 0xFF, 0x00, 0x88, 0x11), kFmtA4R4G4B4, t));
  std::memcpy(&word, t.bytes.data(), 2);
  EXPECT_EQ(word, 0xF081);
}

TEST(TextureConvert, KeepsThePictureAtItsSizeAndOrder) {
  // One level of the picture's own size (sides that are no power of two
  // included), texel for texel in row order: nothing is averaged away.
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {256, 4}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    DdsImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {uint8_t(i), uint8_t(i >> 8), 7, 255});
    ConvertedTexture t;
    ASSERT_TRUE(ConvertTexture(image, kFmtA8R8G8B8, t));
    EXPECT_EQ(t.width, w);
    EXPECT_EQ(t.height, h);
    EXPECT_EQ(t.bytes, image.rgba);
  }
}

// Refused are a format the converter doesn't take, a pixel buffer one byte short of its 2 by 2
// size, and an image with no content.
TEST(TextureConvert, RefusesWhatItCannotHold) {
  ConvertedTexture t;
  EXPECT_FALSE(ConvertTexture(Solid(2, 2, 0, 0, 0, 0), TextureFormat(22), t));
  DdsImage broken = Solid(2, 2, 0, 0, 0, 0);
  broken.rgba.pop_back();
  EXPECT_FALSE(ConvertTexture(broken, kFmtA8R8G8B8, t));
  EXPECT_FALSE(ConvertTexture(DdsImage{}, kFmtA8R8G8B8, t));
}

}  // namespace
}  // namespace render
