// The pronunciation code: token rule, token table, database check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/sjis.h"
#include "db_text_builder.h"
#include "presentation/pron_tokens.h"

using namespace morvelia;

namespace {

// Copies each token view into an owning string so the result can be compared directly with the
// expected std::vector<std::string> of a case.
std::vector<std::string> tokens(std::string_view code) {
    std::vector<std::string> out;
    for (std::string_view t : TokenizePronunciation(code)) out.emplace_back(t);
    return out;
}

struct TokenCase {
    const char* name;
    std::string code;
    std::vector<std::string> expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class TokenRule : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenRule, CutsTheCodeIntoTokens) {
    EXPECT_EQ(tokens(GetParam().code), GetParam().expected);
}

// Examples of the token rule: a plain character is one token; a bracket group runs to its matching
// close and keeps nested brackets ("[k[n]]"); a run of closing brackets stays with the group; an
// unclosed bracket takes the rest of the code; a space is its own token; a two-byte character is
// one token, while a byte in the half-width kana range stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenRule,
    ::testing::Values(
        TokenCase{"NounVariant", "[k[n]][ae!]tr[E]bj[u!2][k0]t",
                  {"[k[n]]", "[ae!]", "t", "r", "[E]", "b", "j", "[u!2]", "[k0]", "t"}},
        TokenCase{"AdverbBoxIsOneToken", "[k[adv]]", {"[k[adv]]"}},
        TokenCase{"LengthMarkThenLetter", "[k0]t", {"[k0]", "t"}},
        TokenCase{"SpaceIsAToken", "[k[v]][E]tr[i!]bju[k0]t [k[n]]",
                  {"[k[v]]", "[E]", "t", "r", "[i!]", "b", "j", "u", "[k0]", "t", " ", "[k[n]]"}},
        TokenCase{"CommaSeparatesVariants", "n[k5] tr",
                  {"n", "[k5]", " ", "t", "r"}},
        TokenCase{"OptionalSounds", "[O!][k0()]f[t()][E()]", {"[O!]", "[k0()]", "f", "[t()]", "[E()]"}},
        TokenCase{"StackedWithLength", "d[O_A!2_k0]g", {"d", "[O_A!2_k0]", "g"}},
        TokenCase{"Empty", "", {}},
        TokenCase{"RunOfClosingBracketsStaysTogether", "[k[n]]]x", {"[k[n]]]", "x"}},
        TokenCase{"UnclosedBracketTakesTheRest", "ab[cd", {"a", "b", "[cd"}},
        TokenCase{"DoubleByteCharacterIsOneToken", "t\x83\x41" "b", {"t", "\x83\x41", "b"}},
        TokenCase{"HalfWidthKanaIsOneByte", "\xB1\xB2", {"\xB1", "\xB2"}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

struct LookupCase {
    std::string token;
    const char* codeName;  // nullptr: not in the notation
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << "\"" << c.token << "\""; }

class TokenLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TokenLookup, FindsTheGlyphOfAToken) {
    const PronGlyph* g = FindPronGlyph(GetParam().token);
    // A null codeName means the token must not be found; the message then prints the code name it
    // was wrongly found as.
    if (!GetParam().codeName) {
        EXPECT_EQ(g, nullptr) << "\"" << GetParam().token << "\" found as " << (g ? g->codeName : "");
    } else {
        ASSERT_NE(g, nullptr) << GetParam().token;
        EXPECT_EQ(g->codeName, GetParam().codeName);
    }
}

// The cases show how token parts map to code names: "!" adds "ac", "!2" adds "ac2", a trailing
// "_k0" adds "K", and "()" marks an optional sound ending in "K". A bare "A", a bracketed "[a]", a
// stressed "[I!]" and a lone "!" are not glyphs.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenLookup,
    ::testing::Values(LookupCase{"[k7!]", "k7ac"}, LookupCase{"[k7!2]", "k7ac2"}, LookupCase{"[k7]", "k7"},
                      LookupCase{" ", "space"}, LookupCase{"[k[adv]]", "advBOX"}, LookupCase{"[k[p]]", "pBOX"},
                      LookupCase{"[A!2_k0]", "Aac2_k0K"}, LookupCase{"[O_A_k0]", "O_A_k0K"},
                      LookupCase{"[O_A!]", "kO_Aac"}, LookupCase{"[E_I]", "kE_I"}, LookupCase{"[s_z]", "ks_z"},
                      LookupCase{"[k0()]", "k0K"}, LookupCase{"[h()]", "khK"}, LookupCase{"[dz]", "dz"},
                      LookupCase{"[ae!2]", "kaeac2"}, LookupCase{"[i!]", "iac"}, LookupCase{"1", "1"},
                      LookupCase{"[k19]", "k19"}, LookupCase{"q", "q"},
                      // not part of the notation
                      LookupCase{"[I!]", nullptr}, LookupCase{"[k14]", nullptr}, LookupCase{"A", nullptr},
                      LookupCase{"[a]", nullptr}, LookupCase{"[k[x]]", nullptr}, LookupCase{"[", nullptr},
                      LookupCase{"", nullptr}, LookupCase{"[E_I!]", nullptr}, LookupCase{"!", nullptr}));

// A glyph's index must equal its position in PronGlyphs, because the glyph table addresses entries
// by index; the landmarks pin that order so that inserting a glyph anywhere shows up as a failure.
TEST(GlyphOrder, IndexesAreTheLoadOrder) {
    const auto& glyphs = PronGlyphs();
    for (int i = 0; i < kGlyphCount; ++i) EXPECT_EQ(glyphs[static_cast<size_t>(i)].index, i);
    // Landmarks of the load order.
    EXPECT_EQ(glyphs[0].codeName, "k1");
    EXPECT_EQ(glyphs[9].codeName, "kAac");
    EXPECT_EQ(glyphs[41].codeName, "k10");
    EXPECT_EQ(glyphs[44].codeName, "0");
    EXPECT_EQ(glyphs[97].codeName, "space");
    EXPECT_EQ(glyphs[100].codeName, "kE_I");
    EXPECT_EQ(glyphs[126].codeName, "khK");
}

TEST(GlyphOrder, NamesAndTokensAreUniqueAndWidthsInRange) {
    // Names are compared in lower case because glyph resources are matched without case, so two
    // names that differ only in case would load the same file.
    std::set<std::string> lowerNames, tokensSeen;
    for (const PronGlyph& g : PronGlyphs()) {
        std::string lower(g.codeName);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(lowerNames.insert(lower).second) << "code names clash without case: " << g.codeName;
        EXPECT_TRUE(tokensSeen.insert(std::string(g.token)).second) << "token twice: " << g.token;
        EXPECT_GE(g.width, 1) << g.codeName;
        // Widths must lie in 1..35; the widest glyph in use is the 35-pixel adverb box.
        EXPECT_LE(g.width, 35) << g.codeName;
        EXPECT_EQ(GlyphResourceName(g), "FONT_" + std::string(g.codeName));
    }
}

// A token of the table must come out of the token rule whole, or it could
// never be drawn.
TEST(GlyphOrder, EveryTableTokenSurvivesTheTokenRule) {
    // PronTokenLength measures the token that starts at the front of the string; it must take the
    // whole table token, or the tokenizer would cut it apart and its glyph could never be looked
    // up.
    for (const PronGlyph& g : PronGlyphs()) EXPECT_EQ(PronTokenLength(g.token), g.token.size()) << g.token;
}

TEST(GlyphOrder, CodeNameLookupIgnoresCase) {
    for (const char* name : {"KAEAC", "kaeac", "KaEaC"}) {
        const PronGlyph* g = FindGlyphByCodeName(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->codeName, "kaeac");
    }
    // Lookup takes bare code names only; the resource name with its "FONT_" prefix is not found.
    EXPECT_EQ(FindGlyphByCodeName("FONT_kaeac"), nullptr);
}

struct ValidityCase {
    std::string code;
    bool valid;
    std::string badToken;
};

void PrintTo(const ValidityCase& c, std::ostream* os) { *os << "\"" << c.code << "\""; }

class CodeValidity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(CodeValidity, NamesTheFirstForeignToken) {
    // The sentinel proves the out-parameter is left untouched when the code is valid and is set to
    // the first foreign token otherwise; for "d[O!]q[I!]r[I!2]" that is "[I!]", not the later
    // "[I!2]".
    std::string bad = "(untouched)";
    EXPECT_EQ(IsValidPronunciationCode(GetParam().code, &bad), GetParam().valid) << GetParam().code;
    EXPECT_EQ(bad, GetParam().valid ? "(untouched)" : GetParam().badToken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeValidity,
    ::testing::Values(ValidityCase{"[k[n]][ae!]tr[E]bj[u!2][k0]t [k[v]][E]tr[i!]bju[k0]t", true, ""},
                      ValidityCase{"tr[i!]bju[k0]n[k5] tr[E_I]bj[u!][k0]n", true, ""},
                      ValidityCase{"", true, ""}, ValidityCase{"k[A2!]m", true, ""},
                      ValidityCase{"d[O!]q[I!]r[I!2]", false, "[I!]"},
                      ValidityCase{"kAm", false, "A"},
                      ValidityCase{"tr[k5", false, "[k5"},
                      ValidityCase{"s[i!]t\x83\x41", false, "\x83\x41"}));

// Each token adds its glyph width plus a 2-pixel gap: a space is 10 wide, giving 12; " [k[n]]" is
// 12 + (19 + 2) = 33; "k[A2!]m" is (7 + 2) + (7 + 2) + (10 + 2) = 30.
TEST(PronunciationAdvance, AddsWidthsAndGaps) {
    EXPECT_EQ(PronunciationAdvance(""), 0);
    EXPECT_EQ(PronunciationAdvance(" "), 10 + 2);
    EXPECT_EQ(PronunciationAdvance(" [k[n]]"), 12 + 19 + 2);
    EXPECT_EQ(PronunciationAdvance("k[A2!]m"), (7 + 2) + (7 + 2) + (10 + 2));
}

TEST(DatabaseCheck, ReportsEveryForeignCodeWithItsWord) {
    morvelia::testing::DbTextBuilder b;
    // The second field holds ";ｶﾑ", which is not reported as a foreign code; only codes like the
    // first field's are checked.
    b.word(1, "come", "来る", {{1, "k[A2!]m"}, {2, ";ｶﾑ"}});
    b.word(1, "door", "ドア", {{1, "d[O!][k0]r"}});
    b.word(1, "odd", "奇数", {{1, "[A3!]d"}});
    b.word(1, "acknowledgement", "承認");  // no pronunciation
    // Per the expected results, the third word of group 1 is word 3, and this word of group 2 is
    // word 101; its code contains several tokens but only the foreign "[k[x]]" is reported.
    b.word(2, "tribe", "部族", {{1, "tr[a!][I]b q [k[x]]"}});
    b.minimalTail();
    Database db;
    db.LoadDatabase(b.text());
    const auto bad = FindBadPronunciationCodes(db);
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[0].wordNumber, 3);
    // pronField is 0 for the code the builder received as field 1.
    EXPECT_EQ(bad[0].pronField, 0);
    EXPECT_EQ(bad[0].code, "[A3!]d");
    EXPECT_EQ(bad[0].token, "[A3!]");
    EXPECT_EQ(bad[1].wordNumber, 101);
    EXPECT_EQ(bad[1].token, "[k[x]]");
}

// The vocabulary built into the program draws with table tokens only: a
// foreign token would end the program when its word is shown.
TEST(DatabaseCheck, EmbeddedVocabularyUsesTableTokensOnly) {
    Database db;
    // Without an argument LoadDatabase reads the vocabulary built into the program.
    db.LoadDatabase();
    const auto bad = FindBadPronunciationCodes(db);
    std::string report;
    for (const auto& b : bad) {
        const TMainTable& w = db.MainTable[b.wordNumber];
        // The word is stored as CP932 and converted to UTF-8 so the failure message is readable.
        report += "word " + std::to_string(b.wordNumber) + " " + cp932ToUtf8(w.Word) + ": \"" + b.code +
                  "\" has \"" + b.token + "\"\n";
        // The report is cut off after about 4000 characters so a broad failure stays readable; the
        // full count of bad codes is still printed below.
        if (report.size() > 4000) break;
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " codes with foreign tokens:\n" << report;
}

}  // namespace
