// The seams as the program uses them outside tests: the system's monotonic
// millisecond clock and a pseudo-random generator re-seeded from it.
#pragma once

#include <cstdint>
#include <random>

#include "study/seams.h"

namespace morvelia {

class SteadyClock : public Clock {
public:
    int64_t NowMs() override;
};

// A uniform generator. Reseed() mixes the clock's time into the state, as the
// engine asks before each word choice; `seed` makes a run repeatable when the
// clock is repeatable too (the course simulator).
class ClockSeededRandom : public RandomSource {
public:
    explicit ClockSeededRandom(Clock& clock, uint64_t seed = std::random_device{}());
    int Random(int n) override;
    void Reseed() override;

private:
    Clock& clock_;
    uint64_t seed_;
    uint64_t reseeds_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace morvelia
