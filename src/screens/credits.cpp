#include "screens/credits.h"

#include "platform/input.h"

namespace screens {
namespace {
constexpr int kConfirmButton = 0;
}  // namespace

SceneId UpdateCredits() {
  platform::PollInput();
  return platform::IsPressed(kConfirmButton) ? kSceneMenu : kSceneNone;
}

SceneId DrawCredits() { return kSceneNone; }
void LoadCreditTexture(bool) {}
void ReleaseCreditTexture() {}

}  // namespace screens
