#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wave_file.h"

struct Mix_Chunk;

// The audio device and the sound buffers that the effects play from. On the
// real platform the device is SDL_mixer's; headless there is no device and a
// buffer only keeps its samples and its play state, so everything above it
// behaves the same and is silent.

namespace platform {

enum class MixerResult { Ok, NoAudio, NoDevice };

// Starts SDL's audio and opens the default device through SDL_mixer (real
// platform only). NoAudio: the audio subsystem will not start; NoDevice: no
// device can be opened.
MixerResult OpenMixer();
void CloseMixer();
bool IsMixerOpen();
// The player's overall volumes, 0 to 100 percent (100, full, when never
// set), over the effects' own volumes and the music. Real platform only:
// headless there is nothing to hear.
void SetOverallVolumes(int music_percent, int effects_percent);

// Status bits of a buffer, as GetStatus reports them.
constexpr uint32_t kStatusPlaying = 1;
constexpr uint32_t kStatusLooping = 4;

// Volume in hundredths of a decibel (0 full, -10000 silent); pan from -10000
// (left only) through 0 (centre) to +10000 (right only).
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanCentre = 0;
constexpr int32_t kPanRight = 10000;

// One effect's samples, converted once to the mixer's format, played on a
// mixer channel of its own (so playing it again cuts it off, while different
// buffers mix freely). Play, Stop and Rewind follow a hardware buffer's
// rules: Stop halts where it is, Play goes on from there, Rewind goes back to
// the start.
class SoundBuffer {
 public:
  // A buffer holding the samples of a PCM format (8, 16, 24 or 32 bits, 1 to
  // 8 channels, at least one whole frame, at most 64 MiB); nullptr when the
  // format is unusable or the conversion fails. With the mixer open the
  // samples are converted to its format here, once.
  static std::unique_ptr<SoundBuffer> Create(const WaveFormat& format, std::vector<uint8_t> samples);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  const WaveFormat& Format() const { return format_; }
  const std::vector<uint8_t>& Samples() const { return samples_; }
  // Bytes of the converted copy the mixer plays (0 without a mixer).
  uint32_t MixedBytes() const;

  void Play(bool loop);
  void Stop();
  void Rewind();
  bool IsRewound() const;
  uint32_t GetStatus() const;

  void SetVolume(int32_t volume);
  int32_t GetVolume() const { return volume_; }
  void SetPan(int32_t pan);
  int32_t GetPan() const { return pan_; }

 private:
  enum class State { Rewound, Running, Halted };
  SoundBuffer(const WaveFormat& format, std::vector<uint8_t> samples);
  bool Running() const;

  WaveFormat format_;
  std::vector<uint8_t> samples_;  // as read from the file
  std::vector<uint8_t> mixed_;    // in the mixer's format
  std::unique_ptr<Mix_Chunk> chunk_;
  int channel_ = -1;
  State state_ = State::Rewound;
  bool looping_ = false;
  int32_t volume_ = kVolumeMax;
  int32_t pan_ = kPanCentre;
};

}  // namespace platform
