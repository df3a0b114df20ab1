#include "screens/title.h"

#include <cmath>

#include "platform/input.h"
#include "platform/sound.h"
#include "render/primitives.h"

namespace screens {
namespace {

constexpr float kWobbleStep = 0.052359868f;  // 3 degrees per drawn frame
constexpr float kFullTurn = 6.283184f;
constexpr float kBob = 16.0f;
constexpr int kBlinkPeriod = 120;
constexpr int kPromptHidden = 60;  // the prompt shows once the blink passes this

}  // namespace

void UpdateTitle(FrontEnd& f) {
  for (int button = 0; button <= 2; ++button) {
    if (platform::IsPressed(f.input, button)) {
      f.menu_state = kMenuMain;
      f.main_entry_delay = 0;
      platform::PlaySoundEffect(platform::kSoundClick);
      return;
    }
  }
}

void DrawTitle(FrontEnd& f) {
  f.title_wobble = f.title_wobble + kWobbleStep;
  if (f.title_wobble > kFullTurn) f.title_wobble = f.title_wobble - kFullTurn;
  const float s = static_cast<float>(std::sin(static_cast<double>(f.title_wobble)));
  const float bob = kBob * s;
  render::DrawSprite(render::cells::kTitleLogo, 512.0f, 368.0f - bob, 256.0f, 192.0f);
  render::DrawSprite(render::cells::kTitleCharacter, 128.0f, 336.0f + bob, 256.0f, 256.0f);

  f.prompt_blink += 1;
  if (f.prompt_blink > kBlinkPeriod) {
    f.prompt_blink = 0;
    f.prompt_row += 1;
    if (f.prompt_row > 1) f.prompt_row = 0;
  }
  if (f.prompt_blink > kPromptHidden) render::DrawSprite(render::cells::kPrompt[f.prompt_row == 1 ? 1 : 0], 320.0f, 200.0f, 256.0f, 32.0f);
}

}  // namespace screens
