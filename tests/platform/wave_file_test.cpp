// Reading WAV files: the chunk walk, the format rules, damaged files, and
// files written by real tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wave_file.h"
#include "support/files.h"
#include "support/riff.h"

namespace platform {
namespace {

using krv_test::Bytes;
using krv_test::FmtBody;
using krv_test::Riff;
using krv_test::TempDir;

// Each test writes a WAV file into a temporary folder, passes it to ReadWaveFile and checks the
// count returned: the bytes of the data chunk, or 0 for a refused file. The hand-made files share
// kSamples and kFmt, so that a case departs from a good file mainly in the part its name tells.
// After the table of cases come unusable names, cuts of a good file, pseudo-random damage and the
// output of outside tools. Samples and format come back through references and carry meaning only
// after a result other than 0.
const std::vector<uint8_t> kSamples = {1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<uint8_t> kFmt = FmtBody(1, 1, 22050, 16);

// For a readable file, result is the size of the data body in bytes, without its pad byte. Refused
// cases leave format and samples at their defaults, because the test compares them only when
// result is not 0.
struct Case {
  std::string name;
  std::vector<uint8_t> file;
  uint32_t result;            // 0: refused
  WaveFormat format = {};     // when read
  std::vector<uint8_t> samples = {};
};

// The parsed form of kFmt: one channel of 16 bits gives 1 * 16 / 8 = 2 bytes a frame, and 22050 *
// 2 = 44100 bytes a second. extra_size stays 0 even for the case whose fmt chunk announces 22
// extra bytes.
const WaveFormat kMono16 = {.format_tag = 1, .channels = 1, .samples_per_sec = 22050,
                            .avg_bytes_per_sec = 44100, .block_align = 2, .bits_per_sample = 16,
                            .extra_size = 0};

std::vector<Case> Cases() {
  // The text is 5 bytes long, so the inner pad is added by hand. The body comes to 4 + 4 + 4 + 5 +
  // 1 = 18 bytes, an even size that needs no outer pad.
  const std::vector<uint8_t> list = Bytes{}.Tag("INFO").Tag("ICMT").U32(5).Fill(5, 'a').Fill(1, 0).b;
  // The order of chunks matters: fmt has to come before data, and the walk ends at the first data
  // chunk. The huge sizes test the arithmetic as well as the bounds: 0xFFFFFFFF is odd, and with
  // its pad byte it would wrap to 0 in 32 bits, so a walk adding that way would land on the good
  // data chunk right behind and accept the file.
  return {
      {"plain PCM file", Riff(Bytes{}.Chunk("fmt ", kFmt).Chunk("data", kSamples).b), 8, kMono16, kSamples},
      {"LIST chunk before fmt", Riff(Bytes{}.Chunk("LIST", list).Chunk("fmt ", kFmt).Chunk("data", kSamples).b),
       8, kMono16, kSamples},
      {"odd-sized chunk followed by its pad byte",
       Riff(Bytes{}.Chunk("junk", {9, 9, 9}).Chunk("fmt ", kFmt).Chunk("fact", {1}).Chunk("data", kSamples).b),
       8, kMono16, kSamples},
      {"a later fmt replaces an earlier one",
       Riff(Bytes{}.Chunk("fmt ", FmtBody(1, 2, 8000, 8)).Chunk("fmt ", kFmt).Chunk("data", kSamples).b),
       8, kMono16, kSamples},
      {"fmt with an extra-size field reads as extra size 0",
       Riff(Bytes{}.Chunk("fmt ", Bytes{}.Raw(kFmt).U16(22).Fill(22, 7).b).Chunk("data", kSamples).b),
       8, kMono16, kSamples},
      {"odd-sized data at the very end without its pad",
       Riff(Bytes{}.Chunk("fmt ", kFmt).Chunk("data", {1, 2, 3}, false).b), 3, kMono16, {1, 2, 3}},
      {"bytes after the data chunk are ignored",
       Riff(Bytes{}.Chunk("fmt ", kFmt).Chunk("data", {1, 2}).Chunk("LIST", list).b), 2, kMono16, {1, 2}},
      {"data before fmt", Riff(Bytes{}.Chunk("data", kSamples).Chunk("fmt ", kFmt).b), 0},
      {"no fmt at all", Riff(Bytes{}.Chunk("data", kSamples).b), 0},
      {"float format", Riff(Bytes{}.Chunk("fmt ", FmtBody(3, 1, 22050, 32)).Chunk("data", kSamples).b), 0},
      {"extensible format",
       Riff(Bytes{}.Chunk("fmt ", Bytes{}.Raw(FmtBody(0xFFFE, 1, 22050, 16)).U16(22).Fill(22, 0).b)
                .Chunk("data", kSamples).b),
       0},
      {"empty data chunk", Riff(Bytes{}.Chunk("fmt ", kFmt).Chunk("data", {}).b), 0},
      {"fmt too short for the PCM fields",
       Riff(Bytes{}.Chunk("fmt ", std::vector<uint8_t>(kFmt.begin(), kFmt.begin() + 14)).Chunk("data", kSamples).b), 0},
      {"not RIFF", Bytes{}.Tag("RIFX").U32(0).Tag("WAVE").Chunk("fmt ", kFmt).Chunk("data", kSamples).b, 0},
      {"not WAVE", Bytes{}.Tag("RIFF").U32(0).Tag("AVI ").Chunk("fmt ", kFmt).Chunk("data", kSamples).b, 0},
      {"ends before any data chunk", Riff(Bytes{}.Chunk("fmt ", kFmt).b), 0},
      {"ends inside a chunk id", Riff(Bytes{}.Chunk("fmt ", kFmt).Raw({'d', 'a'}).b), 0},
      {"data size beyond the end of the file",
       Riff(Bytes{}.Chunk("fmt ", kFmt).Tag("data").U32(9).Raw(kSamples).b), 0},
      {"huge data size", Riff(Bytes{}.Chunk("fmt ", kFmt).Tag("data").U32(0xFFFFFFF0u).Raw(kSamples).b), 0},
      {"huge fmt size", Riff(Bytes{}.Tag("fmt ").U32(0x7FFFFFFFu).Raw(kFmt).Chunk("data", kSamples).b), 0},
      {"huge size of an unknown chunk",
       Riff(Bytes{}.Chunk("fmt ", kFmt).Tag("LIST").U32(0xFFFFFFFFu).Chunk("data", kSamples).b), 0},
      {"empty file", {}, 0},
      {"header only", Bytes{}.Tag("RIFF").U32(4).Tag("WAVE").b, 0},
  };
}

TEST(ReadWaveFile, ChunkWalkAndFormatRules) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File("case.wav");
    // One file name serves the whole table, so each write has to replace what the case before left
    // there.
    krv_test::WriteBytes(file, c.file);
    // The stale byte shows that a successful read replaces the old contents. If it appended, the
    // plain file would give 9 bytes instead of 8.
    std::vector<uint8_t> samples = {42};
    WaveFormat format;
    const uint32_t result = ReadWaveFile(file.c_str(), samples, format);
    EXPECT_EQ(result, c.result);
    if (c.result) {
      EXPECT_EQ(format, c.format);
      EXPECT_EQ(samples, c.samples);
    }
  }
}

TEST(ReadWaveFile, MissingFileOrNoName) {
  TempDir dir;
  std::vector<uint8_t> samples;
  WaveFormat format;
  EXPECT_EQ(ReadWaveFile(dir.File("absent.wav").c_str(), samples, format), 0u);
  EXPECT_EQ(ReadWaveFile(nullptr, samples, format), 0u);
  // On Linux a folder can be opened for reading and fails only at the first read, so this is a
  // different failure from the absent file.
  EXPECT_EQ(ReadWaveFile(dir.path().c_str(), samples, format), 0u);  // a folder
}

// Every cut of a good file short of its end is refused, whatever the cut.
TEST(ReadWaveFile, EveryTruncationIsRefused) {
  TempDir dir;
  // The odd LIST body brings a pad byte into the walk. The file is 12 + 14 + 24 + 16 = 66 bytes
  // long.
  const std::vector<uint8_t> whole =
      Riff(Bytes{}.Chunk("LIST", {'I', 'N', 'F', 'O', 1}).Chunk("fmt ", kFmt).Chunk("data", kSamples).b);
  const std::string file = dir.File("cut.wav");
  // Lengths run from 0, an empty file, to 65, which lacks just the last sample byte. The full
  // length is left out because that file is readable.
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    krv_test::WriteBytes(file, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
    std::vector<uint8_t> samples;
    WaveFormat format;
    EXPECT_EQ(ReadWaveFile(file.c_str(), samples, format), 0u);
  }
}

// Damaged files of every sort: random bytes overwritten in a good file (sizes
// and ids included). Each one is either refused or read within its own size.
TEST(ReadWaveFile, RandomDamageIsReadSafely) {
  TempDir dir;
  // Bodies of 7 and 1 bytes make the walk cross two pad bytes on its way to the data.
  const std::vector<uint8_t> whole = Riff(Bytes{}
                                              .Chunk("LIST", {'I', 'N', 'F', 'O', 1, 2, 3})
                                              .Chunk("fmt ", kFmt)
                                              .Chunk("junk", {1})
                                              .Chunk("data", kSamples)
                                              .b);
  const std::string file = dir.File("damaged.wav");
  // A fixed seed gives the same 3000 files on each run, so the round number in a failure message
  // is enough to find the file again.
  uint32_t seed = 7;
  // A linear congruential generator that relies on unsigned wrap-around. Its low bits repeat after
  // short periods, so only the upper 16 are used, giving 0 to 65535.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> damaged = whole;
    const int hits = 1 + int(next() % 4);
    // The right side of an assignment is evaluated first, so the value is drawn before the
    // position. Two hits may fall on one byte, or write the value already there.
    for (int h = 0; h < hits; ++h) damaged[next() % damaged.size()] = uint8_t(next());
    // About one round in four also loses its tail. The remainder is below the current size, so the
    // cut removes at least one byte and may leave an empty file.
    if (next() % 4 == 0) damaged.resize(next() % damaged.size());
    krv_test::WriteBytes(file, damaged);
    std::vector<uint8_t> samples;
    WaveFormat format;
    const uint32_t bytes = ReadWaveFile(file.c_str(), samples, format);
    ASSERT_LE(bytes, damaged.size()) << "round " << round;
    // This holds for refused files too: a result of 0 must leave the vector empty.
    ASSERT_EQ(samples.size(), bytes) << "round " << round;
    if (bytes) {
      ++read;
      EXPECT_EQ(format.format_tag, kWaveFormatPcm);
    }
  }
  // Without this, a reader that refused everything would pass the loop above.
  EXPECT_GT(read, 0) << "some damage leaves the file readable";
}

