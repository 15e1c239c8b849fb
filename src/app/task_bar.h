// The desktop's task bar on screens exactly 600 pixels high: the study
// surface needs all 600 rows, so the bar is hidden while the program is
// active and restored when another program is activated or the program ends.
//
// Linux desktops give an application no portable way to hide their panels
// (each desktop has its own, and the window manager keeps a fixed-size window
// clear of them), so on this platform the layer only records the requests;
// it never touches the desktop.
#pragma once

namespace morvelia {

class TaskBar {
public:
    // Called at creation and whenever the program becomes active.
    void HideOnSmallScreen(int screenHeight) { hidden_ = screenHeight == 600; }
    // Called when the program becomes inactive and on the way out.
    void Restore() { hidden_ = false; }
    bool Hidden() const { return hidden_; }

private:
    bool hidden_ = false;
};

}  // namespace morvelia
