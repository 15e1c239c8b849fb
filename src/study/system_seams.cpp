/*
 * Implements the seams used outside tests: a monotonic millisecond clock, and a 64-bit Mersenne
 * Twister whose Random(n) returns 0..n-1 uniformly.
 */
#include "study/system_seams.h"

#include <chrono>

namespace morvelia {

int64_t SteadyClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ClockSeededRandom::ClockSeededRandom(Clock& clock, uint64_t seed) : clock_(clock), seed_(seed), engine_(seed) {}

int ClockSeededRandom::Random(int n) {
    // An n of 0 or less would make an empty range, and an n of 1 can only give 0.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

void ClockSeededRandom::Reseed() {
    const uint64_t t = static_cast<uint64_t>(clock_.NowMs());
    // The rising counter keeps two reseeds within the same millisecond apart.
    std::seed_seq seq{static_cast<uint32_t>(seed_), static_cast<uint32_t>(seed_ >> 32), static_cast<uint32_t>(t),
                      static_cast<uint32_t>(t >> 32), static_cast<uint32_t>(++reseeds_)};
    engine_.seed(seq);
}

}  // namespace morvelia
