// Homograph senses and their reviewed rows, thematic groups from WordNet
// anchors, and the coverage of running words.
#include <gtest/gtest.h>

#include "mini_wordnet.h"
#include "relations.h"

namespace dbbuilder {
namespace {

using testing::MiniWordNet;
using Rows = std::vector<std::pair<int, std::vector<std::string>>>;

HomographList portAndWise() {
    // Each row is: headword, sense digit, kind (study or relative), phones (may be empty), then
    // one or more meanings. wise2 comes before wise1 to show the list is sorted by digit, and tear
    // has two study senses.
    return parseHomographs(Rows{{1, {"port", "1", "study", "", "港", "港町"}},
                                {2, {"port", "2", "relative", "", "左舷"}},
                                {3, {"wise", "2", "relative", "", "方法"}},
                                {4, {"wise", "1", "study", "", "賢い"}},
                                {5, {"tear", "1", "study", "T IH1 R", "涙"}},
                                {6, {"tear", "2", "study", "T EH1 R", "引き裂く", "破る"}}},
                           "homographs.tsv");
}

// Builds a reviewed row holding exactly the four given meaning slots.
MeaningRow row(const std::string& head, std::array<std::string, 4> m) {
    MeaningRow r;
    r.headword = head;
    r.meaning = m;
    r.status = "reviewed";
    return r;
}

TEST(HomographList, SensesByDigitAndTheStudySlot) {
    HomographList h = portAndWise();
    ASSERT_EQ(h.byWord.at("wise").size(), 2u);
    EXPECT_EQ(h.byWord.at("wise")[0].headword(), "wise1");  // sorted by digit, whatever the file order
    // The study slot is the first sense marked study; a word with no homographs gives nullptr.
    EXPECT_EQ(h.studySlot("port")->headword(), "port1");
    EXPECT_EQ(h.studySlot("tear")->headword(), "tear1");  // the first of two study senses
    EXPECT_EQ(h.studySlot("bank"), nullptr);
    EXPECT_EQ(h.find("port2")->meaning[0], "左舷");
    // find needs the digit: a missing digit, or one with no sense, gives nullptr.
    EXPECT_EQ(h.find("port3"), nullptr);
    EXPECT_EQ(h.find("port"), nullptr);
    // The phones string "T EH1 R" is split at spaces.
    EXPECT_EQ(h.find("tear2")->phones, (std::vector<std::string>{"T", "EH1", "R"}));
    // Counts the senses of all three words together, 2 + 2 + 2.
    EXPECT_EQ(h.senseCount(), 6u);
}

TEST(HomographList, MalformedListsStopTheBuild) {
    const Rows bad[] = {
        {{1, {"port", "1", "study", "", "港"}}},                                              // one sense only
        {{1, {"port", "1", "study", "", "港"}}, {2, {"port", "1", "relative", "", "左舷"}}},  // digit twice
        {{1, {"port", "0", "study", "", "港"}}, {2, {"port", "2", "relative", "", "左舷"}}},  // digit 0
        {{1, {"port", "1", "main", "", "港"}}, {2, {"port", "2", "relative", "", "左舷"}}},   // unknown kind
        {{1, {"port", "1", "study", "", ""}}, {2, {"port", "2", "relative", "", "左舷"}}},    // no meaning
        {{1, {"port", "1", "study", "", "港", "", "港町"}}, {2, {"port", "2", "relative", "", "左舷"}}},  // gap
        {{1, {"Port", "1", "study", "", "港"}}, {2, {"Port", "2", "relative", "", "左舷"}}},  // not plain lower case
    };
    // The failure message carries the number of the list's first row, so the failing case can be
    // told apart.
    for (const auto& rows : bad) EXPECT_THROW(parseHomographs(rows, "homographs.tsv"), std::runtime_error) << rows[0].first;
}

TEST(StripHomographDigit, OnlyATrailingDigitOneToNine) {
    // Only a trailing digit from 1 to 9 is stripped, and never from a lone digit, as "7" shows.
    EXPECT_EQ(stripHomographDigit("port1"), "port");
    EXPECT_EQ(stripHomographDigit("port"), "port");
    EXPECT_EQ(stripHomographDigit("port0"), "port0");
    EXPECT_EQ(stripHomographDigit("7"), "7");
}

TEST(ReviewedRows, PlainRowAppliesToTheStudySenseOnly) {
    HomographList h = portAndWise();
    std::map<std::string, MeaningRow> reviewed{{"port", row("port", {"港", "港町", "左舷", ""})}};
    // The row stored under "port" is used for port1 because port1 is the study sense.
    const MeaningRow* r = reviewedRowFor("port1", reviewed, h);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->headword, "port");
    // port2 is a relative sense, so the plain row does not reach it.
    EXPECT_EQ(reviewedRowFor("port2", reviewed, h), nullptr);
    reviewed.emplace("port1", row("port1", {"港", "", "", ""}));
    EXPECT_EQ(reviewedRowFor("port1", reviewed, h)->headword, "port1");  // its own row wins
}

TEST(ReviewedRows, CapitalisedHeadwordTakesALowerCaseRowNoOtherWordOwns) {
    HomographList h;
    std::map<std::string, MeaningRow> reviewed{{"japan", row("japan", {"日本", "", "", ""})},
                                               {"march", row("march", {"行進", "", "", ""})}};
    auto isHeadword = [](const std::string& w) { return w == "march"; };
    // "japan" is not a headword, so Japan may borrow its row. "march" is a headword, so March may
    // not.
    ASSERT_NE(reviewedRowFor("Japan", reviewed, h, isHeadword), nullptr);
    EXPECT_EQ(reviewedRowFor("March", reviewed, h, isHeadword), nullptr);
    EXPECT_EQ(reviewedRowFor("Japan", reviewed, h), nullptr);  // no fallback without knowing the headwords
}

struct SenseCase {
    const char* headword;
    // An empty first slot means no reviewed row is added.
    std::array<std::string, 4> reviewedPlain;  // the reviewed row for the plain word; empty = none
    std::array<std::string, 4> expected;
    bool fromReview;
};

class HomographMeanings : public ::testing::TestWithParam<SenseCase> {};

TEST_P(HomographMeanings, ReviewedRowLessTheOtherSenses) {
    const auto& c = GetParam();
    HomographList h = portAndWise();
    std::string plain = stripHomographDigit(c.headword);
    std::map<std::string, MeaningRow> reviewed;
    if (!c.reviewedPlain[0].empty()) reviewed.emplace(plain, row(plain, c.reviewedPlain));
    // Starts from the opposite of the expected flag, so the check below proves the call writes it.
    bool fromReview = !c.fromReview;
    EXPECT_EQ(homographMeanings(*h.find(c.headword), h, reviewed, &fromReview), c.expected);
    EXPECT_EQ(fromReview, c.fromReview);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HomographMeanings,
    ::testing::Values(SenseCase{"port1", {"港", "港町", "左舷", ""}, {"港", "港町", "", ""}, true},
                      SenseCase{"port1", {"左舷", "港", "", ""}, {"港", "", "", ""}, true},
                      SenseCase{"port1", {"左舷", "", "", ""}, {"港", "港町", "", ""}, false},  // nothing of the row is left
                      SenseCase{"port1", {"", "", "", ""}, {"港", "港町", "", ""}, false},
                      SenseCase{"port2", {"港", "港町", "左舷", ""}, {"左舷", "", "", ""}, false},
                      SenseCase{"tear1", {"涙", "引き裂く", "破る", "裂け目"}, {"涙", "裂け目", "", ""}, true}));

// A small noun hierarchy: animal > bird > chicken (sense 1), food > chicken
// (sense 2); insect > queen (sense 2, rare); fly is mostly a verb.
class GroupAnchoring : public ::testing::Test {
protected:
    // hypernym(child, parent) links a synset up the tree; a third argument of true makes it an
    // instance link. counts gives per-sense use counts in the order the senses were created.
    void SetUp() override {
        animal = w.synset(Pos::Noun, {"animal"});
        auto vertebrate = w.synset(Pos::Noun, {"vertebrate"});
        bird = w.synset(Pos::Noun, {"bird"});
        w.hypernym(vertebrate, animal);
        w.hypernym(bird, vertebrate);
        food = w.synset(Pos::Noun, {"food"});
        auto chicken1 = w.synset(Pos::Noun, {"chicken"});
        auto chicken2 = w.synset(Pos::Noun, {"chicken"});
        w.hypernym(chicken1, bird);
        w.hypernym(chicken2, food);
        insect = w.synset(Pos::Noun, {"insect"});
        w.hypernym(insect, animal);
        auto person = w.synset(Pos::Noun, {"person"});
        auto queen1 = w.synset(Pos::Noun, {"queen"});
        auto queen2 = w.synset(Pos::Noun, {"queen"});
        w.hypernym(queen1, person);
        w.hypernym(queen2, insect);
        auto fly1 = w.synset(Pos::Noun, {"fly"});
        w.hypernym(fly1, insect);
        w.synset(Pos::Verb, {"fly"});
        auto giraffe = w.synset(Pos::Noun, {"giraffe"});
        w.hypernym(giraffe, vertebrate);
        auto France = w.synset(Pos::Noun, {"France"});
        country = w.synset(Pos::Noun, {"country"});
        w.hypernym(France, country, true);
        // chicken: 10 and 30 of 40 uses, 25 % and 75 %, so both senses reach the quarter mark.
        // queen's insect sense is 10 of 100. fly's noun sense is 5 of the 100 uses over both parts
        // of speech.
        w.counts("chicken", Pos::Noun, {10, 30});
        w.counts("queen", Pos::Noun, {90, 10});
        w.counts("fly", Pos::Noun, {5});
        w.counts("fly", Pos::Verb, {95});
        anchors = {{"動物", animal}, {"鳥", bird}, {"昆虫", insect}, {"食べ物", food}, {"国", country}};
    }
    MiniWordNet w;
    // Synset offsets returned by synset(), set in SetUp.
    uint32_t animal = 0, bird = 0, food = 0, insect = 0, country = 0;
    std::vector<GroupAnchor> anchors;
};

TEST_F(GroupAnchoring, SensesThatHoldAQuarterOfTheUses) {
    EXPECT_EQ(anchoredGroups(w.wn, "chicken", anchors), (std::vector<std::string>{"鳥", "食べ物"}));
    EXPECT_EQ(anchoredGroups(w.wn, "queen", anchors), std::vector<std::string>{});  // the bee is 10 %
    EXPECT_EQ(anchoredGroups(w.wn, "fly", anchors), std::vector<std::string>{});    // the insect is 5 % of all uses
    EXPECT_EQ(anchoredGroups(w.wn, "giraffe", anchors), std::vector<std::string>{"動物"});  // no counts: first sense
    // The query is lower case, yet it reaches the synset spelled "France".
    EXPECT_EQ(anchoredGroups(w.wn, "france", anchors), std::vector<std::string>{"国"});    // through an instance link
    EXPECT_EQ(anchoredGroups(w.wn, "nothing", anchors), std::vector<std::string>{});
}

TEST_F(GroupAnchoring, TheClimbStopsAtTheFirstAnchor) {
    auto groups = anchoredGroups(w.wn, "chicken", anchors);
    // The climb from chicken stops at bird (鳥), so animal above it is never added.
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "動物"), 0);
    // With the bar lowered to 5 %, the 10 % bee sense counts, and its climb stops at insect.
    EXPECT_EQ(anchoredGroups(w.wn, "queen", anchors, 0.05), std::vector<std::string>{"昆虫"});
}

