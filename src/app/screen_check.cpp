/*
 * Turns a screen's height and colour depth into the complaints shown to the learner.
 */
#include "app/screen_check.h"

namespace morvelia {

std::vector<std::string> ScreenCheckMessages(int screenHeight, int colourDepth) {
    std::vector<std::string> messages;
    if (screenHeight < 600) messages.push_back("MORVELIAの実行には800*600以上の画面解像度が必要です");
    // A short screen fails this test too, so a 500-pixel screen yields both messages.
    if (colourDepth < 24 || screenHeight < 600)
        messages.push_back("画面条件を満たしていません　   【フルカラーおよび800*600以上の画面解像度】 ");
    return messages;
}

}  // namespace morvelia
