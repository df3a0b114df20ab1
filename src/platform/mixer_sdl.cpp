// SDL_mixer behind the sound buffers: one channel per buffer, samples
// converted once at creation with SDL's audio streams.
#include "platform/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;
constexpr int kMixerChunkFrames = 1024;  // about 23 ms of latency
constexpr int kChannelsAtOpen = 32;      // twenty effects, with room to spare
// Effects are short; a longer file is refused rather than blown up many times
// over by the conversion (about six minutes of CD-quality sound).
constexpr size_t kMaxSampleBytes = 64u << 20;
// The conversion works in place in one block of the source size times SDL's
// growth factor, which reaches several hundred for low-rate 8-bit mono. A file
// that would need more than this stays silent: beyond it the block no longer
// fits SDL's int lengths, and no effect needs that much.
constexpr size_t kMaxConvertBytes = 256u << 20;

bool g_open = false;
std::vector<bool> g_channel_used;

int TakeChannel() {
  for (size_t i = 0; i < g_channel_used.size(); ++i) {
    if (!g_channel_used[i]) {
      g_channel_used[i] = true;
      return static_cast<int>(i);
    }
  }
  const int channel = static_cast<int>(g_channel_used.size());
  g_channel_used.resize(g_channel_used.size() + 16, false);
  Mix_AllocateChannels(static_cast<int>(g_channel_used.size()));
  g_channel_used[channel] = true;
  return channel;
}

void GiveBackChannel(int channel) {
  if (channel >= 0 && channel < static_cast<int>(g_channel_used.size())) g_channel_used[channel] = false;
}

bool UsableFormat(const WaveFormat& f, size_t bytes) {
  if (f.format_tag != kWaveFormatPcm) return false;
  if (f.channels < 1 || f.channels > 8) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16 && f.bits_per_sample != 24 &&
      f.bits_per_sample != 32) {
    return false;
  }
  if (f.samples_per_sec < 1000 || f.samples_per_sec > 384000) return false;
  if (f.block_align != f.channels * (f.bits_per_sample / 8)) return false;
  return bytes >= f.block_align && bytes <= kMaxSampleBytes;
}

// 24-bit samples widened to 32 bits, which SDL converts from.
std::vector<uint8_t> Widen24(const std::vector<uint8_t>& in, size_t samples) {
  std::vector<uint8_t> out(samples * 4);
  for (size_t i = 0; i < samples; ++i) {
    out[i * 4 + 0] = 0;
    out[i * 4 + 1] = in[i * 3 + 0];
    out[i * 4 + 2] = in[i * 3 + 1];
    out[i * 4 + 3] = in[i * 3 + 2];
  }
  return out;
}

bool ConvertToMixer(const WaveFormat& f, const std::vector<uint8_t>& samples, std::vector<uint8_t>& out) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return false;

  const size_t frames = samples.size() / f.block_align;
  std::vector<uint8_t> widened;
  const uint8_t* source = samples.data();
  size_t source_bytes = frames * f.block_align;
  SDL_AudioFormat source_format = AUDIO_S16LSB;
  switch (f.bits_per_sample) {
    case 8: source_format = AUDIO_U8; break;
    case 16: source_format = AUDIO_S16LSB; break;
    case 24:
      widened = Widen24(samples, frames * f.channels);
      source = widened.data();
      source_bytes = widened.size();
      source_format = AUDIO_S32LSB;
      break;
    default: source_format = AUDIO_S32LSB; break;
  }

  // One whole-buffer conversion. (SDL's audio streams drop the last few
  // hundred frames when they resample, so they are not used here.)
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, source_format, static_cast<Uint8>(f.channels),
                        static_cast<int>(f.samples_per_sec), format, static_cast<Uint8>(channels),
                        rate) < 0) {
    return false;
  }
  if (cvt.len_mult < 1 || source_bytes > kMaxConvertBytes / static_cast<size_t>(cvt.len_mult)) return false;
  cvt.len = static_cast<int>(source_bytes);
  out.assign(source_bytes * static_cast<size_t>(cvt.len_mult), 0);
  std::copy(source, source + source_bytes, out.begin());
  cvt.buf = out.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  out.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  return !out.empty();
}

int MixerVolume(int32_t volume) {
  if (volume >= kVolumeMax) return MIX_MAX_VOLUME;
  if (volume <= kVolumeMin) return 0;
  return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0, volume / 2000.0)));
}

}  // namespace

