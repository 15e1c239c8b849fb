// The dictionary reader, the curated lists and the choice of variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "pron/pron.h"

using namespace dbbuilder::pron;

namespace {

// A few entries laid out as the npm package ships them.
const char* const kPackageText = R"js(/** @type {{ [word: string]: string }} */
export const dictionary = {
  "come": "K AH1 M",
  "fine(2)": "F IH1 N AH0 # org, irish",
  "fine": "F AY1 N",
  "port": "P AO1 R T",
  "present(3)": "P ER0 Z EH1 N T",
  "present": "P R EH1 Z AH0 N T",
  "present(2)": "P R IY0 Z EH1 N T",
  "record": "R AH0 K AO1 R D",
  "record(2)": "R EH1 K ER0 D",
  "because": "B IH0 K AH0 Z",
  "because(2)": "B IH0 K AO1 Z",
  "detail": "D IH0 T EY1 L",
  "detail(2)": "D IY1 T EY0 L",
  "true": "T R UW1",
  "o'clock": "AH0 K L AA1 K",
  "say\"s": "S EH1 Z",
  "aalborg": "AO1 L B AO0 R G # place, danish",
  "broken": "B R OW1 K AX0 N"
}
)js";

// Each call parses the package text afresh, so a test that adds overrides or stress pairs to its
// own copy leaves the other tests untouched.
Cmu sample() { return parseCmu(kPackageText); }

}  // namespace

// The sample has 18 quoted keys but only 12 distinct words, so the expected count of 18 shows that
// entries counts every line read, including numbered variants and the non-ARPAbet "broken", while
// variants of one word share a single key with the "(n)" suffix stripped.
TEST(CmuReader, ReadsThePackageLayout) {
    const Cmu cmu = sample();
    EXPECT_EQ(cmu.entries, 18u);
    ASSERT_EQ(cmu.words.count("present"), 1u);
    // Variants come in the order of their numbers, whatever the file order.
    const auto& present = cmu.words.at("present");
    // The file lists present(3), present, present(2) in that order, yet index 0 must be the
    // unnumbered form and index 2 the "(3)" form, so variants are stored by suffix number.
    ASSERT_EQ(present.size(), 3u);
    EXPECT_EQ(present[0].phones, splitPhones("P R EH1 Z AH0 N T"));
    EXPECT_EQ(present[2].phones, splitPhones("P ER0 Z EH1 N T"));
    const auto& fine = cmu.words.at("fine");
    ASSERT_EQ(fine.size(), 2u);
    // The "# org, irish" tail is stored without its "# " as the variant's comment, and the phones
    // stop before it.
    EXPECT_EQ(fine[1].comment, "org, irish");
    EXPECT_EQ(fine[1].phones, splitPhones("F IH1 N AH0"));  // comment cut off
    // In the source the key is written with a backslash before the quote, and the lookup uses the
    // unescaped key.
    EXPECT_EQ(cmu.words.count("say\"s"), 1u);                 // JSON escape read
    EXPECT_EQ(cmu.words.count("o'clock"), 1u);
}

TEST(CmuReader, ReadsTheClassicTextLayout) {
    // Lines starting with ";;;" are skipped, upper-case headwords are stored lower-case, and
    // FINE(2), listed before FINE, still ends up as variant 1.
    const Cmu cmu = parseCmu(";;; header comment\nCOME  K AH1 M\nFINE(2)  F IH1 N AH0 # org\nFINE  F AY1 N\n");
    EXPECT_EQ(cmu.entries, 3u);
    ASSERT_EQ(cmu.words.at("fine").size(), 2u);
    EXPECT_EQ(cmu.words.at("fine")[0].phones, splitPhones("F AY1 N"));
    EXPECT_EQ(cmu.words.at("come")[0].phones, splitPhones("K AH1 M"));
}

// An empty text, a package wrapper with no entries and a missing file all throw PronError rather
// than yield an empty dictionary.
TEST(CmuReader, FailsLoudlyOnNothingToRead) {
    EXPECT_THROW(parseCmu(""), PronError);
    EXPECT_THROW(parseCmu("export const dictionary = {\n}\n"), PronError);
    EXPECT_THROW(loadCmu("/nonexistent/index.js", ""), PronError);
}

