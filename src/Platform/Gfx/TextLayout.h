#pragma once

// Internal to the graphics layer: where the font puts the cells of a text. Only the cells that
// can show are laid out, so the cost of a draw follows what lands on the target, not the
// length of the text.

#include "Platform/Gfx/Types.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Gfx::Internal {

// The metrics of the 16-pixel cell: the game's text boxes are laid out with them.
constexpr int kLineHeight = 16;
constexpr int kAscent = 12;
constexpr int kAdvance = 8;

// A cell to draw: its left edge, the top of its line and its character.
using TextCell = std::function<void(int x, int y, char32_t code)>;

// Lays out the text in `rect` as the font draws it: lines end at LF, CR or CR LF; other control
// characters draw nothing and take no width; TextCenter and TextRight place each line,
// TextVCenter and TextBottom the block. `cell` gets every cell that, widened by `reach` pixels
// on each side, meets `visible`, left to right and top to bottom. Lines below `visible` are not
// read, nor the rest of a line past its right edge where nothing after can show; the block's
// height (16 per line) is counted only when the alignment or `heightOut` asks for it.
// The 8-bit text is in the data's code page (Windows-1252).
void LayOutText(std::string_view text, const Rect& rect, std::uint32_t format, const Rect& visible,
                int reach, const TextCell& cell, int* heightOut);
void LayOutText(std::wstring_view text, const Rect& rect, std::uint32_t format, const Rect& visible,
                int reach, const TextCell& cell, int* heightOut);

// A byte of the data's code page as its character.
char32_t CodePageChar(std::uint8_t byte);

} // namespace Gfx::Internal
