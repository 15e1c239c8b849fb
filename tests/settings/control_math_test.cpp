/*
 * Checks two integer roundings of num/den. For example, 725/10 = 72.5 gives 72 half-even and 73
 * half-up, while -7/2 = -3.5 gives -4 and -3, so halves go up toward positive infinity.
 */
#include <gtest/gtest.h>

#include "settings/control_math.h"

namespace morvelia {
namespace {

struct RoundCase {
    std::int64_t num, den, halfEven, halfUp;
};

TEST(ControlMath, RoundingOfQuotients) {
    const RoundCase cases[] = {
        {725, 10, 72, 73},  {735, 10, 74, 74}, {726, 10, 73, 73}, {724, 10, 72, 72},
        {5, 10, 0, 1},      {15, 10, 2, 2},    {25, 10, 2, 3},    {0, 7, 0, 0},
        {-5, 2, -2, -2},    {-7, 2, -4, -3},   {-6, 4, -2, -1},   {5, -2, -2, -2},
        {171 * 5, 10, 86, 86}, {1, 3, 0, 0},   {2, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.den);
        // RoundHalfUp is checked only for positive denominators, so {5, -2} tests half-even alone.
        if (c.den > 0) {
            EXPECT_EQ(RoundHalfUp(c.num, c.den), c.halfUp);
        }
        EXPECT_EQ(RoundHalfEven(c.num, c.den), c.halfEven);
    }
}

}  // namespace
}  // namespace morvelia
