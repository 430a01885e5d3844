// SPDX-License-Identifier: Apache-2.0
// Short labels drawn into a picture, in the small segment font of Debian's
// libstb-dev (stb_easy_font.h).
#pragma once

#include <string>

#include "display/picture.h"

// The font's letters are about 7 pixels tall; `scale` multiplies that.
constexpr int kTextHeight = 7;
// The rows a line takes with the letters that reach below the others.
constexpr int kTextRows = 9;

// The width of the text in pixels, at `scale`.
int text_width(const std::string& text, int scale);

// Draws the text with its top left corner at (x, y), in the colour (bytes).
void draw_text(Picture* picture, int x, int y, const std::string& text, int scale,
               const unsigned char colour[3]);
