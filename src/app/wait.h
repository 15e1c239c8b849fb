// Waiting on the GUI thread without freezing the window: the screen keeps
// repainting and the window stays responsive to the window system, while the
// learner's keys and clicks are held back (they are not delivered during the
// wait). Used for the countdown, the mastery-bar animation and the pauses
// after milestone announcements.
#pragma once

namespace morvelia {

void WaitWithoutInput(int milliseconds);

}  // namespace morvelia
