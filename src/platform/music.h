#pragma once
#include <string>
#include <vector>

// Background music: one piece at a time, opened by file name, played over
// and over from its start until it is stopped or replaced.
//
// On the real platform the player is SDL_mixer's music stream, on the device
// that InitSound opened; any file it plays from a name will do (the game's own
// pieces are Ogg Vorbis). The mixer loops the piece itself, seamlessly: the
// start follows the end within one buffer. Should a piece stop by itself all
// the same (a file that fails part-way), the audio thread only queues
// WindowEvent::MusicStopped; the main loop answers that event with
// RestartMusic. A piece halted by StopMusic or replaced by PlayMusic sends no
// such notice. A file that cannot be opened is simply not heard. The
// headless player and its controls are in music_headless.h.

namespace platform {

void CreateMusicPlayer();
void CloseMusicPlayer();
// Opens the file in place of any open piece and plays it from its start.
void PlayMusic(const char* file);
// Whether PlayMusic would open `name`: a plain file name of the working
// directory (no folder part, not "." or "..", no control characters).
bool IsMusicFileName(const std::string& name);
// Stops and closes the open piece; nothing is left to restart.
void StopMusic();
// Plays the open piece again from its start; nothing open: nothing happens. A
// piece that is still playing is left alone (the notice that led here was
// made stale by a newer piece).
void RestartMusic();

// The file of the open piece, empty when none.
std::string GetOpenMusic();
// True while the open piece is sounding.
bool IsMusicPlaying();

// What the player calls when a piece ends by itself; by default it queues
// WindowEvent::MusicStopped. Called on the audio thread on the real platform,
// so a replacement must be thread-safe. Returns the one set before.
using MusicStoppedNotifier = void (*)();
MusicStoppedNotifier SetMusicStoppedNotifier(MusicStoppedNotifier notifier);

// The player's forms call this when the open piece ends by itself: it runs
// the notifier (on the audio thread on the real platform).
void ReportMusicStopped();

}  // namespace platform
