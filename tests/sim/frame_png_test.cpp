// The PNG writer of krv-sim's pictures.
#include "sim/frame_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/dds_files.h"

namespace sim {
namespace {

TEST(FramePng, WritesAPictureOtherToolsRead) {
  if (std::system("convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick missing";
  std::string dir = krv_test::dds::MakeTempDir();
  constexpr int kW = 300, kH = 200;
  std::vector<uint8_t> rgb;
  // The width passes 255, so red wraps (x = 299 stores 43), and neighbouring rows and channels
  // differ, which would show swapped channels or shifted rows.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rgb.insert(rgb.end(), {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
  std::string png = dir + "/frame.png", raw = dir + "/frame.rgb";
  ASSERT_TRUE(WritePng(png.c_str(), rgb, kW, kH).Ok());
  // ImageMagick decodes the PNG back to bare RGB bytes, so the check does not rest on the writer's
  // own code.
  ASSERT_EQ(std::system(("convert " + png + " -depth 8 rgb:" + raw).c_str()), 0);
  std::ifstream in(raw, std::ios::binary);
  std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(back, rgb);
  // A width of 301 would need 180600 bytes where the buffer has 180000, so the writer must refuse.
  EXPECT_FALSE(WritePng(png.c_str(), rgb, kW + 1, kH).Ok());
  EXPECT_EQ(WritePng((dir + "/missing/frame.png").c_str(), rgb, kW, kH).Why(), dir + "/missing/frame.png: No such file or directory");
}

}  // namespace
}  // namespace sim
