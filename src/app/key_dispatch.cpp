/*
 * Decides, for each key pressed in the main window, whether it is swallowed or passed on to the
 * focused control, and fires the matching action on the KeyTarget. The checks run in a fixed
 * order: study state, Escape, the search box, F1, Space and Enter, and then the rest by whether
 * the answer is shown. Arrow keys are the only keys that start out marked as consumed.
 * AnswerBoxTakesCharacter is a second filter that runs later, on the characters of keys that were
 * passed on.
 */
#include "app/key_dispatch.h"

namespace morvelia {
namespace {

// A choice key is a digit 1 to 3, either on the main row or on the numeric keypad.
bool isChoiceKey(int k) { return (k >= vk::Digit1 && k <= vk::Digit3) || (k >= vk::Numpad1 && k <= vk::Numpad3); }

}  // namespace

// Control characters and anything outside printable ASCII are rejected first. Then any key code
// from 0x60 to 0x6F is accepted whatever its character, and otherwise only letters pass. For
// example, '5' from the main row (code 0x35) is refused, but '5' from the keypad (0x65) is taken.
bool AnswerBoxTakesCharacter(int keyCode, char16_t c) {
    if (c < 0x20 || c >= 0x7F) return false;
    if (keyCode >= vk::Numpad0 && keyCode <= 0x6F) return true;
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool DispatchKey(int k, KeyTarget& t) {
    if (!t.StudyActive()) return false;

    // Most later branches return this flag, so arrows stay swallowed while other keys reach the
    // control.
    bool consumed = false;
    // Arrow keys never move the caret in the answer box.
    if (k == vk::Left || k == vk::Up || k == vk::Right || k == vk::Down) consumed = true;
    // The Windows key returns before Escape and the search-box handling. It is consumed only if it
    // is an arrow, which it never is, so it is always passed on.
    if (k == vk::LeftWindows) return consumed;
    if (k == vk::Escape) {
        t.QuitWithFarewell();
        return true;
    }
    // This branch comes before F1, Space and the Enter below, so those keys type or act inside the
    // search box.
    if (t.SearchBoxHasFocus()) {
        if (k == vk::Enter) {
            t.SearchEnter();
            return true;
        }
        return false;  // the search box edits freely, arrows included
    }
    if (k == vk::F1 && t.AnswerShown()) {
        t.ShowChartWindow();
        return true;
    }
    if (k == vk::Space) {
        t.SpeakCurrentWord();
        return true;
    }
    if (k == vk::Enter) {
        if (t.AnswerShown())
            t.ClickNext();
        else if (!t.QuestionBoxEmpty())
            t.JudgeTypedAnswer();
        return true;
    }

    if (!t.AnswerShown()) {
        // Before the answer, a choice key is passed on only while the choices are shown. Codes
        // 0x41 to 0x7A include the keypad (0x60 to 0x6F) and F1 (0x70), so those keys play the
        // type cue and pass on as well. Every other key is swallowed.
        if (isChoiceKey(k)) return !t.ChoicesShown();
        if (k >= 0x41 && k <= 0x7A) {
            t.PlayTypeCue();
            return false;
        }
        if (k == vk::Backspace) {
            t.PlayTypeCue();
            return false;
        }
        return true;
    }

    // Answer shown.
    if (isChoiceKey(k)) {
        // Once the answer is shown, a choice key moves to the next question just as Enter does.
        t.ClickNext();
        return true;
    }
    switch (k) {
    case vk::Tab:
        // Tab returns the arrow flag, which is false here, so the control still receives Tab.
        if (t.TabBigCycles()) t.NextBigTab();
        return consumed;
    case vk::Right:
        // When the small page strip is disabled, Right moves the focus to the search box instead
        // of turning a page.
        if (t.TabEnabled())
            t.NextPage();
        else
            t.FocusSearchBox();
        return consumed;
    case vk::Left:
        if (t.TabEnabled()) t.PreviousPage();
        return consumed;
    case vk::Up:
    case vk::Down:
        if (t.ScrollBarVisible()) t.ScrollPanel(k == vk::Up ? -1 : +1);
        return consumed;
    default:
        return consumed;
    }
}

}  // namespace morvelia