TEST(GroupRulesFile, AnchorsMembersAndExclusions) {
    // A group row is: name, anchor, members separated by spaces. An empty anchor with members
    // gives a closed group. An exclusion row is: group name, then the words it excludes.
    GroupRules r = parseGroupRules(Rows{{1, {"12ヶ月", "", "January February"}}, {2, {"動物", "animal.n.1"}}},
                                   Rows{{1, {"動物", "female male"}}});
    ASSERT_EQ(r.groups.size(), 2u);
    EXPECT_TRUE(r.groups[0].closed());
    EXPECT_EQ(r.groups[0].members, (std::vector<std::string>{"January", "February"}));
    EXPECT_FALSE(r.groups[1].closed());
    EXPECT_TRUE(r.excludes("動物", "male"));
    EXPECT_FALSE(r.excludes("12ヶ月", "male"));
    // The three rows that must throw: a group with neither anchor nor members, the same group
    // twice, and an exclusion for a group that was never defined.
    EXPECT_THROW(parseGroupRules(Rows{{1, {"色"}}}, {}), std::runtime_error);                          // nothing in it
    EXPECT_THROW(parseGroupRules(Rows{{1, {"色", "", "red"}}, {2, {"色", "", "blue"}}}, {}), std::runtime_error);  // twice
    EXPECT_THROW(parseGroupRules(Rows{{1, {"色", "", "red"}}}, Rows{{1, {"数", "one"}}}), std::runtime_error);  // unknown group
}

