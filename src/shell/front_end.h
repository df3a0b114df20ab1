#pragma once

// The credit screen and the menu as the scene manager sees them. For now they
// are minimal: the credit screen waits for logical button 0 and hands over to
// the menu; the menu runs its backdrop play, waits for button 0 and starts a
// play of stage 1. Neither draws anything or holds a texture yet.

namespace shell {

void UpdateCredits();
void DrawCredits();
void LoadCreditTexture();
void ReleaseCreditTexture();

void UpdateMenu();
void DrawMenu();
void LoadTitleTextures();
void ReleaseTitleTextures();
// The stage the player chose in the menu (1 or 2).
int GetMenuStage();

// A play's picture.
void DrawPlay();

}  // namespace shell
