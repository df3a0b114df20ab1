// The one place that knows both forms of the platform and picks one.
#include "platform/backend.h"

#include "platform/clock_headless.h"
#include "platform/clock_sdl.h"
#include "platform/forms.h"
#include "platform/input_headless.h"
#include "platform/input_sdl.h"
#include "platform/message_box_headless.h"
#include "platform/message_box_sdl.h"
#include "platform/music_headless.h"
#include "platform/music_sdl.h"
#include "platform/sound_headless.h"
#include "platform/sound_sdl.h"
#include "platform/window_headless.h"
#include "platform/window_sdl.h"

namespace platform {
namespace {

constexpr PlatformForms kRealForms = {
    .clock = &sdl::kClockForm,
    .window = &sdl::kWindowForm,
    .message_box = &sdl::kMessageBoxForm,
    .sound = &sdl::kSoundForm,
    .music = &sdl::kMusicForm,
    .input = &sdl::kInputForm,
};

constexpr PlatformForms kHeadlessForms = {
    .clock = &headless::kClockForm,
    .window = &headless::kWindowForm,
    .message_box = &headless::kMessageBoxForm,
    .sound = &headless::kSoundForm,
    .music = &headless::kMusicForm,
    .input = &headless::kInputForm,
};

// Set by a constant initializer, so Forms() has a form to return even before UseBackend has run.
const PlatformForms* g_forms = &kRealForms;

}  // namespace

// Moves one pointer, so all six modules change together. Nothing started on the earlier form is
// stopped: a later ShutdownInput, say, would call stop on the newly chosen form. That is why the
// choice has to come before any module starts.
void UseBackend(Backend backend) { g_forms = backend == Backend::Headless ? &kHeadlessForms : &kRealForms; }

const PlatformForms& Forms() { return *g_forms; }

}  // namespace platform
