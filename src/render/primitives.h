#pragma once
#include <cstdint>

#include "render/cells.h"
#include "render/textures.h"

// The screen-space drawing primitives every 2D picture of the game is made
// of. Coordinates are pixels of the 640 by 480 frame (origin top left, y
// down); a picture is a Cell of cells.h, drawn from the texture slot of its
// sheet (SheetSlot), which is read when the primitive draws: an empty slot
// draws the quad untextured. Angles are radians, a positive angle turning the
// picture clockwise on the screen.
// Each primitive builds its vertices on the stack and submits them to the
// current device with one draw, so it relies on the fixed drawing state set
// up by the shell (screen vertex format, normal blending). Only the low 8 bits
// of an alpha count. Called inside the frame's scene only; no-ops when there
// is no device.

namespace render {

// The four blend-factor pairs drawing switches between; callers put back
// Normal when a group is done.
enum class BlendMode { Normal, Additive, PlainAdditive, Multiply };
void SetBlendMode(BlendMode mode);

// Filled rectangle, top-left (x, y), untextured.
void DrawRect(float x, float y, float w, float h, uint32_t color);
// One-pixel outline of the same rectangle, untextured.
void DrawRectOutline(float x, float y, float w, float h, uint32_t color);

// The cell over a w by h quad centred on (cx, cy), opaque white. A negative
// size mirrors the picture.
void DrawSprite(Cell cell, float cx, float cy, float w, float h);
void DrawSpriteRotated(Cell cell, float cx, float cy, float w, float h, float angle);
void DrawSpriteFaded(Cell cell, float cx, float cy, float w, float h, int alpha);
// The cell over a w by h quad with top-left corner (x, y), opaque white.
void DrawSpriteAt(Cell cell, float x, float y, float w, float h);
// The same quads from a slot and texture fractions given directly, for a
// picture that is not one of the named cells (a row chosen by a value, the
// device's own tests).
void DrawSprite(float u, float v, float du, float dv, float cx, float cy, float w, float h,
                const TextureSlot& slot);
void DrawSpriteRotated(float u, float v, float du, float dv, float cx, float cy, float w,
                       float h, float angle, const TextureSlot& slot);
void DrawSpriteFaded(float u, float v, float du, float dv, float cx, float cy, float w,
                     float h, int alpha, const TextureSlot& slot);
void DrawSpriteAt(float u, float v, float du, float dv, float x, float y, float w, float h,
                  const TextureSlot& slot);
// A quad of four screen vertices given whole (top-left, top-right,
// bottom-right, bottom-left for an upright one), untextured, as a fan of two
// triangles: for shapes and colour gradients the rectangles cannot make.
void DrawColoredQuad(const ScreenVertex (&corners)[4]);

// A non-negative number in the 16 by 24 digit cells of system.dds, the j-th
// digit centred at (x + 16 j, y). Plain style: no leading zeros. Score style:
// six places with the leading zeros left blank, then a 0 and the score mark.
void DrawNumber(float x, float y, int value);
void DrawNumberEx(float x, float y, int value, int alpha, uint8_t score_style);

}  // namespace render
