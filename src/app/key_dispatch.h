// The main window's key dispatcher: every key pressed anywhere in the main
// window passes through DispatchKey before the focused control sees it. The
// dispatcher decides, from the phase of the question, whether the key answers,
// moves on, flips a tab, scrolls, speaks, opens the chart, or is swallowed so
// that only letters reach the answer box.
//
// Keys are given as the classic virtual-key codes below; the window maps its
// toolkit's key events onto them (KeyCodeFromQt in the window layer).
#pragma once

namespace morvelia {

namespace vk {
inline constexpr int Backspace = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Enter = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Digit1 = 0x31;
inline constexpr int Digit3 = 0x33;
inline constexpr int LeftWindows = 0x5B;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Numpad1 = 0x61;
inline constexpr int Numpad3 = 0x63;
inline constexpr int F1 = 0x70;
}  // namespace vk

// What the dispatcher reads and asks for. The main window implements it.
class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    // State.
    virtual bool StudyActive() const = 0;
    virtual bool AnswerShown() const = 0;
    virtual bool ChoicesShown() const = 0;
    virtual bool SearchBoxHasFocus() const = 0;
    virtual bool QuestionBoxEmpty() const = 0;
    virtual bool TabBigCycles() const = 0;      // enabled and not single-tab
    virtual bool TabEnabled() const = 0;        // the small page strip
    virtual bool ScrollBarVisible() const = 0;
    // Actions.
    virtual void QuitWithFarewell() = 0;
    virtual void SearchEnter() = 0;             // Enter in the search box
    virtual void ShowChartWindow() = 0;
    virtual void SpeakCurrentWord() = 0;
    virtual void ClickNext() = 0;               // nextButton
    virtual void JudgeTypedAnswer() = 0;        // compare the answer box, then judge
    virtual void PlayTypeCue() = 0;
    virtual void NextBigTab() = 0;              // shows and focuses the focus sink first
    virtual void NextPage() = 0;
    virtual void PreviousPage() = 0;
    virtual void FocusSearchBox() = 0;
    virtual void ScrollPanel(int delta) = 0;    // -1 up, +1 down; only within the bar's range
};

// Returns true when the key is consumed (the focused control never sees it).
bool DispatchKey(int keyCode, KeyTarget& target);

// Whether the answer box takes the character of a key the dispatcher passed
// on: an ASCII letter, or anything the numeric keypad types (its digits and
// signs, key codes 60 to 6F). Other characters (those of another keyboard
// layout or an input method) never land in the box.
bool AnswerBoxTakesCharacter(int keyCode, char16_t character);

}  // namespace morvelia