// The command must contain {out}, since the test replaces it without checking that it was found.
struct ToolCase {
  std::string name;
  std::string tool;
  std::string command;   // {out} is replaced by the file name
  bool readable;
  WaveFormat format = {};  // avg bytes and block align checked through the rest
};

TEST(ReadWaveFile, FilesWrittenByRealTools) {
  const std::vector<ToolCase> cases = {
      {"sox 16-bit mono with a comment (LIST chunk)", "sox",
       "sox -n -r 22050 -c 1 -b 16 --comment 'krv test' {out} synth 0.1 sine 440", true,
       {.format_tag = 1, .channels = 1, .samples_per_sec = 22050, .avg_bytes_per_sec = 44100,
        .block_align = 2, .bits_per_sample = 16}},
      {"sox 8-bit stereo", "sox", "sox -n -r 11025 -c 2 -b 8 {out} synth 0.1 sine 440", true,
       {.format_tag = 1, .channels = 2, .samples_per_sec = 11025, .avg_bytes_per_sec = 22050,
        .block_align = 2, .bits_per_sample = 8}},
      {"sox odd-length comment before the data", "sox",
       "sox -n -r 8000 -c 1 -b 16 --comment abcd {out} synth 0.05 square 300", true,
       {.format_tag = 1, .channels = 1, .samples_per_sec = 8000, .avg_bytes_per_sec = 16000,
        .block_align = 2, .bits_per_sample = 16}},
      {"sox default 32-bit float (extensible) is refused", "sox",
       "sox -n -r 22050 -c 1 {out} synth 0.1 sine 440", false},
      {"espeak-ng speech", "espeak-ng", "espeak-ng -w {out} 'stage clear'", true,
       {.format_tag = 1, .channels = 1, .samples_per_sec = 22050, .avg_bytes_per_sec = 44100,
        .block_align = 2, .bits_per_sample = 16}},
  };
  TempDir dir;
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!krv_test::HaveTool(c.tool.c_str())) {
      // The skip returns from the whole test, so the cases after the first missing tool do not
      // run. Checks already made for earlier cases still count.
      GTEST_SKIP() << c.tool << " is not installed";
    }
    const std::string file = dir.File("tool.wav");
    std::string command = c.command;
    // 5 is the length of {out}. The single quotes keep a path with spaces together as one shell
    // argument.
    command.replace(command.find("{out}"), 5, "'" + file + "'");
    // Stopping here matters because the file name is shared: after a failed command the read could
    // find the output of the case before.
    ASSERT_TRUE(krv_test::Run(command)) << command;
    std::vector<uint8_t> samples;
    WaveFormat format;
    const uint32_t bytes = ReadWaveFile(file.c_str(), samples, format);
    if (!c.readable) {
      EXPECT_EQ(bytes, 0u);
      continue;
    }
    ASSERT_GT(bytes, 0u);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(samples.size(), bytes);
    // The data must hold whole frames, for example an even number of bytes when block_align is 2.
    EXPECT_EQ(bytes % format.block_align, 0u);
    // The samples are the tail of the file: the data chunk is the last one.
    const std::vector<uint8_t> whole = krv_test::ReadBytes(file);
    // Needed before the next comparison, which steps back samples.size() bytes from the end and
    // must not pass the beginning.
    ASSERT_GE(whole.size(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), whole.end() - samples.size()));
  }
}

}  // namespace
}  // namespace platform
