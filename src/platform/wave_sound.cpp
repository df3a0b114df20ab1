// The sound class and its list.
#include "platform/wave_sound.h"

#include <cstdio>
#include <new>
#include <vector>

#include "platform/wave_file.h"

namespace platform {
namespace {

// Keeps each sound effect in one buffer and links the live sounds through newer_ and older_, with
// g_newest as the head. Load and Append read a file, build a complete new buffer and hand it to
// Prepare, which resets the state flags; Play, Stop and TogglePause then drive that buffer. All
// five first ask CheckInitialised, which reports to the trace hook and makes the call do nothing
// while the sound module is down.
void DropTrace([[maybe_unused]] const char* text) {
#ifndef NDEBUG
  std::fprintf(stderr, "sound: %s\n", text);
#endif
}

SoundTraceHook g_trace = DropTrace;
WaveSound* g_newest = nullptr;

constexpr const char* kNotInitialised = "DirectSoundの初期化が完了していません";

}  // namespace

SoundTraceHook SetSoundTraceHook(SoundTraceHook hook) {
  SoundTraceHook old = g_trace;
  // A null hook puts DropTrace back, so g_trace is never null and TraceSound can call it untested.
  g_trace = hook ? hook : DropTrace;
  return old;
}

void TraceSound(const char* text) { g_trace(text); }

WaveSound* GetNewestSound() { return g_newest; }

WaveSound::WaveSound() {
  newer_ = nullptr;
  older_ = g_newest;
  if (g_newest) g_newest->newer_ = this;
  g_newest = this;
}

// With C, B, A from newest to oldest, destroying B leaves C.older_ = A and A.newer_ = C; g_newest
// changes only when the newest goes.
WaveSound::~WaveSound() {
  if (newer_ && older_) {  // between two others
    newer_->older_ = older_;
    older_->newer_ = newer_;
  } else if (older_) {  // the newest, with older ones
    g_newest = older_;
    older_->newer_ = nullptr;
  } else if (newer_) {  // the oldest, with newer ones
    newer_->older_ = nullptr;
  } else if (g_newest == this) {  // alone
    g_newest = nullptr;
  }
  newer_ = older_ = nullptr;
  buffer_.reset();
}

void WaveSound::Destroy() { delete this; }

void* WaveSound::operator new(std::size_t size) { return ::operator new(size); }
void WaveSound::operator delete(void* p) noexcept { ::operator delete(p); }

void* WaveSound::operator new[](std::size_t) noexcept {
  TraceSound("WaveSoundクラスにnew[]演算子は使用しないで下さい");
  // As this operator is noexcept, a null result makes the new[] expression yield null without
  // running a constructor.
  return nullptr;
}

void WaveSound::operator delete[](void*) noexcept {
  TraceSound("WaveSoundクラスにdelete[]演算子は使用しないで下さい");
}

bool WaveSound::CheckInitialised() const {
  if (IsSoundInitialised()) return true;
  TraceSound(kNotInitialised);
  return false;
}

// A fresh buffer becomes the sound's: flags cleared, at its start, full
// volume, centred.
void WaveSound::Prepare(std::unique_ptr<SoundBuffer> buffer) {
  buffer_ = std::move(buffer);
  loaded_ = 1;
  playing_ = looping_ = paused_ = 0;
  buffer_->Rewind();
  buffer_->SetVolume(kVolumeMax);
  buffer_->SetPan(kPanCentre);
}

bool WaveSound::Load(const char* file) {
  if (!CheckInitialised()) return false;
  // The old sound goes before the file is read, so a failed load leaves no buffer and loaded_ at
  // 0, not the previous sound.
  buffer_.reset();
  loaded_ = 0;
  std::vector<uint8_t> samples;
  WaveFormat format;
  if (ReadWaveFile(file, samples, format) == 0) return false;
  std::unique_ptr<SoundBuffer> buffer = SoundBuffer::Create(format, std::move(samples));
  if (!buffer) return false;
  Prepare(std::move(buffer));
  return true;
}

bool WaveSound::Append(const char* file) {
  if (!CheckInitialised()) return false;
  if (!loaded_ || !buffer_) return false;
  std::vector<uint8_t> samples;
  WaveFormat format;
  if (ReadWaveFile(file, samples, format) == 0) return false;
  const WaveFormat& own = buffer_->Format();
  if (own.format_tag != format.format_tag || own.channels != format.channels ||
      own.bits_per_sample != format.bits_per_sample || own.samples_per_sec != format.samples_per_sec) {
    return false;
  }
  // Joined in a separate vector, so a failed Create leaves the present sound as it was. With 1000
  // bytes held and 500 read, the new buffer gets 1500.
  std::vector<uint8_t> joined = buffer_->Samples();
  joined.insert(joined.end(), samples.begin(), samples.end());
  std::unique_ptr<SoundBuffer> buffer = SoundBuffer::Create(format, std::move(joined));
  if (!buffer) return false;
  Prepare(std::move(buffer));
  return true;
}

void WaveSound::Play(uint8_t loop) {
  if (!CheckInitialised()) return;
  if (!loaded_) return;
  Stop();
  buffer_->Play(loop != 0);
  playing_ = 1;
  looping_ = loop;
}

void WaveSound::Stop() {
  if (!CheckInitialised()) return;
  if (!loaded_ || !playing_) return;
  buffer_->Stop();
  buffer_->Rewind();
  playing_ = 0;
  looping_ = 0;
}

bool WaveSound::IsPlaying() {
  if (!CheckInitialised()) return false;
  if (!loaded_ || !playing_) return false;
  return buffer_->GetStatus() == kStatusPlaying;
}

void WaveSound::TogglePause() {
  if (!CheckInitialised()) return;
  if (!loaded_ || !playing_) return;
  if (paused_) {
    buffer_->Play(looping_ != 0);
  } else {
    // Unlike in Stop(), no Rewind follows and playing_ stays 1, so the next call gets past the
    // guard above.
    buffer_->Stop();
  }
  paused_ = !paused_;
}

}  // namespace platform