MixerResult OpenMixer() {
  if (g_open) return MixerResult::Ok;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return MixerResult::NoAudio;
  if (Mix_OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, kMixerChannels, kMixerChunkFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return MixerResult::NoDevice;
  }
  Mix_Init(MIX_INIT_OGG);
  g_channel_used.assign(kChannelsAtOpen, false);
  Mix_AllocateChannels(kChannelsAtOpen);
  g_open = true;
  return MixerResult::Ok;
}

void CloseMixer() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_channel_used.clear();
  g_open = false;
}

bool IsMixerOpen() { return g_open; }

void SetOverallVolumes(int music_percent, int effects_percent) {
  auto level = [](int percent) { return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100; };
  // Over every effect's own volume, and the music stream's.
  Mix_MasterVolume(level(effects_percent));
  Mix_VolumeMusic(level(music_percent));
}

SoundBuffer::SoundBuffer(const WaveFormat& format, std::vector<uint8_t> samples)
    : format_(format), samples_(std::move(samples)) {}

std::unique_ptr<SoundBuffer> SoundBuffer::Create(const WaveFormat& format, std::vector<uint8_t> samples) {
  if (!UsableFormat(format, samples.size())) return nullptr;
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(format, std::move(samples)));
  if (g_open) {
    if (!ConvertToMixer(format, buffer->samples_, buffer->mixed_)) return nullptr;
    buffer->chunk_ = std::make_unique<Mix_Chunk>();
    buffer->chunk_->allocated = 0;  // the bytes belong to mixed_
    buffer->chunk_->abuf = buffer->mixed_.data();
    buffer->chunk_->alen = static_cast<Uint32>(buffer->mixed_.size());
    buffer->chunk_->volume = MIX_MAX_VOLUME;
    buffer->channel_ = TakeChannel();
    Mix_Volume(buffer->channel_, MIX_MAX_VOLUME);
    Mix_SetPanning(buffer->channel_, 255, 255);
  }
  return buffer;
}

SoundBuffer::~SoundBuffer() {
  if (channel_ >= 0 && g_open) {
    Mix_HaltChannel(channel_);
    Mix_SetPanning(channel_, 255, 255);
    GiveBackChannel(channel_);
  }
}

uint32_t SoundBuffer::MixedBytes() const { return static_cast<uint32_t>(mixed_.size()); }

bool SoundBuffer::Running() const {
  if (state_ != State::Running) return false;
  if (channel_ < 0 || !g_open) return true;  // silent: it sounds until stopped
  return Mix_Playing(channel_) && !Mix_Paused(channel_);
}

void SoundBuffer::Play(bool loop) {
  const bool live = channel_ >= 0 && g_open;
  if (state_ == State::Halted && live && Mix_Playing(channel_)) {
    Mix_Resume(channel_);  // goes on from where it stopped
  } else if (state_ != State::Running || (live && !Mix_Playing(channel_))) {
    if (live) Mix_PlayChannel(channel_, chunk_.get(), loop ? -1 : 0);
    looping_ = loop;
  }
  state_ = State::Running;
}

void SoundBuffer::Stop() {
  if (state_ != State::Running) return;
  const bool live = channel_ >= 0 && g_open;
  if (live && !Mix_Playing(channel_)) {
    state_ = State::Rewound;  // it ran out: nothing left to halt
    return;
  }
  if (live) Mix_Pause(channel_);
  state_ = State::Halted;
}

void SoundBuffer::Rewind() {
  if (channel_ >= 0 && g_open) Mix_HaltChannel(channel_);
  state_ = State::Rewound;
}

bool SoundBuffer::IsRewound() const { return state_ == State::Rewound; }

uint32_t SoundBuffer::GetStatus() const {
  if (!Running()) return 0;
  return kStatusPlaying | (looping_ ? kStatusLooping : 0);
}

void SoundBuffer::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, kVolumeMin, kVolumeMax);
  if (channel_ >= 0 && g_open) Mix_Volume(channel_, MixerVolume(volume_));
}

void SoundBuffer::SetPan(int32_t pan) {
  pan_ = std::clamp(pan, kPanLeft, kPanRight);
  if (channel_ < 0 || !g_open) return;
  // The far side is attenuated by the pan in hundredths of a decibel.
  const int far = MixerVolume(-std::abs(pan_)) * 255 / MIX_MAX_VOLUME;
  const Uint8 left = static_cast<Uint8>(pan_ > 0 ? far : 255);
  const Uint8 right = static_cast<Uint8>(pan_ < 0 ? far : 255);
  Mix_SetPanning(channel_, left, right);
}

}  // namespace platform
