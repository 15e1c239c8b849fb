// The legend's cards against the notation and the vocabulary.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "database/database.h"
#include "legend_entries.h"
#include "presentation/glyph_table.h"
#include "presentation/pron_tokens.h"

using namespace morvelia;
using namespace morvelia::hanrei;

namespace {

struct SymbolCase {
    std::string token;
    std::vector<std::string> symbols;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << "\"" << c.token << "\""; }

class TokenSymbols : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(TokenSymbols, SplitIntoBaseSymbolAndStress) {
    EXPECT_EQ(SymbolsOfToken(GetParam().token), GetParam().symbols);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenSymbols,
    ::testing::Values(SymbolCase{"t", {"t"}}, SymbolCase{"[a!]", {"a", "!"}}, SymbolCase{"[i!2]", {"i", "!2"}},
                      SymbolCase{"[A]", {"[A]"}}, SymbolCase{"[A2!]", {"[A2]", "!"}},
                      SymbolCase{"[A!_k0]", {"[A_k0]", "!"}}, SymbolCase{"[O_A!2_k0]", {"[O_A_k0]", "!2"}},
                      SymbolCase{"[k7!2]", {"[k7]", "!2"}}, SymbolCase{"[k[adv]]", {"[k[adv]]"}},
                      SymbolCase{"[k0()]", {"[k0()]"}}, SymbolCase{"[E2!2]", {"[E2]", "!2"}}));

// A new symbol in the vocabulary needs a card (and a new picture): the
// learner would otherwise meet a sign the legend does not explain.
TEST(Legend, ExplainsEverySymbolOfTheVocabulary) {
    Database db;
    db.LoadDatabase();
    std::string missing;
    for (const std::string& t : UnexplainedTokens(db)) missing += " \"" + t + "\"";
    EXPECT_TRUE(missing.empty()) << "no card explains:" << missing;
}

TEST(Legend, FindsTheTokensOfTheVocabulary) {
    // An own text, so the count does not depend on the vocabulary.
    Database db;
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\r\n"; };
    std::vector<std::string> rec(29);
    rec[0] = "1";
    rec[1] = "k[A2!]m [O!]q";
    rec[7] = "come";
    for (const auto& l : rec) line(l);
    for (const char* l : {"root", "1", "n", "x", "y", "affix", "a-1", "m", "Gk", "a-", "end"}) line(l);
    db.LoadDatabase(text);
    EXPECT_EQ(UnexplainedTokens(db), std::vector<std::string>{"q"});
}

TEST(Legend, CardsAreConsistentWithTheNotation) {
    std::set<std::string> notationSymbols{"!", "!2"};
    for (const PronGlyph& g : PronGlyphs())
        for (const std::string& s : SymbolsOfToken(g.token)) notationSymbols.insert(s);

    for (const LegendEntry& e : LegendEntries()) {
        const std::string name(e.description);
        ASSERT_FALSE(e.symbols.empty()) << name;
        for (std::string_view s : e.symbols) EXPECT_NE(FindPronGlyph(s), nullptr) << name << ": " << s;
        for (std::string_view s : e.explains)
            EXPECT_TRUE(notationSymbols.count(std::string(s))) << name << " explains a symbol outside the notation: " << s;
        EXPECT_TRUE(e.labels.empty() || e.labels.size() == e.symbols.size()) << name;
        if (e.word.empty()) {
            EXPECT_EQ(e.markedToken, -1) << name;
            continue;
        }
        EXPECT_TRUE(IsValidPronunciationCode(e.code)) << name << ": " << e.code;
        EXPECT_EQ(e.word.substr(static_cast<size_t>(e.markedAt), e.marked.size()), e.marked) << name;
        const auto tokens = TokenizePronunciation(e.code);
        ASSERT_GE(e.markedToken, 0) << name;
        ASSERT_LT(e.markedToken, static_cast<int>(tokens.size())) << name;
        // The marked token shows the card's symbol (or, for a stress card,
        // carries that stress).
        const auto marked = SymbolsOfToken(tokens[static_cast<size_t>(e.markedToken)]);
        bool shows = false;
        for (std::string_view s : e.explains)
            shows = shows || std::find(marked.begin(), marked.end(), s) != marked.end();
        EXPECT_TRUE(shows) << name << ": marked token " << tokens[static_cast<size_t>(e.markedToken)];
    }
}

TEST(Legend, NoSymbolHasTwoCards) {
    std::set<std::string_view> seen;
    for (const LegendEntry& e : LegendEntries())
        for (std::string_view s : e.explains) EXPECT_TRUE(seen.insert(s).second) << s;
}

// The legend window is sized to the picture and must fit the smallest screen
// the program runs on (800 x 600, with room for the caption).
TEST(Legend, PictureIsBuiltInAndFitsTheSmallestScreen) {
    const QImage picture(QString::fromLatin1(kLegendResource));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), 800);
    EXPECT_LE(picture.height(), 570);
    EXPECT_GE(picture.width(), 400);
}

}  // namespace
