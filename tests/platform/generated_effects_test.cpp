// The twenty effects synthesised by the build: every one loads as a short
// 16-bit PCM sound that stays clear of full scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sound.h"
#include "platform/wave_file.h"
#include "platform/wave_sound.h"

namespace platform {
namespace {

const std::string kFolder = std::string(KRV_BINARY_DIR) + "/generated/sfx";

TEST(GeneratedEffects, EveryFileIsShortQuietPcm) {
  if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "effects not generated in " << kFolder;
  for (const char* name : kSoundFiles) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> samples;
    WaveFormat format;
    const std::string file = kFolder + "/" + name;
    // An assertion that ends the test, because the format and samples checked below are filled in
    // by this read.
    ASSERT_GT(ReadWaveFile(file.c_str(), samples, format), 0u);
    EXPECT_EQ(format.format_tag, kWaveFormatPcm);
    EXPECT_EQ(format.bits_per_sample, 16);
    EXPECT_EQ(format.channels, 1);
    // The vector holds bytes, not samples, so bytes per second is the right divisor: 22050 bytes
    // at 44100 bytes a second last 0.5 s.
    const double seconds = double(samples.size()) / format.avg_bytes_per_sec;
    EXPECT_GE(seconds, 0.02);
    EXPECT_LE(seconds, 2.5);
    int peak = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
      // Low byte first: the bytes 0x00 0x80 join to 0x8000, which the cast turns into -32768. Its
      // magnitude, 32768, fits only in the wider int.
      const int16_t v = static_cast<int16_t>(samples[i] | samples[i + 1] << 8);
      peak = std::max(peak, std::abs(int(v)));
    }
    // Integer division puts the two limits at 3276 and 29490, both excluded.
    EXPECT_GT(peak, 32767 / 10) << "audible";
    EXPECT_LT(peak, 32767 * 9 / 10) << "headroom for mixing";
  }
}

TEST(GeneratedEffects, TheSoundTableLoadsThemAll) {
  if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "effects not generated in " << kFolder;
  UseBackend(Backend::Headless);
  char old_dir[4096];
  ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
  // LoadSounds takes no folder and the table holds bare file names, so the working directory has
  // to be the effects folder before loading.
  ASSERT_EQ(chdir(kFolder.c_str()), 0);
  ASSERT_TRUE(InitSound().Ok());
  LoadSounds();
  for (int id = 0; id < kSoundCount; ++id) {
    SCOPED_TRACE(kSoundFiles[id]);
    ASSERT_NE(GetSoundEffect(id), nullptr);
    EXPECT_TRUE(GetSoundEffect(id)->loaded());
  }
  ReleaseSounds();
  ShutdownSound();
  // The working directory belongs to the whole process, so later tests would otherwise inherit
  // this one.
  ASSERT_EQ(chdir(old_dir), 0);
}

}  // namespace
}  // namespace platform
