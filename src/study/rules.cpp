/*
 * Implements the rules in plain arithmetic. The review schedule has one increasing list of cycles
 * for each attempts count from 2 to 7. ReviewIntervals picks the list, and ReviewDue reads the
 * same lists through a boolean table built on first use. The other functions map byte lengths,
 * times, gauge positions and counts to intervals, font heights, mastery changes and spoken text.
 */
#include "study/rules.h"

#include <array>
#include <cmath>
#include <limits>

namespace morvelia {
namespace {

// Each kN array has N entries, strictly increasing, and all of them end at kLongestReview (300),
// so no review falls due more than 300 cycles after mastery.
constexpr int k2[] = {30, 300};
constexpr int k3[] = {9, 50, 300};
constexpr int k4[] = {6, 30, 90, 300};
constexpr int k5[] = {5, 20, 50, 100, 300};
constexpr int k6[] = {4, 12, 40, 90, 200, 300};
constexpr int k7[] = {3, 9, 23, 60, 110, 190, 300};

// due[a][c]: a word of attempts class a (0..7) is due c cycles after mastery.
struct DueTable {
    // There are 8 attempts rows and 301 cycle columns; column 0 stays false and is never read.
    std::array<std::array<bool, kLongestReview + 1>, 8> due{};
    // Rows 0 and 1 stay all false, because their interval lists are empty.
    DueTable() {
        for (int a = 0; a <= 7; ++a)
            for (int c : ReviewIntervals(a)) due[static_cast<size_t>(a)][static_cast<size_t>(c)] = true;
    }
};

}  // namespace

std::span<const int> ReviewIntervals(int attempts) {
    switch (attempts) {
    case 0:
    case 1:
        return {};
    case 2:
        return k2;
    case 3:
        return k3;
    case 4:
        return k4;
    case 5:
        return k5;
    case 6:
        return k6;
    default:
        // Seven or more attempts share the k7 list; a negative count gets no list.
        return attempts < 0 ? std::span<const int>() : std::span<const int>(k7);
    }
}

bool ReviewDue(int attempts, int cycles) {
    // Built once, on the first call, by a function-local static.
    static const DueTable table;
    // Counts outside the table give false. For example, attempts 4 and cycles 30 give true,
    // because 30 is in k4; cycles 31 give false; attempts 12 read the row for 7.
    if (attempts < 2 || cycles < 1 || cycles > kLongestReview) return false;
    return table.due[static_cast<size_t>(attempts > 7 ? 7 : attempts)][static_cast<size_t>(cycles)];
}

// The interval grows by 1 ms per headword byte, except at speed 1, which is a fixed 800 ms. At
// speed 2, a 5-byte headword ticks every 115 ms, and the gauge loses one of its 100 points per
// tick.
int TickInterval(int gaugeSpeed, size_t headwordBytes) {
    const int L = static_cast<int>(headwordBytes);
    switch (gaugeSpeed) {
    case 1:
        return 800;
    case 3:
        return L + 55;
    case 4:
        return L + 15;
    default:
        return L + 110;
    }
}

// Under 44 bytes the height is 16 px; 44 to 51 bytes give 14 px; 52 bytes or more give 12 px.
int QuestionFontHeight(size_t questionBytes) {
    if (questionBytes >= 52) return 12;
    if (questionBytes < 44) return 16;
    return 14;
}

int TypingSpeedCpm(size_t headwordBytes, int64_t elapsedMs) {
    // No time at all between posing and the end of typing would be an endless
    // speed: it earns the lowest band instead. An answer confirmed within the
    // 100 ms that are taken off gives a negative speed, which also falls into
    // the lowest band.
    if (elapsedMs == 0) return 0;
    // For example, a 7-byte headword in 3000 ms gives 7 / 3 s × 60 = 140 cpm. The value is clamped
    // to the int range before conversion, because converting an out-of-range double to int is
    // undefined.
    double cpm = static_cast<double>(headwordBytes) / (static_cast<double>(elapsedMs) / 1000.0) * 60.0;
    if (cpm >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (cpm <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(cpm));
}

int TypedMasteryChange(int masteryRise, int typingSpeed) {
    // Mastery is counted in tenths of a percent: a rise of 3 at 150 cpm gives base 400 plus
    // (3-2)×200, which is 600, or 60%.
    int base = typingSpeed > 200 ? 600 : typingSpeed > 140 ? 400 : typingSpeed > 100 ? 350 : typingSpeed > 70 ? 300 : 200;
    return (masteryRise - 2) * 200 + base;
}

int ChoiceMasteryChange(int masteryRise, int gauge) {
    int base = gauge > 60 ? 350 : gauge > 50 ? 300 : 200;
    return (masteryRise - 2) * 200 + base;
}

// An answer of zero or one byte (a choice, or an empty box) costs 40%; a longer wrong answer costs
// 30%.
int WrongMasteryChange(size_t answerBytes) { return answerBytes <= 1 ? -400 : -300; }

// Numbers from 1000 up show the first digit, a comma and the next three digits, so they suit
// four-digit numbers: 1230 gives "1,230". Numbers from 200 to 999 show the hundreds digit: 250
// gives "2 hundred 50", and 300 gives "3 hundred". Numbers below 200 stay plain.
std::string SpellCount(int n) {
    std::string d = std::to_string(n);
    if (n >= 1000) return d.substr(0, 1) + "," + d.substr(1, 3);
    if (n >= 200) {
        if (n % 100 == 0) return d.substr(0, 1) + " hundred";
        return d.substr(0, 1) + " hundred " + d.substr(1, 2);
    }
    return d;
}

std::string MilestoneSentence(int count) {
    // Whole hundreds get the stronger sentence: 300 gives "Fantastic! You have mastered 3 hundred
    // words!", and 1230 gives "Now you have mastered 1,230 words.".
    if (count <= 0 || count % 10 != 0) return {};
    std::string s = SpellCount(count);
    if (count % 100 == 0) return "Fantastic! You have mastered " + s + " words!";
    return "Now you have mastered " + s + " words.";
}

}  // namespace morvelia
