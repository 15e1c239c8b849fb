/*
 * Table-driven checks of the pure rule functions from study/rules.h. They cover when a mastered
 * word falls due for review, the question clock's tick interval and font height, and the mastery
 * change for typed, chosen and wrong answers. They also cover typing speed in characters per
 * minute and how milestone counts are spelled and announced. Each test feeds input rows straight
 * to one function and compares the result with expected values, with no engine or database
 * involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/rules.h"

using namespace morvelia;

namespace {

// The cycles (1..400 after mastery) at which a word falls due.
std::vector<int> dueCycles(int attempts) {
    std::vector<int> due;
    // Starting at -5 shows that no negative offset is ever due.
    for (int c = -5; c <= 400; ++c)
        if (ReviewDue(attempts, c)) due.push_back(c);
    return due;
}

TEST(ReviewSchedule, DueCyclesByAttempts) {
    struct Case {
        int attempts;
        std::vector<int> due;
    };
    // Fewer than two attempts give no review at all, and from seven attempts on the schedule stays
    // the same. Every schedule here ends at offset 300.
    const std::vector<Case> cases = {
        {-1, {}},
        {0, {}},
        {1, {}},
        {2, {30, 300}},
        {3, {9, 50, 300}},
        {4, {6, 30, 90, 300}},
        {5, {5, 20, 50, 100, 300}},
        {6, {4, 12, 40, 90, 200, 300}},
        {7, {3, 9, 23, 60, 110, 190, 300}},
        {8, {3, 9, 23, 60, 110, 190, 300}},
        {40, {3, 9, 23, 60, 110, 190, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts);
        EXPECT_EQ(dueCycles(c.attempts), c.due);
    }
}

TEST(ReviewSchedule, WordMasteredAtCycle40AfterThreeAttempts) {
    std::vector<int> cycles;
    for (int cycle = 40; cycle <= 700; ++cycle)
        if (ReviewDue(3, cycle - 40)) cycles.push_back(cycle);
    // The offsets for three attempts are 9, 50 and 300; added to cycle 40 they give 49, 90 and
    // 340.
    EXPECT_EQ(cycles, (std::vector<int>{49, 90, 340}));
}

TEST(QuestionClock, TickIntervalByGaugeSpeedAndHeadwordBytes) {
    struct Case {
        int gaugeSpeed;
        size_t bytes;
        int ms;
    };
    // Gauge speed 1 gives 800 ms whatever the length. At speeds 2..4 each extra byte adds 1 ms,
    // e.g. speed 4 goes from 19 ms at 4 bytes to 30 ms at 15 bytes.
    for (const Case& c : std::vector<Case>{{1, 4, 800}, {1, 12, 800}, {2, 4, 114}, {2, 5, 115}, {3, 4, 59},
                                            {3, 12, 67}, {4, 4, 19}, {4, 15, 30}}) {
        SCOPED_TRACE(std::to_string(c.gaugeSpeed) + "/" + std::to_string(c.bytes));
        EXPECT_EQ(TickInterval(c.gaugeSpeed, c.bytes), c.ms);
    }
}

TEST(QuestionClock, FontHeightThresholdsInBytes) {
    struct Case {
        size_t bytes;
        int height;
    };
    // Up to 43 bytes use height 16, 44..51 bytes use 14, and 52 bytes and above use 12.
    for (const Case& c : std::vector<Case>{{0, 16}, {43, 16}, {44, 14}, {51, 14}, {52, 12}, {200, 12}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(QuestionFontHeight(c.bytes), c.height);
    }
}

TEST(MasteryChange, TypedByCpmBand) {
    struct Case {
        int cpm;
        int rise1, rise2, rise3;
    };
    // The cpm bands are: up to 70 gives 0, 71..100 gives 100, 101..140 gives 150, 141..200 gives
    // 200, and above 200 gives 400. The second and third attempt add 200 and 400 to the band
    // value.
    const std::vector<Case> cases = {
        {-20, 0, 200, 400},  {0, 0, 200, 400},    {70, 0, 200, 400},   {71, 100, 300, 500},
        {100, 100, 300, 500}, {101, 150, 350, 550}, {140, 150, 350, 550}, {141, 200, 400, 600},
        {200, 200, 400, 600}, {201, 400, 600, 800}, {900, 400, 600, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpm);
        EXPECT_EQ(TypedMasteryChange(1, c.cpm), c.rise1);
        EXPECT_EQ(TypedMasteryChange(2, c.cpm), c.rise2);
        EXPECT_EQ(TypedMasteryChange(3, c.cpm), c.rise3);
    }
}

TEST(MasteryChange, ChoiceByGaugeAndWrongByAnswerLength) {
    struct Case {
        int gauge;
        int rise1, rise2, rise3;
    };
    // A gauge above 60 gives 150, 51..60 gives 100, and 50 and below give 0, with the same
    // per-attempt additions as typing. A wrong answer costs 400 when the answer is one byte or
    // less, else 300.
    for (const Case& c : std::vector<Case>{{100, 150, 350, 550}, {61, 150, 350, 550}, {60, 100, 300, 500},
                                            {51, 100, 300, 500}, {50, 0, 200, 400}, {1, 0, 200, 400}}) {
        SCOPED_TRACE(c.gauge);
        EXPECT_EQ(ChoiceMasteryChange(1, c.gauge), c.rise1);
        EXPECT_EQ(ChoiceMasteryChange(2, c.gauge), c.rise2);
        EXPECT_EQ(ChoiceMasteryChange(3, c.gauge), c.rise3);
    }
    EXPECT_EQ(WrongMasteryChange(0), -400);
    EXPECT_EQ(WrongMasteryChange(1), -400);
    EXPECT_EQ(WrongMasteryChange(2), -300);
    EXPECT_EQ(WrongMasteryChange(9), -300);
}

TEST(TypingSpeed, CharactersPerMinute) {
    struct Case {
        size_t bytes;
        int64_t ms;
        int cpm;
    };
    // cpm is bytes × 60000 / ms, truncated: 7 bytes in 2999 ms is 140.04, so 140. A time of 0 ms
    // gives 0, and negative times give negative speeds, e.g. 5 bytes in -50 ms is -6000.
    for (const Case& c : std::vector<Case>{{5, 2000, 150}, {5, 3000, 100}, {4, 1000, 240}, {7, 2999, 140},
                                            {1, 60000, 1}, {5, 0, 0}, {5, -50, -6000}, {4, -100, -2400}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + " in " + std::to_string(c.ms));
        EXPECT_EQ(TypingSpeedCpm(c.bytes, c.ms), c.cpm);
    }
}

TEST(Milestones, CountSpellingAndSentence) {
    struct Case {
        int count;
        const char* spelled;
        const char* sentence;
    };
    // Counts under 200 are plain digits, 200..990 read as hundreds, and from 1000 on they are
    // digits with a comma. The counts 100, 200, 1000 and 5000 get the Fantastic sentence, while 15
    // and 4999 get none.
    const std::vector<Case> cases = {
        {10, "10", "Now you have mastered 10 words."},
        {100, "100", "Fantastic! You have mastered 100 words!"},
        {150, "150", "Now you have mastered 150 words."},
        {190, "190", "Now you have mastered 190 words."},
        {200, "2 hundred", "Fantastic! You have mastered 2 hundred words!"},
        {250, "2 hundred 50", "Now you have mastered 2 hundred 50 words."},
        {990, "9 hundred 90", "Now you have mastered 9 hundred 90 words."},
        {1000, "1,000", "Fantastic! You have mastered 1,000 words!"},
        {1230, "1,230", "Now you have mastered 1,230 words."},
        {5000, "5,000", "Fantastic! You have mastered 5,000 words!"},
        {15, "15", ""},
        {4999, "4,999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(SpellCount(c.count), c.spelled);
        EXPECT_EQ(MilestoneSentence(c.count), c.sentence);
    }
}

}  // namespace
