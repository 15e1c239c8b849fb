// Pronunciation code: the token rule, the token table, and ARPAbet -> code.
#include <gtest/gtest.h>

#include "pron/pron.h"

using namespace dbbuilder::pron;

namespace {

// The spelling travels with the phones because spelled cues change the code; "dog" gives [k0()]
// with its spelling but [k0] without.
struct CodeCase {
    const char* word;
    const char* phones;
    const char* code;
};

}  // namespace

// A bracketed group, nested brackets included, is one token and every other character, a space
// too, is its own token; "[k[adv]]a b" gives four tokens.
TEST(CodeTokens, CutByTheTokenRule) {
    struct Case {
        const char* code;
        std::vector<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"[k[n]][ae!]tr[E]bj[u!2][k0]t", {"[k[n]]", "[ae!]", "t", "r", "[E]", "b", "j", "[u!2]", "[k0]", "t"}},
        {"[k0]t", {"[k0]", "t"}},
        {"[k[adv]]a b", {"[k[adv]]", "a", " ", "b"}},
        {"tr[i!]bju[k0]n[k5] tr[E_I]bj[u!][k0]n",
         {"t", "r", "[i!]", "b", "j", "u", "[k0]", "n", "[k5]", " ", "t", "r", "[E_I]", "b", "j", "[u!]", "[k0]", "n"}},
        {"[O_A!_k0]", {"[O_A!_k0]"}},
        {"ab[cd", {"a", "b", "[cd"}},  // an unclosed bracket takes the rest
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tokenizeCode(c.code), c.tokens);
    }
}

// Every token must be in the table, so [I!] and [x] fail, [k14], [E4] and [ae!3] are out of range,
// a stray '!' outside brackets fails, and an empty code is invalid.
TEST(CodeTokens, OnlyTableTokensAreValid) {
    for (const char* good : {"k[A2!]m", "tr[a!][I]b", "[k[n]][ae!]tr[E]bj[u!2][k0]t [k[v]][E]tr[i!]bju[k0]t",
                             "[O_A!2_k0]", "[k7!2]", "[E3!]", "[s_z]", "[h()]", "[k19]", "9 0"}) {
        EXPECT_TRUE(isValidCode(good)) << good;
    }
    for (const char* bad : {"", "[I!]", "[x]", "A", "[A!", "k[A2!]m!", "[k14]", "[E4]", "[k[x]]", "[ae!3]", "K"}) {
        EXPECT_FALSE(isValidCode(bad)) << bad;
    }
}

