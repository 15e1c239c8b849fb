/*
 * Checks DispatchKey and AnswerBoxTakesCharacter against a fake KeyTarget. The fake reports the
 * study state through plain flags and logs each action the dispatcher asks for as a short name.
 * Each case then compares two things: the returned "consumed" flag and the exact, ordered list of
 * requested actions. A table runs the rules phase by phase, a second test switches off the
 * Answer-phase conditions, and a third checks which key and character pairs the answer box
 * accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_dispatch.h"

using namespace morvelia;

namespace {

// Records the actions asked for, as short names.
struct FakeTarget : KeyTarget {
    // The three flags tabBigCycles, tabEnabled and scrollVisible default to true so the table
    // cases see the full Answer-phase behaviour; ConditionsWithinTheAnswerPhase turns them off.
    bool studyActive = true, answerShown = false, choicesShown = false, searchFocus = false;
    bool questionEmpty = false, tabBigCycles = true, tabEnabled = true, scrollVisible = true;
    // Calls are kept in order, so a case fails if an action is missing, doubled or requested in a
    // different sequence.
    std::vector<std::string> calls;

    bool StudyActive() const override { return studyActive; }
    bool AnswerShown() const override { return answerShown; }
    bool ChoicesShown() const override { return choicesShown; }
    bool SearchBoxHasFocus() const override { return searchFocus; }
    bool QuestionBoxEmpty() const override { return questionEmpty; }
    bool TabBigCycles() const override { return tabBigCycles; }
    bool TabEnabled() const override { return tabEnabled; }
    bool ScrollBarVisible() const override { return scrollVisible; }
    void QuitWithFarewell() override { calls.push_back("quit"); }
    void SearchEnter() override { calls.push_back("search"); }
    void ShowChartWindow() override { calls.push_back("chart"); }
    void SpeakCurrentWord() override { calls.push_back("speak"); }
    void ClickNext() override { calls.push_back("next"); }
    void JudgeTypedAnswer() override { calls.push_back("judge"); }
    void PlayTypeCue() override { calls.push_back("TYPE"); }
    void NextBigTab() override { calls.push_back("bigtab"); }
    void NextPage() override { calls.push_back("page+"); }
    void PreviousPage() override { calls.push_back("page-"); }
    void FocusSearchBox() override { calls.push_back("focus-search"); }
    // Only the sign of the step is logged: a negative step gives "scroll-", zero or positive gives
    // "scroll+".
    void ScrollPanel(int d) override { calls.push_back(d < 0 ? "scroll-" : "scroll+"); }
};

enum Phase { Idle, Question, QuestionWithChoices, Answer, Search };

// Search is modelled as the answer screen plus search focus. So a key can behave differently in
// Answer and Search only through SearchBoxHasFocus: Left turns the page in Answer but passes
// through in Search.
FakeTarget inPhase(Phase p) {
    FakeTarget t;
    t.studyActive = p != Idle;
    t.choicesShown = p == QuestionWithChoices;
    t.answerShown = p == Answer || p == Search;
    t.searchFocus = p == Search;
    return t;
}

// consumed is the expected return of DispatchKey. Acting and consuming are independent: a key may
// request an action and still be passed on, as TYPE and bigtab show.
struct Case {
    const char* name;
    Phase phase;
    int key;
    bool consumed;
    std::vector<std::string> calls;
};

TEST(KeyDispatch, RulesByPhase) {
    const std::vector<Case> cases = {
        // Before study starts nothing is touched.
        {"idle enter", Idle, vk::Enter, false, {}},
        {"idle esc", Idle, vk::Escape, false, {}},
        // Keys that act in every phase.
        {"esc quits", Question, vk::Escape, true, {"quit"}},
        {"esc quits in search", Search, vk::Escape, true, {"quit"}},
        {"left windows key passes", Question, vk::LeftWindows, false, {}},
        {"space speaks", Question, vk::Space, true, {"speak"}},
        {"space speaks after answer", Answer, vk::Space, true, {"speak"}},
        // Question open.
        {"enter judges", Question, vk::Enter, true, {"judge"}},
        {"letter types with a cue", Question, 'A', false, {"TYPE"}},
        {"letter z", Question, 'Z', false, {"TYPE"}},
        {"keypad key types", Question, 0x6D, false, {"TYPE"}},
        {"backspace types", Question, vk::Backspace, false, {"TYPE"}},
        {"digit before choices swallowed", Question, '2', true, {}},
        {"keypad digit before choices swallowed", Question, vk::Numpad1 + 1, true, {}},
        {"digit with choices passes", QuestionWithChoices, '2', false, {}},
        {"keypad 3 with choices passes", QuestionWithChoices, vk::Numpad3, false, {}},
        {"hyphen swallowed", Question, 0xBD, true, {}},
        {"apostrophe swallowed", Question, 0xDE, true, {}},
        {"digit 4 swallowed", Question, '4', true, {}},
        {"tab swallowed", Question, vk::Tab, true, {}},
        {"arrow swallowed", Question, vk::Left, true, {}},
        {"F1 before answer types", Question, vk::F1, false, {"TYPE"}},
        // Answer shown.
        {"enter moves on", Answer, vk::Enter, true, {"next"}},
        {"choice key moves on", Answer, '1', true, {"next"}},
        {"keypad choice moves on", Answer, vk::Numpad3, true, {"next"}},
        {"F1 opens chart", Answer, vk::F1, true, {"chart"}},
        {"tab cycles big tabs, passed on", Answer, vk::Tab, false, {"bigtab"}},
        {"right next page", Answer, vk::Right, true, {"page+"}},
        {"left previous page", Answer, vk::Left, true, {"page-"}},
        {"up scrolls", Answer, vk::Up, true, {"scroll-"}},
        {"down scrolls", Answer, vk::Down, true, {"scroll+"}},
        {"letter after answer passes", Answer, 'Q', false, {}},
        // Search box has the focus.
        {"enter searches", Search, vk::Enter, true, {"search"}},
        {"letters edit the search", Search, 'Q', false, {}},
        {"arrows move the caret", Search, vk::Left, false, {}},
        {"digits edit the search", Search, '2', false, {}},
        {"space types in the search box", Search, vk::Space, false, {}},
    };
    // A fresh target per case keeps calls from one case out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTarget t = inPhase(c.phase);
        EXPECT_EQ(DispatchKey(c.key, t), c.consumed);
        EXPECT_EQ(t.calls, c.calls);
    }
}

// One target serves every key here, so calls accumulate across the four presses.
TEST(KeyDispatch, ConditionsWithinTheAnswerPhase) {
    FakeTarget t = inPhase(Answer);
    t.tabBigCycles = false;
    t.tabEnabled = false;
    t.scrollVisible = false;
    EXPECT_FALSE(DispatchKey(vk::Tab, t));
    EXPECT_TRUE(DispatchKey(vk::Right, t));  // no pages: the search box takes the focus
    EXPECT_TRUE(DispatchKey(vk::Left, t));
    EXPECT_TRUE(DispatchKey(vk::Down, t));
    // Only Right requested anything. Tab was passed on without bigtab, and Left and Down were
    // swallowed without a call, since no pages or scroll bar are available.
    EXPECT_EQ(t.calls, std::vector<std::string>({"focus-search"}));

    // A separate Question-phase target, so the calls checked below start empty.
    FakeTarget q = inPhase(Question);
    q.questionEmpty = true;  // nothing posed yet: Enter does nothing
    EXPECT_TRUE(DispatchKey(vk::Enter, q));
    EXPECT_TRUE(q.calls.empty());
}

// The decision depends on the key and the character together. For example, '5' is accepted from a
// keypad key but refused from the main-keyboard '5' key. A letter key is accepted only when it
// yields an ASCII letter of either case.
TEST(KeyDispatch, AnswerBoxTakesLettersAndKeypadCharacters) {
    struct CharCase {
        const char* name;
        int key;
        char16_t character;
        bool taken;
    };
    const std::vector<CharCase> cases = {
        {"lower-case letter", 'A', u'a', true},
        {"upper-case letter", 'Z', u'Z', true},
        {"keypad 0", vk::Numpad0, u'0', true},
        {"keypad 5", vk::Numpad0 + 5, u'5', true},
        {"keypad 9", vk::Numpad0 + 9, u'9', true},
        {"keypad asterisk", 0x6A, u'*', true},
        {"keypad plus", 0x6B, u'+', true},
        {"keypad minus", 0x6D, u'-', true},
        {"keypad point", 0x6E, u'.', true},
        {"keypad slash", 0x6F, u'/', true},
        {"letter key typing a kana", 'A', u'\u3061', false},
        {"letter key typing a full-width letter", 'A', u'\uFF41', false},
        {"letter key typing an accented letter", 'E', u'\u00E9', false},
        {"main-keyboard digit", '5', u'5', false},
        {"main-keyboard hyphen", 0xBD, u'-', false},
        {"apostrophe", 0xDE, u'\'', false},
        {"F2 without a character", vk::F1 + 1, u'\0', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is one pure call, with no target involved.
        EXPECT_EQ(AnswerBoxTakesCharacter(c.key, c.character), c.taken);
    }
}

}  // namespace
