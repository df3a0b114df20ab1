#include "screens/credits.h"

#include <algorithm>

#include "platform/input.h"
#include "render/primitives.h"
#include "screens/front_state.h"

namespace screens {
namespace {

constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 180.0f;
constexpr float kSide = 256.0f;  // the picture's size while it holds

}  // namespace

CreditPicture GetCreditPicture(int n) {
  // Unfolds from a wide flat strip while fading in, holds, and folds back into
  // a flat strip while fading out; the sizes go in steps of 256/60 pixels.
  if (n < 60) {
    return {.width = float((120 - n) * 256) / 60.0f,
            .height = float(n * 256) / 60.0f,
            .alpha = n * 256 / 60};
  }
  if (n < 180) return {.width = kSide, .height = kSide, .alpha = 255};
  return {.width = float((n - 120) * 256) / 60.0f,
          .height = float((240 - n) * 256) / 60.0f,
          .alpha = std::min((240 - n) * 256 / 60, 255)};
}

SceneId UpdateCredits(FrontEnd& f, platform::InputHandOver& input) {
  TakeFrontEndInput(f, input);
  for (int button = 0; button <= 2; ++button)
    if (platform::IsPressed(f.input, button)) return kSceneMenu;
  return kSceneNone;
}

SceneId DrawCredits(FrontEnd& f) {
  // Counted per drawn frame, so the screen lasts 240 pictures whatever the
  // pacing.
  f.credit_timer += 1;
  const int n = f.credit_timer;
  if (n > kCreditFrames) return kSceneMenu;
  const CreditPicture p = GetCreditPicture(n);
  render::DrawSpriteFaded(render::cells::kCreditPicture, kCentreX, kCentreY, p.width, p.height, p.alpha);
  return kSceneNone;
}

}  // namespace screens