// Spelled cues decide the vowel: "watch" gets a short [A] after w, and "marry" and "character" get
// [ae] from their a before r, while IY1 R and IH1 R in "ear" give the same code; a final AH0 L or
// AH0 N after t or d becomes a bare l or n.
TEST(CodeFromArpabet, MatchesTheNotationOfCommonWords) {
    const std::vector<CodeCase> cases = {
        {"come", "K AH1 M", "k[A2!]m"},
        {"tribe", "T R AY1 B", "tr[a!][I]b"},
        {"attribution", "AE2 T R IH0 B Y UW1 SH AH0 N", "[ae!2]tr[I]bj[u!][k0][S][E]n"},
        {"car", "K AA1 R", "k[A!][k0]r"},
        {"father", "F AA1 DH ER0", "f[A!][k0][D][E2]"},
        {"hot", "HH AA1 T", "h[A!]t"},
        {"watch", "W AA1 CH", "w[A!][ts]"},  // spelled a after w: short
        {"dog", "D AO1 G", "d[O!][k0()]g"},
        {"water", "W AO1 T ER0", "w[O!][k0]t[E2]"},
        {"door", "D AO1 R", "d[O!][k0]r"},
        {"air", "EH1 R", "[e!][E]r"},
        {"parent", "P EH1 R AH0 N T", "p[e!][E]r[E]nt"},
        {"very", "V EH1 R IY0", "v[e!]ri"},
        {"ear", "IY1 R", "[i!][E]r"},
        {"ear", "IH1 R", "[i!][E]r"},
        {"hurry", "HH ER1 IY0", "h[E!][k0]ri"},
        {"every", "EH1 V ER0 IY0", "[e!]v[E]ri"},
        {"bird", "B ER1 D", "b[E2!][k0]d"},
        {"little", "L IH1 T AH0 L", "l[i!]tl"},
        {"button", "B AH1 T AH0 N", "b[A2!]tn"},
        {"model", "M AA1 D AH0 L", "m[A!]dl"},
        {"animal", "AE1 N AH0 M AH0 L", "[ae!]n[E]m[E]l"},
        {"lemon", "L EH1 M AH0 N", "l[e!]m[E]n"},
        {"nation", "N EY1 SH AH0 N", "n[e!][I][S][E]n"},
        {"famous", "F EY1 M AH0 S", "f[e!][I]m[E]s"},
        {"table", "T EY1 B AH0 L", "t[e!][I]bl"},
        {"cat", "K AE1 T", "k[ae!]t"},
        {"bed", "B EH1 D", "b[e!]d"},
        {"value", "V AE1 L Y UW0", "v[ae!]lju[k0]"},
        {"situation", "S IH2 CH UW0 EY1 SH AH0 N", "s[i!2][ts]u[e!][I][S][E]n"},
        {"go", "G OW1", "g[o!][U]"},
        {"boy", "B OY1", "b[O!][I]"},
        {"out", "AW1 T", "[a!][U]t"},
        {"book", "B UH1 K", "b[U!]k"},
        {"tour", "T UH1 R", "t[U!][E]r"},
        {"thing", "TH IH1 NG", "[T][i!][N]"},
        {"vision", "V IH1 ZH AH0 N", "v[i!][Z][E]n"},
        {"judge", "JH AH1 JH", "[dz][A2!][dz]"},
        {"yes", "Y EH1 S", "j[e!]s"},
        {"marry", "M EH1 R IY0", "m[ae!]ri"},  // the dictionary's merry vowel, spelled a
        {"character", "K EH1 R IH0 K T ER0", "k[ae!]r[I]kt[E2]"},
        {"usually", "Y UW1 ZH AH0 W AH0 L IY0", "j[u!][k0][Z]u[E]li"},  // -ual is [uə]
        {"a", "AH0", "[E]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.phones);
        const std::string code = arpabetToCode(splitPhones(c.phones), c.word);
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(isValidCode(code));
    }
}

// Of two primary stresses the last keeps '!' and the earlier becomes "!2", so "tv" gives t[i!2]
// then v[i!].
TEST(CodeFromArpabet, OneMainStressWhenTheDictionaryGivesTwo) {
    // Numerals and abbreviations carry two primary stresses; the last one leads.
    EXPECT_EQ(arpabetToCode(splitPhones("F AO1 R T IY1 N"), "fourteen"), "f[O!2][k0]rt[i!][k0]n");
    EXPECT_EQ(arpabetToCode(splitPhones("T IY1 V IY1"), "tv"), "t[i!2][k0]v[i!][k0]");
}

// Without a spelling there are no cues, so "father" loses its [k0] after [A!] and "dog" gets a
// plain [k0].
TEST(CodeFromArpabet, WorksWithoutASpelling) {
    // No spelling: no spelled cues, plain defaults, still valid.
    const std::vector<CodeCase> cases = {
        {"", "K AH1 M", "k[A2!]m"},
        {"", "F AA1 DH ER0", "f[A!][D][E2]"},
        {"", "D AO1 G", "d[O!][k0]g"},
        {"", "L IH1 T AH0 L", "l[i!]tl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phones);
        EXPECT_EQ(arpabetToCode(splitPhones(c.phones), c.word), c.code);
    }
}

TEST(CodeFromArpabet, RejectsWhatIsNotArpabet) {
    // An unknown symbol, a vowel without a stress digit, a digit on a consonant, stress 3 and
    // lower case are all rejected, and both converters throw PronError.
    for (const char* phones : {"K AX1 M", "K AH M", "K1 AH1 M", "K AH3 M", "k ah1 m"}) {
        EXPECT_THROW(arpabetToCode(splitPhones(phones), "come"), PronError) << phones;
        EXPECT_THROW(arpabetToKana(splitPhones(phones), "come"), PronError) << phones;
    }
}

TEST(Phones, SplitOnAnyRunOfBlanks) {
    // Spaces and tabs both separate phones, leading and trailing blanks give no empty phones, and
    // an all-blank string gives an empty list.
    EXPECT_EQ(splitPhones("  K AH1\tM  "), (std::vector<std::string>{"K", "AH1", "M"}));
    EXPECT_TRUE(splitPhones(" ").empty());
}
