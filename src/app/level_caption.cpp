/*
 * Builds each level's radio-button caption from full-width digits, the level's word-number range
 * and an optional score mark.
 */
#include "app/level_caption.h"

#include <cstdio>

namespace morvelia {
namespace {

// Each decimal digit maps to its full-width form, so 12 becomes "１２".
std::string fullWidthDigits(int n) {
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string s = std::to_string(n);
    std::string out;
    for (char c : s) out += kDigits[c - '0'];
    return out;
}

const char* scoreMark(int n) {
    switch (n) {
    case 6: return "[　TOEIC 220　]";
    case 13: return "[　TOEIC 470　]";
    case 21: return "[　TOEIC 550　]";
    case 32: return "[　TOEIC 640　]";
    case 40: return "[　TOEIC 730　]";
    case 50: return "[　TOEIC 800　]";
    default: return nullptr;
    }
}

}  // namespace

std::string LevelCaption(int n) {
    std::string s = "　レベル";
    // Levels below 10 get two full-width spaces and the others get one, so single and double
    // digits end in the same place.
    s += n < 10 ? "　　" : "　";
    s += fullWidthDigits(n);
    s += "　";
    char range[64];
    // Each level covers 100 word numbers; for example, n = 7 gives 601 to 700, each padded to four
    // places.
    std::snprintf(range, sizeof range, "（Word No. %4d～ %4d）", 100 * (n - 1) + 1, 100 * n);
    s += range;
    if (const char* mark = scoreMark(n)) {
        s += ' ';
        s += mark;
    }
    return s;
}

}  // namespace morvelia
