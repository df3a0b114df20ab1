// The settings page on its own: which keys it refuses as an action's, and
// what a key pressed while it waits comes to.
#include "screens/settings_page.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/backend.h"

namespace screens {
namespace {

platform::KeyPress Press(const char* name, bool alt = false) {
  platform::KeyPress p;
  std::snprintf(p.name.data(), p.name.size(), "%s", name);
  p.alt = alt;
  return p;
}

TEST(SettingsPage, RefusesEscapeAltEnterAndItsOwnKey) {
  const std::pair<platform::KeyPress, const char*> cases[] = {
      {Press("Escape"), "Escape always ends the game"},
      {Press("Return", true), "Alt+Enter switches the window"},
      {Press("Keypad Enter", true), "Alt+Enter switches the window"},
      {Press("Tab"), "Tab opens this page"},
      {Press("tab"), "Tab opens this page"},
      {Press("Banana"), "that key cannot be used"},
      {Press("Return"), ""},
      {Press("A", true), ""},  // Alt with another key is that key
      {Press("Left Shift"), ""},
  };
  for (const auto& [press, why] : cases) EXPECT_EQ(RefusedKey(press), why) << press.name.data();
}

TEST(SettingsPage, AKeyPressedWhileWaitingIsTheActionsUnlessRefused) {
  platform::UseBackend(platform::Backend::Headless);
  SettingsPage page;
  OpenSettingsPage(page, 100, 40, false);
  page.entry_delay = 30;
  page.cursor = kSettingsFirstKeyItem + 6;  // throw
  platform::InputState fire;
  fire.rows[0].held[0] = 1;
  EXPECT_EQ(UpdateSettingsPage(page, fire, {}), SettingsRequest::kNone);
  ASSERT_TRUE(page.capturing);
  // A frame without a key keeps waiting; fire held on does nothing more.
  EXPECT_EQ(UpdateSettingsPage(page, fire, {}), SettingsRequest::kNone);
  EXPECT_TRUE(page.capturing);
  EXPECT_EQ(UpdateSettingsPage(page, {}, Press("Tab")), SettingsRequest::kNone);
  EXPECT_FALSE(page.capturing);
  EXPECT_EQ(page.notice, "Tab opens this page: not bound");
  page.capturing = true;
  // Throw's own key C binds (it does not leave the page while waiting).
  platform::InputState throw_pressed;
  throw_pressed.rows[0].held[2] = 1;
  EXPECT_EQ(UpdateSettingsPage(page, throw_pressed, Press("C")), SettingsRequest::kBindKey);
  EXPECT_EQ(page.bound_key, "C");
  // Now throw leaves; the pad's throw while waiting gives up instead.
  throw_pressed.rows[0].previous[2] = 0;
  page.capturing = true;
  EXPECT_EQ(UpdateSettingsPage(page, throw_pressed, {}), SettingsRequest::kNone);
  EXPECT_FALSE(page.capturing);
  EXPECT_EQ(UpdateSettingsPage(page, throw_pressed, {}), SettingsRequest::kLeave);
}

}  // namespace
}  // namespace screens
