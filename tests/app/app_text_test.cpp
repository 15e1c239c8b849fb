/*
 * Checks the level caption text and the screen-check messages against fixed expected strings.
 */
#include <gtest/gtest.h>

#include "app/level_caption.h"
#include "app/screen_check.h"

using namespace morvelia;

TEST(LevelCaption, FullWidthNumberAndRange) {
    struct Case {
        int level;
        const char* caption;
    };
    // Level numbers are written full-width, and the word range is 100×(level−1)+1 to 100×level,
    // e.g. level 13 gives 1201～1300; here levels 6, 13 and 50 carry a TOEIC tag.
    const Case cases[] = {
        {1, "　レベル　　１　（Word No.    1～  100）"},
        {6, "　レベル　　６　（Word No.  501～  600） [　TOEIC 220　]"},
        {10, "　レベル　１０　（Word No.  901～ 1000）"},
        {13, "　レベル　１３　（Word No. 1201～ 1300） [　TOEIC 470　]"},
        {25, "　レベル　２５　（Word No. 2401～ 2500）"},
        {50, "　レベル　５０　（Word No. 4901～ 5000） [　TOEIC 800　]"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelCaption(c.level), c.caption) << c.level;
}

TEST(ScreenCheck, MessagesByHeightAndDepth) {
    const std::string small = "MORVELIAの実行には800*600以上の画面解像度が必要です";
    const std::string conditions = "画面条件を満たしていません　   【フルカラーおよび800*600以上の画面解像度】 ";
    struct Case {
        int height, depth;
        std::vector<std::string> messages;
    };
    // Heights of 600 and 768 at depth 24 or 32 give no message; depth 16 gives only the conditions
    // message; a height under 600 puts the small-screen message first.
    const std::vector<Case> cases = {
        {600, 24, {}},
        {768, 32, {}},
        {768, 16, {conditions}},
        {599, 24, {small, conditions}},
        {480, 8, {small, conditions}},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenCheckMessages(c.height, c.depth), c.messages) << c.height << "/" << c.depth;
}
