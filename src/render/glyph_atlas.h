#pragma once
#include <cstdint>
#include <string_view>

#include "platform/status.h"

// Text in words and numbers for the screens of our own (the replay shelf,
// the rank screen, practice): the game's font, unpacked from data.prs, is
// rasterised with FreeType once at start-up into one texture, the glyph
// atlas, at two sizes; text is then drawn as one textured quad a glyph, at
// whole pixels of the 640 by 480 frame, in any colour.
//
// When the font cannot be read the game goes on without the atlas: text is
// then drawn as far as the digit cells of system.dds carry it (the digits;
// every other character leaves its space), so a list still shows its numbers.

namespace render {

constexpr const char* kGlyphFontFile = "DejaVuSans-Bold.ttf";

enum class TextSize : uint8_t { kSmall, kLarge };
enum class TextAlign : uint8_t { kLeft, kCentre, kRight };

// Rasterises the font file (from the working folder) into the atlas on the
// current device. Fails when the file cannot be read as a font or no texture
// could be made; the atlas is then empty and text draws with the digit cells.
platform::Status LoadGlyphAtlas(const char* font_file = kGlyphFontFile);
void ReleaseGlyphAtlas();
bool HasGlyphAtlas();

// The height of a line of text of the size, in pixels (the atlas's, or the
// fallback's when there is none).
int LineHeight(TextSize size);
// The width the text takes, in pixels.
int TextWidth(std::string_view utf8, TextSize size);

// Draws UTF-8 text in `color` (0xAARRGGBB) with the top of its line at y and
// x its left edge, centre or right edge by `align`; with `shadow`, a dark
// copy one pixel down and right goes under it, which keeps it readable over
// a moving backdrop. Characters the atlas lacks show as '?'. Returns the
// width drawn.
int DrawText(std::string_view utf8, float x, float y, TextSize size, uint32_t color,
             TextAlign align = TextAlign::kLeft, bool shadow = true);

}  // namespace render
