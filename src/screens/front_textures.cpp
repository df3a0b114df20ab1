#include "screens/front_textures.h"

#include <array>

#include "screens/front_state.h"

namespace screens {
namespace {

struct TitleSheetEntry {
  render::Sheet sheet;
  render::TextureFormat true_color;
  render::TextureFormat high_color;
};

// In loading (and release) order. The three word sheets stay 16-bit even
// with the true-colour option.
constexpr std::array<TitleSheetEntry, 5> kTitleSheets = {{
    {.sheet = render::Sheet::Title, .true_color = render::kFmtA8R8G8B8, .high_color = render::kFmtA4R4G4B4},
    {.sheet = render::Sheet::TitleC, .true_color = render::kFmtA8R8G8B8, .high_color = render::kFmtA4R4G4B4},
    {.sheet = render::Sheet::Menu, .true_color = render::kFmtA4R4G4B4, .high_color = render::kFmtA4R4G4B4},
    {.sheet = render::Sheet::Option, .true_color = render::kFmtA4R4G4B4, .high_color = render::kFmtA4R4G4B4},
    {.sheet = render::Sheet::Option2, .true_color = render::kFmtA4R4G4B4, .high_color = render::kFmtA4R4G4B4},
}};
// The sheets' slots are render's, so that a cell of these sheets draws from
// them whichever primitive draws it.
render::TextureSlot& CreditSlot() { return render::SheetSlot(render::Sheet::Credit); }
render::TextureSlot& TitleSlot(size_t i) { return render::SheetSlot(kTitleSheets[i].sheet); }

}  // namespace

void LoadCreditTexture(FrontEnd& f, bool true_color) {
  render::LoadTexture(CreditSlot(), render::GetSheetInfo(render::Sheet::Credit).file,
                      true_color ? render::kFmtR8G8B8 : render::kFmtR5G6B5);
  f.credit_timer = 0;
}

void ReleaseCreditTexture() { render::ReleaseTexture(CreditSlot()); }

void LoadTitleTextures(FrontEnd& f, bool true_color) {
  for (size_t i = 0; i < kTitleSheets.size(); ++i) {
    const TitleSheetEntry& e = kTitleSheets[i];
    render::LoadTexture(TitleSlot(i), render::GetSheetInfo(e.sheet).file,
                        true_color ? e.true_color : e.high_color);
  }
  f.previous_cursor = f.menu_cursor;
  f.repeat_counter = 30;
  f.menu_state = kMenuTitle;
}

void ReleaseTitleTextures() {
  for (size_t i = 0; i < kTitleSheets.size(); ++i) render::ReleaseTexture(TitleSlot(i));
}

}  // namespace screens
