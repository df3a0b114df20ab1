#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/mixer.h"

// One sound effect: the whole of a WAV file in one sound buffer. Every live
// WaveSound is in one doubly linked list, newest first; the module's start and
// shut-down (sound.h) walk it. Objects are made with plain new and end with
// Destroy; the array forms of new and delete are refused.

namespace platform {

// Diagnostic texts of the sound module go to the trace hook. The default hook
// drops them (debug builds print them on standard error). Returns the hook
// that was set before.
using SoundTraceHook = void (*)(const char* text);
SoundTraceHook SetSoundTraceHook(SoundTraceHook hook);
void TraceSound(const char* text);

// True between a successful InitSound and ShutdownSound.
bool IsSoundInitialised();

class WaveSound {
 public:
  WaveSound();
  // Unlinks the sound and releases its buffer; Destroy is the usual way.
  virtual ~WaveSound();

  // The operations, in slot order.
  virtual void Destroy();                     // unlinks, releases the buffer, frees
  virtual bool Load(const char* file);        // the file's samples become the sound
  virtual bool Append(const char* file);      // adds a second file of the same format
  virtual void Play(uint8_t loop);            // from the start; loop non-zero repeats
  virtual void Stop();                        // halts and rewinds
  virtual bool IsPlaying();                   // playing and not looping
  virtual void TogglePause();

  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
  // Refused: pass their text to the trace hook; new[] yields no object and
  // delete[] frees nothing.
  static void* operator new[](std::size_t size) noexcept;
  static void operator delete[](void* p) noexcept;

  WaveSound* Newer() const { return newer_; }
  WaveSound* Older() const { return older_; }
  bool loaded() const { return loaded_ != 0; }
  bool playing() const { return playing_ != 0; }
  bool looping() const { return looping_ != 0; }
  bool paused() const { return paused_ != 0; }
  // The buffer, or nullptr when the sound holds none.
  const SoundBuffer* buffer() const { return buffer_.get(); }

 private:
  bool CheckInitialised() const;
  void Prepare(std::unique_ptr<SoundBuffer> buffer);

  std::unique_ptr<SoundBuffer> buffer_;
  WaveSound* newer_ = nullptr;
  WaveSound* older_ = nullptr;
  uint32_t loaded_ = 0;
  uint32_t playing_ = 0;
  uint32_t looping_ = 0;
  uint32_t paused_ = 0;
};

// The newest live WaveSound, or nullptr when there is none.
WaveSound* GetNewestSound();

}  // namespace platform