TEST(GroupAnchors, ResolveToNounSensesOrStop) {
    MiniWordNet w;
    w.synset(Pos::Noun, {"plant"});  // works
    auto flora = w.synset(Pos::Noun, {"plant"});
    // "plant.n.2" is lemma, part of speech and 1-based sense number, so it resolves to the second
    // noun synset, flora.
    auto resolved = resolveAnchors(w.wn, {GroupDef{"植物", {"plant.n.2"}, {}}});
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].offset, flora);
    // Each of these must throw: a sense past the last, a verb, a bare lemma, an unknown word, and
    // sense 0.
    for (const char* bad : {"plant.n.3", "plant.v.1", "plant", "shrub.n.1", "plant.n.0"})
        EXPECT_THROW(resolveAnchors(w.wn, {GroupDef{"植物", {bad}, {}}}), std::runtime_error) << bad;
}

TEST(Coverage, FormsOfStudyWordsCountWhole) {
    // The total is 50 + 20 + 10 + 15 + 5 = 100. is, went and saw reach a study lemma: 50 + 20 + 10
    // = 80. "saw" counts because one of its lemmas is see.
    std::vector<FormCount> forms = {{"is", 50}, {"went", 20}, {"saw", 10}, {"Mr", 15}, {"flew", 5}};
    std::set<std::string> study = {"be", "go", "see"};
    auto lemmas = [](const std::string& f) -> std::vector<std::string> {
        if (f == "is") return {"be"};
        if (f == "went") return {"go"};
        if (f == "saw") return {"saw", "see"};  // the tool or the past of see
        if (f == "flew") return {"fly"};
        return {f};
    };
    // The predicate tests "mr" while the form is "Mr", yet 15 is expected below, so the form is
    // passed in lower case.
    auto name = [](const std::string& f) { return f == "mr"; };
    Coverage c = measureCoverage(forms, study, lemmas, name);
    EXPECT_DOUBLE_EQ(c.total, 100);
    EXPECT_DOUBLE_EQ(c.covered, 80);
    EXPECT_DOUBLE_EQ(c.namesAndAbbreviations, 15);
    ASSERT_EQ(c.uncovered.size(), 2u);
    // Mr (15) is listed before flew (5), and it stays among the uncovered forms although it is
    // also counted as a name.
    EXPECT_EQ(c.uncovered[0].second, "Mr");  // most frequent first
    EXPECT_EQ(c.uncovered[1].second, "flew");
}

TEST(SeeAlsoFile, PairsOfTwoDifferentWords) {
    // A see-also row must hold two words, and they must differ.
    EXPECT_EQ(parseSeeAlso(Rows{{1, {"convenient", "convene"}}}).size(), 1u);
    EXPECT_THROW(parseSeeAlso(Rows{{1, {"convene", "convene"}}}), std::runtime_error);
    EXPECT_THROW(parseSeeAlso(Rows{{1, {"convene"}}}), std::runtime_error);
}

}  // namespace
}  // namespace dbbuilder