// Headwords arrive as the database stores them: a trailing homograph digit is ignored and upper
// case is folded before the lookup.
TEST(Pronounce, LooksUpHeadwordsAsTheDatabaseWritesThem) {
    const Cmu cmu = sample();
    struct Case {
        const char* headword;
        const char* code;
        const char* kana;
    };
    // "fine" uses the unnumbered variant although "fine(2)" comes first in the text, and "aalborg"
    // has only a commented variant, which is still accepted; the ';' in each kana stands before
    // the stressed part.
    const std::vector<Case> cases = {
        {"come", "k[A2!]m", ";ｶﾑ"},
        {"port1", "p[O!][k0]rt", ";ﾎﾟｰﾄ"},  // homograph digit dropped
        {"port2", "p[O!][k0]rt", ";ﾎﾟｰﾄ"},
        {"TRUE", "tr[u!][k0]", "ﾄ;ﾙｰ"},     // upper-case headword
        {"fine", "f[a!][I]n", ";ﾌｧｲﾝ"},
        {"aalborg", "[O!][k0]lb[O][k0]rg", ";ｵｰﾙﾎﾞｰｸﾞ"},  // only a commented variant: used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        auto r = pronounce(cmu, c.headword, false);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(r->kana, c.kana);
    }
    // An unknown word, a word whose only variant has the non-ARPAbet AX0, and an empty headword
    // all return nullopt instead of throwing.
    EXPECT_FALSE(pronounce(cmu, "zyzzyva", false).has_value());
    EXPECT_FALSE(pronounce(cmu, "broken", false).has_value());  // its only variant is not ARPAbet
    EXPECT_FALSE(pronounce(cmu, "", false).has_value());
}

