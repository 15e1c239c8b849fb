// Arithmetic of the gradient progress bar: colours along the bar, how much
// of it is filled, whole blocks, and the number it writes. No Qt here, so
// every rule can be checked without a display.
#pragma once

#include <cstdint>
#include <vector>

#include "settings/palette.h"

namespace morvelia {

enum class TProgressDirection { pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom };
enum class TBarColorStyle { cs1Color, cs2Colors, cs3Colors };

constexpr bool IsVertical(TProgressDirection d) {
    return d == TProgressDirection::pdBottomToTop || d == TProgressDirection::pdTopToBottom;
}

// Colour of line `index` (1..lines) of a linear gradient from `start` to
// `end`: each channel is start + (index - 1) * (end - start) / (lines - 1),
// on integers. A one-line gradient is `start`. An index outside 1..lines
// throws std::out_of_range ("ColorIndex can't be less than 1 or greater
// than <lines>").
PaletteColour GradientColour(int index, int lines, PaletteColour start, PaletteColour end);

// The colours of the `length` lines of the bar, first entry at the side the
// bar grows from. cs1Color: all `c1`; cs2Colors: one gradient c1 -> c2;
// cs3Colors: the first half (length / 2 lines) c1 -> c2, the rest c2 -> c3.
std::vector<PaletteColour> GradientLine(TBarColorStyle style, int length, PaletteColour c1,
                                        PaletteColour c2, PaletteColour c3);

// Filled part of an inner length: (position - min) / |max - min| of it,
// rounded to nearest with ties to even; 0 when position <= min or max == min;
// never more than the inner length (a range narrowed below the position).
int FilledLength(std::int64_t position, std::int64_t min, std::int64_t max, int innerLength);

// The filled length made a whole number of blocks (the block count rounded
// half up), never more than the inner length. A block size below 1 leaves
// the length as it is.
int BlockFilledLength(int filled, int blockSize, int innerLength);

// The number the bar writes: round(position / max * 100) with ties to even
// when `percentage`, else the position itself. A percentage of a zero
// maximum is 0.
std::int64_t PositionNumber(std::int64_t position, std::int64_t max, bool percentage);

}  // namespace morvelia
