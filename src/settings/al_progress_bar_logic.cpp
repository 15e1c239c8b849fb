/*
 * Computes the gradient bar's numbers without Qt. GradientLine builds one colour per line by
 * appending one or two gradients made by GradientColour. FilledLength turns a position into filled
 * pixels, BlockFilledLength snaps that to whole blocks, and PositionNumber gives the written
 * number, all rounding through control_math.h.
 */
#include "settings/al_progress_bar_logic.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "settings/control_math.h"

namespace morvelia {

namespace {

int Channel(int index, int lines, int start, int end) {
    if (lines == 1) return start;
    // Integer division truncates toward zero. Example with 4 lines from 0 to 255: index 2 gives
    // 255 / 3 = 85; from 255 to 0 it gives 255 + (-255) / 3 = 170.
    return start + (index - 1) * (end - start) / (lines - 1);
}

void AppendGradient(std::vector<PaletteColour>& out, int lines, PaletteColour from, PaletteColour to) {
    for (int i = 1; i <= lines; ++i) out.push_back(GradientColour(i, lines, from, to));
}

}  // namespace

PaletteColour GradientColour(int index, int lines, PaletteColour start, PaletteColour end) {
    if (index < 1 || index > lines) {
        throw std::out_of_range("ColorIndex can't be less than 1 or greater than " + std::to_string(lines));
    }
    return PaletteColour{static_cast<std::uint8_t>(Channel(index, lines, start.r, end.r)),
                         static_cast<std::uint8_t>(Channel(index, lines, start.g, end.g)),
                         static_cast<std::uint8_t>(Channel(index, lines, start.b, end.b))};
}

std::vector<PaletteColour> GradientLine(TBarColorStyle style, int length, PaletteColour c1,
                                        PaletteColour c2, PaletteColour c3) {
    std::vector<PaletteColour> out;
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    switch (style) {
        case TBarColorStyle::cs1Color:
            out.assign(static_cast<std::size_t>(length), c1);
            break;
        case TBarColorStyle::cs2Colors:
            AppendGradient(out, length, c1, c2);
            break;
        case TBarColorStyle::cs3Colors: {
            // The middle colour is the end of the first gradient and the start of the second.
            // Length 5 gives c1, c2, then c2, middle, c3. Length 1 gives a first half of 0 lines,
            // which appends nothing, and then c2 alone.
            const int first = length / 2;
            AppendGradient(out, first, c1, c2);
            AppendGradient(out, length - first, c2, c3);
            break;
        }
    }
    return out;
}

int FilledLength(std::int64_t position, std::int64_t min, std::int64_t max, int innerLength) {
    // A position at or below min yields 0 even when max is below min; the span uses the absolute
    // difference.
    if (innerLength <= 0 || position <= min || max == min) return 0;
    const std::int64_t span = max > min ? max - min : min - max;
    // Example: position 3, min 0, max 8, inner length 100: 300 / 8 = 37.5, a tie that goes to the
    // even 38.
    const std::int64_t filled = RoundHalfEven((position - min) * innerLength, span);
    return static_cast<int>(std::clamp<std::int64_t>(filled, 0, innerLength));
}

int BlockFilledLength(int filled, int blockSize, int innerLength) {
    if (blockSize < 1 || filled <= 0) return std::max(0, std::min(filled, innerLength));
    // Example: filled 37, block size 10: (74 + 10) / 20 = 4 blocks, so 40 pixels.
    const std::int64_t blocks = RoundHalfUp(filled, blockSize);
    return static_cast<int>(std::min<std::int64_t>(blocks * blockSize, innerLength));
}

std::int64_t PositionNumber(std::int64_t position, std::int64_t max, bool percentage) {
    if (!percentage) return position;
    if (max == 0) return 0;
    // Example: position 1 of max 8: 100 / 8 = 12.5, which rounds to 12.
    return RoundHalfEven(position * 100, max);
}

}  // namespace morvelia
