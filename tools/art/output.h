#pragma once
#include <string>

#include "paint.h"

// What the generator writes for one sheet: the DDS file the game loads and a
// contact sheet for people.

namespace art {

// Uncompressed DDS: 32-bit A8R8G8B8 for sheets with alpha, 24-bit R8G8B8
// for the others. False (with a message on stderr) when the file cannot be
// written.
bool WriteDds(const Canvas& canvas, bool alpha, const std::string& path);

// A PNG of the sheet at twice its size over a checkerboard, beside the same
// picture reduced to four bits per channel (what the 16-bit colour mode
// shows), with every cell of the sheet outlined and named.
bool WriteContactSheet(const Canvas& canvas, render::Sheet sheet, const std::string& title,
                       const std::string& path);

// The window icon: the craft, `size` pixels square, as a C++ header of
// ARGB8888 words (straight alpha) for the platform's window.
bool WriteIconHeader(int size, const std::string& path);

// The desktop icon (tools/art/paint_icon.cpp) drawn `size` pixels square:
// the 16, 22 and 24 pixel ones drawn for their size, the others the craft.
// False (with a message) when the drawing is broken.
bool DrawIcon(cairo_t* cr, int size);

// The desktop icon as a PNG `size` pixels square with alpha, for the
// desktop's icon theme.
bool WriteIconPng(int size, const std::string& path);

// The scalable icon: the same craft drawing as an SVG picture.
bool WriteIconSvg(const std::string& path);

}  // namespace art
