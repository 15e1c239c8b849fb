// Captions of the level dialog's radio buttons.
#pragma once

#include <string>

namespace morvelia {

// The caption of level n (1..50), UTF-8: "　レベル　　１　（Word No.    1～  100）",
// with the TOEIC score mark behind levels 6, 13, 21, 32, 40 and 50.
std::string LevelCaption(int n);

}  // namespace morvelia
