// Bases of derived words and compounds: the stem check, WordNet derivation
// links, the spelling rules, the compound rule and the curated lists.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "mini_wordnet.h"
#include "relations.h"

namespace dbbuilder {
namespace {

using testing::MiniWordNet;

struct StemCase {
    const char* word;
    const char* base;
    bool continues;
};

class ContinuesStem : public ::testing::TestWithParam<StemCase> {};

// The streamed text is printed only when the check fails and names the pair as word <- base.
TEST_P(ContinuesStem, KeepsTheBaseSpelling) {
    const auto& c = GetParam();
    EXPECT_EQ(continuesStem(c.word, c.base), c.continues) << c.word << " <- " << c.base;
}

// The true rows keep the base's spelling up to a changed ending (attribute -> attribution, decide
// -> decision, happy -> happiness). The false rows include identical words and longer bases, and
// "ax" with "a", where the base is shorter but still not accepted.
INSTANTIATE_TEST_SUITE_P(Table, ContinuesStem,
                         ::testing::Values(StemCase{"attribution", "attribute", true}, StemCase{"decision", "decide", true},
                                           StemCase{"happiness", "happy", true}, StemCase{"arrival", "arrive", true},
                                           StemCase{"government", "govern", true},
                                           // a base that shares too little, or is not shorter
                                           StemCase{"death", "die", false}, StemCase{"choice", "choose", false},
                                           StemCase{"strength", "strong", false}, StemCase{"go", "going", false},
                                           StemCase{"govern", "govern", false}, StemCase{"ax", "a", false}));

// attribution (noun) is linked to the verb attribute and to the adjective
// attributive; government to govern; death to die.
class DerivationLinks : public ::testing::Test {
protected:
    // Each link takes a source part of speech, synset and 1-based word number, the WordNet pointer
    // symbol ("+" is a derivational link), then the target part of speech, synset and word number.
    void SetUp() override {
        auto attribution = w.synset(Pos::Noun, {"attribution", "ascription"});
        auto attribute = w.synset(Pos::Verb, {"impute", "attribute"});
        auto attributive = w.synset(Pos::Adj, {"attributive"});
        // The target number 2 picks "attribute", the second word of {"impute", "attribute"}, not
        // "impute".
        w.link(Pos::Noun, attribution, 1, "+", Pos::Verb, attribute, 2);
        w.link(Pos::Noun, attribution, 1, "+", Pos::Adj, attributive, 1);
        // A link from the synset's other word does not belong to attribution.
        auto ascribe = w.synset(Pos::Verb, {"ascribe"});
        w.link(Pos::Noun, attribution, 2, "+", Pos::Verb, ascribe, 1);
        auto death = w.synset(Pos::Noun, {"death"});
        auto die = w.synset(Pos::Verb, {"die"});
        w.link(Pos::Noun, death, 1, "+", Pos::Verb, die, 1);
        auto nationality = w.synset(Pos::Noun, {"nationality"});
        auto national = w.synset(Pos::Adj, {"national"});
        auto nation = w.synset(Pos::Noun, {"nation"});
        // nationality gets two links, national and nation. The tests expect national first, and
        // nation only when national is filtered out.
        w.link(Pos::Noun, nationality, 1, "+", Pos::Adj, national, 1);
        w.link(Pos::Noun, nationality, 1, "+", Pos::Noun, nation, 1);
    }
    // Holds the small WordNet; its wn member is what the functions under test read.
    MiniWordNet w;
    // Accepts every candidate, so only the links and the stem check decide the base.
    BaseUsable any = [](const std::string&) { return true; };
};

TEST_F(DerivationLinks, FollowOnlyTheWordsOwnLinks) {
    // The expected order, attribute then attributive, is the order the two links were added in
    // SetUp.
    EXPECT_EQ(derivationLinks(w.wn, "attribution"), (std::vector<std::string>{"attribute", "attributive"}));
}

TEST_F(DerivationLinks, BaseIsTheLinkTheWordContinues) {
    EXPECT_EQ(derivationBase(w.wn, "attribution", any), "attribute");  // attributive is longer than the word's stem
    EXPECT_EQ(derivationBase(w.wn, "death", any), "");                 // die shares too little
    EXPECT_EQ(derivationBase(w.wn, "nationality", any), "national");   // the closest of two links
}

TEST_F(DerivationLinks, UnusableBaseIsSkipped) {
    // The filter rejects only "national", so the other link, "nation", is returned. With a filter
    // that rejects everything, the result is the empty string.
    BaseUsable notNational = [](const std::string& b) { return b != "national"; };
    EXPECT_EQ(derivationBase(w.wn, "nationality", notNational), "nation");
    BaseUsable none = [](const std::string&) { return false; };
    EXPECT_EQ(derivationBase(w.wn, "attribution", none), "");
}

struct RuleCase {
    const char* word;
    const char* base;  // "" = no rule applies
};

class StringRules : public ::testing::TestWithParam<RuleCase> {
protected:
    // The function-local static is built once, on the first call, and the same MiniWordNet is
    // shared by every row of the table.
    static MiniWordNet& words() {
        static MiniWordNet w = [] {
            MiniWordNet m;
            auto adj = [&](const char* a) { return m.synset(Pos::Adj, {a}); };
            auto quick = adj("quick");
            auto quickly = m.synset(Pos::Adv, {"quickly"});
            // "\\" is the WordNet pointer from an adverb to the adjective it derives from. quickly
            // and happily get it; "only" gets none, so it has no base even though an adjective
            // "on" exists.
            m.link(Pos::Adv, quickly, 1, "\\", Pos::Adj, quick, 1);
            auto happy = adj("happy");
            auto happily = m.synset(Pos::Adv, {"happily"});
            m.link(Pos::Adv, happily, 1, "\\", Pos::Adj, happy, 1);
            m.synset(Pos::Adv, {"only"});  // no adjective link
            // These bare synsets give the prefix and suffix rules something to find: un-happy,
            // im-possible, in-tense, kind-ness, care-ful, beauty/beautiful, dis-agree, en-danger.
            // union/ion, witness/wit and enter are expected to give no base.
            adj("on");
            adj("unhappy");
            adj("possible");
            adj("impossible");
            adj("tense");
            adj("intense");
            m.synset(Pos::Noun, {"union"});
            m.synset(Pos::Noun, {"ion"});
            m.synset(Pos::Noun, {"kindness"});
            adj("kind");
            m.synset(Pos::Noun, {"witness"});
            m.synset(Pos::Noun, {"wit"});
            adj("careful");
            m.synset(Pos::Noun, {"care"});
            adj("beautiful");
            m.synset(Pos::Noun, {"beauty"});
            m.synset(Pos::Verb, {"agree"});
            m.synset(Pos::Verb, {"disagree"});
            m.synset(Pos::Verb, {"endanger"});
            m.synset(Pos::Noun, {"danger"});
            m.synset(Pos::Verb, {"enter"});
            auto involve = m.synset(Pos::Verb, {"involve"});
            auto involved = adj("involved");
            // "<" is the WordNet pointer from an adjective to the verb it is a participle of.
            // "involved" has it; "red" also ends in -ed but has no link, and is expected to give
            // "".
            m.link(Pos::Adj, involved, 1, "<", Pos::Verb, involve, 1);
            adj("red");  // ends in -ed, links to nothing
            return m;
        }();
        return w;
    }
};

TEST_P(StringRules, FindTheBase) {
    const auto& c = GetParam();
    // Every candidate is usable, so each row tests the spelling and link rules alone.
    BaseUsable any = [](const std::string&) { return true; };
    EXPECT_EQ(stringRuleBase(words().wn, c.word, any), c.base) << c.word;
}

INSTANTIATE_TEST_SUITE_P(Table, StringRules,
                         ::testing::Values(RuleCase{"quickly", "quick"}, RuleCase{"happily", "happy"},
                                           RuleCase{"only", ""},  // an adverb WordNet does not derive from "on"
                                           RuleCase{"unhappy", "happy"}, RuleCase{"union", ""},
                                           RuleCase{"impossible", "possible"},
                                           RuleCase{"intense", "tense"},  // the rule cannot tell: base-exclude.tsv does
                                           RuleCase{"kindness", "kind"}, RuleCase{"witness", ""},
                                           RuleCase{"careful", "care"}, RuleCase{"beautiful", "beauty"},
                                           RuleCase{"disagree", "agree"}, RuleCase{"endanger", "danger"},
                                           RuleCase{"enter", ""}, RuleCase{"involved", "involve"},
                                           RuleCase{"red", ""}));

// A pronouncing dictionary of a few words (ARPAbet, stress digits kept).
PhonesOf dictionary(std::map<std::string, std::vector<std::string>> entries) {
    // Captures the entries by value, so the returned PhonesOf can outlive the map argument. A word
    // not in the map yields an empty list of variants.
    return [entries](const std::string& w) {
        std::vector<std::vector<std::string>> out;
        auto it = entries.find(w);
        if (it != entries.end())
            for (const auto& v : it->second) {
                std::vector<std::string> phones;
                // Splits one variant at single spaces. i is the start of a phone and j the next
                // space or the end; i = j + 1 steps past the space. For example, "EH1 R" becomes
                // {"EH1", "R"}.
                size_t i = 0;
                while (i < v.size()) {
                    size_t j = v.find(' ', i);
                    if (j == std::string::npos) j = v.size();
                    phones.push_back(v.substr(i, j - i));
                    i = j + 1;
                }
                out.push_back(phones);
            }
        return out;
    };
}

struct CompoundCase {
    const char* word;
    // An empty first part marks a word that must not be split.
    const char* first;  // "" = not a compound
    const char* second;
};

class CompoundRule : public ::testing::TestWithParam<CompoundCase> {};

TEST_P(CompoundRule, SplitsWhenThePartsSoundLikeTheWord) {
    const auto& c = GetParam();
    PhonesOf phones = dictionary({
        {"air", {"EH1 R"}},
        {"port", {"P AO1 R T"}},
        {"airport", {"EH1 R P AO2 R T"}},  // secondary stress on the second part
        {"police", {"P AH0 L IY1 S"}},
        {"man", {"M AE1 N"}},
        {"policeman", {"P AH0 L IY1 S M AH0 N"}},  // the weak -man
        {"no", {"N OW1"}},
        {"body", {"B AA1 D IY0"}},
        {"nobody", {"N OW1 B AA2 D IY0"}},
        {"re", {"R IY1"}},
        {"report", {"R IY1 P AO2 R T"}},  // sounds joined, but re is a prefix
        {"act", {"AE1 K T"}},
        {"or", {"AO1 R"}},
        {"actor", {"AE1 K T AO0 R"}},  // sounds joined, but -or is a suffix
        {"in", {"IH1 N"}},
        {"to", {"T UW1"}},
        {"into", {"IH1 N T UW0"}},  // written by hand
        {"sun", {"S AH1 N"}},
        {"set", {"S EH1 T"}},
        {"sunset", {"S AH1 N S EH2 T"}},
        {"su", {"S UW1"}},
        {"nset", {"N S EH1 T"}},
        {"kid", {"K IH1 D"}},
        {"nap", {"N AE1 P"}},
        {"kidnap", {"K IH1 D N AE2 P"}},
        {"tear", {"T EH1 R", "T IH1 R"}},
        {"drop", {"D R AA1 P"}},
        {"teardrop", {"T IH1 R D R AA2 P"}},  // the second dictionary variant of tear
    });
    // "nap" is left out on purpose, so kidnap stays whole even though its sounds join.
    std::set<std::string> known = {"air", "port", "police", "man", "no", "body", "re", "act", "or", "in", "to",
                                   "sun", "set", "su", "nset", "kid", "tear", "drop"};  // nap is not usable
    // Captures known by reference, so it can only be used while this test body runs.
    BaseUsable usable = [&](const std::string& w) { return known.count(w) != 0; };
    auto parts = compoundParts(c.word, usable, phones);
    // The failure message dereferences parts. The message is built only when EXPECT_FALSE fails,
    // and then parts holds a value.
    if (std::string(c.first).empty()) {
        EXPECT_FALSE(parts) << c.word << " = " << (*parts)[0] << " + " << (*parts)[1];
    } else {
        // ASSERT ends the test before the dereferences below if no split was found.
        ASSERT_TRUE(parts) << c.word;
        EXPECT_EQ((*parts)[0], c.first);
        EXPECT_EQ((*parts)[1], c.second);
    }
}

// airport, nobody, sunset and teardrop split. teardrop matches only through tear's second variant,
// and sunset splits as sun+set, not su+nset. policeman, report, actor, into and kidnap stay whole,
// each for the reason given at its dictionary entry.
INSTANTIATE_TEST_SUITE_P(Table, CompoundRule,
                         ::testing::Values(CompoundCase{"airport", "air", "port"}, CompoundCase{"policeman", "", ""},
                                           CompoundCase{"nobody", "no", "body"}, CompoundCase{"report", "", ""},
                                           CompoundCase{"actor", "", ""}, CompoundCase{"into", "", ""},
                                           CompoundCase{"sunset", "sun", "set"}, CompoundCase{"kidnap", "", ""},
                                           CompoundCase{"teardrop", "tear", "drop"}));

// Two-letter parts pass only if they are listed (up, on) and fail otherwise (el, pi). The second
// argument changes the answer for "con" and "ship".
TEST(CompoundPart, TwoLetterWordsOnlyFromTheShortList) {
    EXPECT_TRUE(isCompoundPart("up", true));
    EXPECT_TRUE(isCompoundPart("on", false));
    EXPECT_FALSE(isCompoundPart("el", true));   // el-bow
    EXPECT_FALSE(isCompoundPart("pi", true));   // pi-per
    EXPECT_FALSE(isCompoundPart("con", true));  // con-tact
    EXPECT_TRUE(isCompoundPart("con", false));  // only the first part is read as a prefix
    EXPECT_FALSE(isCompoundPart("ship", false));
    EXPECT_TRUE(isCompoundPart("ship", true));  // shipyard
}

// Only the stress digits may differ: something's IH0 against thing's IH1 is accepted. gentleman's
// AH0 against man's AE1 differs in the vowel itself and is rejected.
TEST(SoundsJoined, IgnoresStressButNotVowels) {
    PhonesOf phones = dictionary({{"some", {"S AH1 M"}},
                                  {"thing", {"TH IH1 NG"}},
                                  {"something", {"S AH1 M TH IH0 NG"}},
                                  {"gentle", {"JH EH1 N T AH0 L"}},
                                  {"gentleman", {"JH EH1 N T AH0 L M AH0 N"}},
                                  {"man", {"M AE1 N"}}});
    EXPECT_TRUE(soundsJoined(phones, "something", "some", "thing"));
    EXPECT_FALSE(soundsJoined(phones, "gentleman", "gentle", "man"));
    EXPECT_FALSE(soundsJoined(phones, "unknown", "un", "known"));  // a word the dictionary lacks
}

using Rows = std::vector<std::pair<int, std::vector<std::string>>>;

TEST(BaseRulesFile, ExclusionsForbidTheirBasesOrEveryBase) {
    // The first rows are curated splits: word, first part, second part. The second rows are
    // exclusions: a word, then its bases separated by spaces, or "*" to exclude every base.
    BaseRules r = parseBaseRules(Rows{{1, {"gentleman", "gentle", "man"}}},
                                 Rows{{1, {"honey", "hone"}}, {2, {"flower", "flow flower"}}, {3, {"campus", "*"}}});
    EXPECT_TRUE(r.forbids("honey", "hone"));
    // An exclusion names only its listed bases; other candidates such as honeycomb stay allowed.
    EXPECT_FALSE(r.forbids("honey", "honeycomb"));
    EXPECT_TRUE(r.forbids("flower", "flow"));
    // "*" forbids camp although camp is not named in the row.
    EXPECT_TRUE(r.forbids("campus", "camp"));
    // A curated split is not an exclusion, and its two parts are kept in r.curated.
    EXPECT_FALSE(r.forbids("gentleman", "gentle"));
    EXPECT_EQ(r.curated.at("gentleman"), (std::array<std::string, 2>{"gentle", "man"}));
}

TEST(BaseRulesFile, RejectsContradictionsAndMalformedRows) {
    // The rows, in order: a curated split whose part "man" is also excluded for the same word; a
    // curated row with no parts; the same curated word twice; an exclusion row with no base field.
    // Each must throw.
    EXPECT_THROW(parseBaseRules(Rows{{1, {"policeman", "police", "man"}}}, Rows{{1, {"policeman", "man"}}}), std::runtime_error);
    EXPECT_THROW(parseBaseRules(Rows{{1, {"lonely"}}}, {}), std::runtime_error);
    EXPECT_THROW(parseBaseRules(Rows{{1, {"a", "b"}}, {2, {"a", "c"}}}, {}), std::runtime_error);
    EXPECT_THROW(parseBaseRules({}, Rows{{1, {"honey"}}}), std::runtime_error);
}

}  // namespace
}  // namespace dbbuilder