// With the candidate flag set and two variants stressed on different syllables, code and kana
// become a noun form and a verb form tagged "[k[n]]"/"[k[v]]" and "n"/"v"; the variant stressed
// earlier is the noun whatever its order, so for record the second variant (EH1 first) is the
// noun, and for present the verb is present(2), not present(3).
TEST(Pronounce, NounVerbPairsComeFromStressVariants) {
    const Cmu cmu = sample();
    struct Case {
        const char* headword;
        bool candidate;
        const char* code;
        const char* kana;
    };
    const std::vector<Case> cases = {
        {"record", true, "[k[n]]r[e!]k[E2]d [k[v]]r[E]k[O!][k0]rd", "n;ﾚｶｰﾄﾞ vﾘ;ｺｰﾄﾞ"},
        {"present", true, "[k[n]]pr[e!]z[E]nt [k[v]]priz[e!]nt", "nﾌﾟ;ﾚｾﾞﾝﾄ vﾌﾟﾘ;ｾﾞﾝﾄ"},
        {"record", false, "r[E]k[O!][k0]rd", "ﾘ;ｺｰﾄﾞ"},  // not a candidate: first variant
        {"come", true, "k[A2!]m", ";ｶﾑ"},                 // one variant: nothing to pair
        // The weak form listed first has no main stress: no pair, and the
        // stressed form is the one shown.
        {"because", true, "b[I]k[O!][k0]z", "ﾋﾞ;ｺｰｽﾞ"},
        {"because", false, "b[I]k[O!][k0]z", "ﾋﾞ;ｺｰｽﾞ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        // Without the flag only the first variant is used, except that a first variant with no
        // primary stress gives way to a stressed one, as "because" shows for both settings.
        auto r = pronounce(cmu, c.headword, c.candidate);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(r->kana, c.kana);
    }
}

// A headword the dictionary lacks is split on single spaces or hyphens and each part is looked up;
// only the first part keeps the main stress, so true becomes [u!2], the hyphen becomes [k7] in the
// code and '-' in the kana, and a single ';' stands before the first part.
TEST(Pronounce, CompoundsTheDictionaryLacksComeFromTheirParts) {
    const Cmu cmu = sample();
    struct Case {
        const char* headword;
        const char* code;
        const char* kana;
    };
    const std::vector<Case> cases = {
        {"come true", "k[A2!]mtr[u!2][k0]", ";ｶﾑﾄﾙｰ"},
        {"port-fine", "p[O!][k0]rt[k7]f[a!2][I]n", ";ﾎﾟｰﾄ-ﾌｧｲﾝ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        auto r = pronounce(cmu, c.headword, false);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(r->kana, c.kana);
        EXPECT_TRUE(isValidCode(r->code));
        EXPECT_TRUE(isValidReading(r->kana));
    }
    // The whole compound fails if any part is unknown or empty, and a leading or trailing hyphen
    // or a doubled space leaves an empty part.
    for (const char* none : {"come zyzzyva", "come-", "-come", "come  true"}) {
        EXPECT_FALSE(pronounce(cmu, none, false).has_value()) << none;
    }
}

TEST(Pronounce, CuratedListsOverrideTheDictionary) {
    Cmu cmu = sample();
    // Override lines hold headword, code and kana separated by tabs, and '#' lines are skipped;
    // "port2" keeps its digit, so only that homograph is replaced.
    parseOverrides(cmu, "# comment\ncome\tk[A2!]m\t;ｶﾑｯ\nport2\tp[O!][k0]rt\t;ﾎﾟｰﾄｫ\n");
    // Stress-pair lines hold a word with "-" (no pair), a word with noun and verb phones, or a
    // bare word; the bare "come" is still served by its override.
    parseStressPairs(cmu, "detail\t-\nexport\tEH1 K S P AO0 R T\tIH0 K S P AO1 R T\ncome\n");
    EXPECT_EQ(pronounce(cmu, "come", false)->kana, ";ｶﾑｯ");
    EXPECT_EQ(pronounce(cmu, "port2", false)->kana, ";ﾎﾟｰﾄｫ");  // the digit picks one homograph
    // port1 is not listed, so it still reads from the dictionary.
    EXPECT_EQ(pronounce(cmu, "port1", false)->kana, ";ﾎﾟｰﾄ");
    // "-": stress variants of a noun and verb that are no pair.
    EXPECT_EQ(pronounce(cmu, "detail", true)->code, "d[I]t[e!][I]l");
    // Listed phones serve a word the dictionary lacks, candidate or not.
    auto ex = pronounce(cmu, "export", false);
    ASSERT_TRUE(ex.has_value());
    // The noun and verb phones come from the list itself, and the listing makes a pair even with
    // the flag off.
    EXPECT_EQ(ex->code, "[k[n]][e!]ksp[O][k0]rt [k[v]][I]ksp[O!][k0]rt");
    EXPECT_EQ(ex->kana, "n;ｴｸｽﾎﾟｰﾄ vｲｸｽ;ﾎﾟｰﾄ");
}

// An override written as '=' followed by ARPAbet picks phones instead of giving a code and a
// reading; before it, "read" uses its first variant R EH1 D.
TEST(Pronounce, OverridePhonesPickTheCommonerVariant) {
    Cmu cmu = parseCmu("export const dictionary = {\n  \"read\": \"R EH1 D\",\n  \"read(2)\": \"R IY1 D\"\n}\n");
    EXPECT_EQ(pronounce(cmu, "read", false)->kana, ";ﾚｯﾄﾞ");
    parseOverrides(cmu, "read\t=R IY1 D\n");
    // With the override, the flag set and two variants in the dictionary, the result is the single
    // listed reading with no n/v tags.
    auto r = pronounce(cmu, "read", true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, "r[i!][k0]d");
    EXPECT_EQ(r->kana, ";ﾘｰﾄﾞ");
    // Phones serve even a word the dictionary lacks.
    parseOverrides(cmu, "zorp\t=Z AO1 R P\n");
    EXPECT_EQ(pronounce(cmu, "zorp", false)->kana, ";ｿﾞｰﾌﾟ");
    // Override phones are checked while the list is read, so a vowel without a stress digit throws
    // at once.
    EXPECT_THROW(parseOverrides(cmu, "read\t=R IY D\n"), PronError);
}

// A bare word in the stress-pair list forces the noun/verb pair even when the caller passes false.
TEST(Pronounce, ListedWordIsAPairEvenWithoutTheFlag) {
    Cmu cmu = sample();
    parseStressPairs(cmu, "record\n");
    EXPECT_EQ(pronounce(cmu, "record", false)->kana, "n;ﾚｶｰﾄﾞ vﾘ;ｺｰﾄﾞ");
}

TEST(CuratedLists, MalformedLinesAreNamed) {
    Cmu cmu = sample();
    struct Case {
        const char* overrides;
        const char* pairs;
    };
    // A bad pair is one with the verb missing, a noun stressed later than its verb, a non-ARPAbet
    // symbol, or a single field that is neither "-" nor phones.
    const std::vector<Case> bad = {
        {"come\tk[A2!]m\n", ""},             // reading missing
        {"come\tk[I!]m\t;ｶﾑ\n", ""},         // token the glyphs cannot draw
        {"come\tk[A2!]m\tｶﾑ\n", ""},         // no stress mark
        {"come\tk[A2!]m\t;カム\n", ""},       // full-width
        {"", "record\tR EH1 K\n"},            // verb missing
        {"", "record\tR IH0 K AO1 R D\tR EH1 K ER0 D\n"},  // noun stressed later
        {"", "record\tR EH1 K XX D\tR IH0 K AO1 R D\n"},   // not ARPAbet
        {"", "record\tyes\n"},
    };
    for (const auto& c : bad) {
        if (*c.overrides) {
            EXPECT_THROW(parseOverrides(cmu, c.overrides), PronError) << c.overrides;
        } else {
            try {
                parseStressPairs(cmu, std::string("# first\n") + c.pairs);
                ADD_FAILURE() << "accepted " << c.pairs;
            } catch (const PronError& e) {
                EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
            }
        }
    }
}

// PRON_DATA_DIR comes from the build; each shipped override must pass both validity checks.
TEST(CuratedLists, ShippedFilesLoadAndPairCorrectly) {
    Cmu cmu = sample();
    ASSERT_NO_THROW(loadCurated(cmu, PRON_DATA_DIR));
    EXPECT_FALSE(cmu.stressPairs.empty());
    for (const auto& [word, r] : cmu.overrides) {
        EXPECT_TRUE(isValidCode(r.code)) << word;
        EXPECT_TRUE(isValidReading(r.kana)) << word;
    }
    for (const auto& [word, sp] : cmu.stressPairs) {
        // Entries marked single or without noun phones are skipped; the rest carry their own
        // phones, so they must pair from the sample dictionary alone.
        if (sp.single || sp.noun.empty()) continue;
        auto r = pronounce(cmu, word, false);
        ASSERT_TRUE(r.has_value()) << word;
        EXPECT_EQ(r->code.rfind("[k[n]]", 0), 0u) << word;
        EXPECT_EQ(r->kana.front(), 'n') << word;
    }
}

// Every entry of the real dictionary gives a drawable code and a well-formed
// reading. Needs the unpacked npm package (the builder's cache).
TEST(WholeDictionary, EveryEntryConvertsToTableTokensAndOneMark) {
    // The test is skipped, not failed, when the dictionary file is absent.
    if (!std::filesystem::exists(PRON_CMU_FILE)) GTEST_SKIP() << "dictionary not unpacked: " << PRON_CMU_FILE;
    const Cmu cmu = loadCmu(PRON_CMU_FILE, PRON_DATA_DIR);
    // A lower bound on entries that catches a truncated or misread file.
    EXPECT_GT(cmu.entries, 130000u);
    std::size_t bad = 0;
    for (const auto& [word, variants] : cmu.words) {
        for (const auto& v : variants) {
            const std::string code = arpabetToCode(v.phones, word);
            const std::string kana = arpabetToKana(v.phones, word);
            if (!isValidCode(code) || !isValidReading(kana)) {
                // Every bad variant is counted, but only the first ten are reported, to keep the
                // log short.
                if (++bad <= 10) ADD_FAILURE() << word << ": " << code << " " << kana;
            }
        }
        // pronounce validates what it returns and throws otherwise.
        EXPECT_NO_THROW(pronounce(cmu, word, true)) << word;
    }
    EXPECT_EQ(bad, 0u);
    // Known noun/verb words in the full dictionary must read with a leading "n" and a " v" part.
    for (const char* w : {"record", "present", "object", "increase"}) {
        auto r = pronounce(cmu, w, true);
        ASSERT_TRUE(r.has_value()) << w;
        EXPECT_EQ(r->kana.substr(0, 1), "n") << w;
        EXPECT_NE(r->kana.find(" v"), std::string::npos) << w;
    }
}
