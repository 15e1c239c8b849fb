// Integer rounding used by the painted controls. Every product and quotient
// the bars draw from is computed exactly on integers, so 72.5 is never seen
// as 72.49999 and the same input always gives the same pixel.
#pragma once

#include <cstdint>

namespace morvelia {

// num / den rounded to the nearest integer, a tie going to the even
// neighbour (725/10 -> 72, 735/10 -> 74, -5/2 -> -2). den must not be 0.
constexpr std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {  // make it a floor division: num = q * den + r, 0 <= r < den
        r += den;
        --q;
    }
    const std::int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0)) ++q;
    return q;
}

// num / den rounded to the nearest integer, a tie going up (5/2 -> 3).
// den must be positive.
constexpr std::int64_t RoundHalfUp(std::int64_t num, std::int64_t den) {
    std::int64_t n = 2 * num + den;
    std::int64_t d = 2 * den;
    std::int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;  // floor
    return q;
}

}  // namespace morvelia
