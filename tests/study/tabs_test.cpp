// The big word tabs: what a judgement or a search puts there, and the rule
// that drops tabs from the front when the strip is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

using namespace morvelia;

namespace {

class TabsTest : public morvelia::testing::EngineTest {
protected:
    // Returns the captions of the engine's tabs in order, for comparison with what the view was
    // told.
    std::vector<std::string> captions() const {
        std::vector<std::string> v;
        for (const auto& t : engine.TabInfo) v.push_back(t.Caption);
        return v;
    }
    // Puts w in slot 1 beside filler words 91..96 and clears JudgedAt and RepeatWord so each call
    // starts a fresh judgement. It ends with a wrong answer, whose judgement builds the tabs.
    void judge(int w) {
        setQueue({w, 91, 92, 93, 94, 95, 96});
        engine.JudgedAt = kNever;
        engine.RepeatWord = false;
        pose();
        typeWrong();
    }
};

TEST_F(TabsTest, AfterAJudgementTheTabsShowTheWordsItIsBuiltFrom) {
    struct Case {
        int word;
        std::vector<std::string> tabs;
        int selected;
        bool single;
        int activeWord;  // whose chart is drawn
    };
    const std::vector<Case> cases = {
        {1, {"port1"}, 0, true, 1},                      // no base: the word alone
        {6, {"attribution"}, 0, true, 6},                // a base without a second part
        {4, {"air", "port1"}, 0, false, 3},              // a compound: its two parts
        {10, {"con2", "cord"}, 0, false, 8},             // derived from a compound: the compound's parts
        {11, {"super", "con2", "cord"}, 0, false, 11},   // a second part that is a compound itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        judge(c.word);
        EXPECT_EQ(captions(), c.tabs);
        EXPECT_EQ(view.TabCaptions, c.tabs);
        EXPECT_EQ(engine.TabBigIndex, c.selected);
        EXPECT_EQ(view.SelectedTab, c.selected);
        EXPECT_EQ(engine.TabBigSingle, c.single);
        EXPECT_EQ(view.TabLook, c.single ? TabBigLook::Single : TabBigLook::Themed);
        // For word 4, the selected first tab, air, is word 3 and draws the chart. Word 11 draws
        // its own chart even though its first tab is super.
        EXPECT_EQ(engine.ActiveTabWord(), c.activeWord);
        // Every tab records the judged word as the one shown.
        for (const auto& t : engine.TabInfo) EXPECT_EQ(t.ShownWord, c.word);
    }
}

TEST_F(TabsTest, SearchesAddToTheStrip) {
    judge(1);
    view.Visible[Widget::searchBox] = true;  // the search mode shows it
    // A found word is appended and selected, so the strip stops being single and takes the themed
    // look.
    ASSERT_TRUE(engine.FindTypedWord("air"));
    EXPECT_EQ(captions(), (std::vector<std::string>{"port1", "air"}));
    EXPECT_EQ(engine.TabBigIndex, 1);
    EXPECT_FALSE(engine.TabBigSingle);
    EXPECT_EQ(view.TabLook, TabBigLook::Themed);

    ASSERT_TRUE(engine.FindTypedWord("airport"));
    // A compound search adds its parts after the existing tabs. TabInfo[2] is air (word 3), shown
    // for airport (word 4).
    EXPECT_EQ(captions(), (std::vector<std::string>{"port1", "air", "air", "port1"}));
    EXPECT_EQ(engine.TabBigIndex, 2) << "a build ends on the first tab it added";
    EXPECT_EQ(engine.TabInfo[2].ShownWord, 4);
    EXPECT_EQ(engine.TabInfo[2].Word, 3);
    EXPECT_EQ(view.SearchBox, "airport");
    EXPECT_EQ(view.LevelBar, 4);

    // "port" finds "port1"; an unknown word leaves " no data".
    ASSERT_TRUE(engine.FindTypedWord("port"));
    EXPECT_EQ(engine.CurrentWord, 1);
    // A numbered headword such as port1 is shown as port(1), both in the box and in the English
    // list.
    EXPECT_EQ(view.SearchBox, "port(1)");
    EXPECT_EQ(view.English[1], "  port(1)");
    // The lookup is case sensitive: Port finds nothing, and the current word stays 1.
    EXPECT_FALSE(engine.FindTypedWord("Port"));
    EXPECT_EQ(view.QuestionBox, " no data");
    EXPECT_EQ(engine.CurrentWord, 1);
}

TEST_F(TabsTest, AnotherWordWithAnEmptyStripShowsTheQuestionWord) {
    judge(2);  // "come" was the question
    // With the strip cleared and air on display, the build falls back to the question word come,
    // so its one tab is not single.
    engine.TabInfo.clear();
    engine.ShowWordByNumber(3);  // "air" is on display
    engine.BuildWordTabs();
    ASSERT_EQ(engine.TabInfo.size(), 1u);
    EXPECT_EQ(engine.TabInfo[0].Caption, "come");
    EXPECT_EQ(engine.TabInfo[0].ShownWord, 2);
    EXPECT_EQ(engine.TabInfo[0].Word, 2);
    EXPECT_FALSE(engine.TabBigSingle);
}

TEST_F(TabsTest, SearchBeforeAnyQuestionGivesASingleTab) {
    // Before any question, the search's tab is the whole strip, so it is single.
    EXPECT_TRUE(engine.FindTypedWord("air"));
    EXPECT_EQ(captions(), std::vector<std::string>{"air"});
    EXPECT_TRUE(engine.TabBigSingle);
}

TEST_F(TabsTest, AddWordTabDropsFromTheFront) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string added;
        int position;
        std::vector<std::string> after;
        int selected;
    };
    // Captions of 8, 9, 48 and 49 bytes sit on either side of the width limits the cases probe.
    const std::string w8(8, 'x'), w9(9, 'w'), w48(48, 'a'), w49(49, 'b');
    auto many = [](int n, const std::string& s) { return std::vector<std::string>(static_cast<size_t>(n), s); };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"room left", {"abc"}, "de", 1, {"abc", "de"}, 1},
        {"98.5 rounds down to 98: still room", {w48}, w48, 1, {w48, w48}, 1},
        {"99.5 rounds down to 99: full", {w48}, w49, 1, {w49}, 0},
        {"full, new caption no longer: one tab goes", many(10, w8), w8, 1, many(10, w8), 9},
        {"full, new caption outgrows the first four: five go", join({"ab", "cd", "ef", "gh"}, many(7, w9)),
         "longcaption", 1, join(many(6, w9), {"longcaption"}), 6},
        {"outgrows the first two only: three go", join({"ab", "cd", "efghij"}, many(8, w9)), "sevenxx", 2,
         join(many(8, w9), {"sevenxx"}), 7},
        {"one-byte captions never pass 23 tabs", many(23, "a"), "b", 1, join(many(22, "a"), {"b"}), 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.TabInfo.clear();
        for (const auto& s : c.before) engine.TabInfo.push_back({0, 0, s});
        engine.TabDropCount = 1;
        // In every case here the selected index is the tab count minus position, e.g. 2 − 1 = 1 in
        // the first case and 9 − 2 = 7 in the sixth.
        engine.AddWordTab(c.added, c.position);
        EXPECT_EQ(captions(), c.after);
        EXPECT_EQ(view.TabCaptions, c.after);
        EXPECT_EQ(engine.TabBigIndex, c.selected);
    }
}

}  // namespace
