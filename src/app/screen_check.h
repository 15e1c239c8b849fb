// The screen the program needs: at least 600 pixels high, 24-bit colour.
#pragma once

#include <string>
#include <vector>

namespace morvelia {

// The messages to show (UTF-8, in order) for a screen of this height and
// colour depth; empty when the screen will do. Any message ends the program.
std::vector<std::string> ScreenCheckMessages(int screenHeight, int colourDepth);

}  // namespace morvelia
