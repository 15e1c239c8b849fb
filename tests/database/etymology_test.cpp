// The etymology built into the program: the parts of well-known words as the
// word panels and the etymology chart show them, and the rules every record's
// etymology lines must keep so the panels' look-ups succeed (root pairs in the
// tree, affix keys in the affix table, language codes, "＝" senses).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/sjis.h"
#include "embedded_fixture.h"

using namespace morvelia;

namespace {

// Fixture over the shared embedded database that looks records up by UTF-8 headword and gathers
// the affix table's keys into a set, so tests can check membership.
class EmbeddedEtymology : public morvelia::testing::EmbeddedDatabase {
protected:
    // Returns null rather than failing so each caller can ASSERT with the word in its message;
    // numberOf gives 0 for an unknown headword, which is taken as absent.
    static const TMainTable* record(const std::string& headword) {
        int n = numberOf(headword);
        return n == 0 ? nullptr : &db().MainTable[n];
    }
    static std::set<std::string> affixKeys() {
        std::set<std::string> keys;
        // Keys are copied into std::string so that tests can compare them with keys they build
        // themselves, such as "at-" made from a word's prefix "at".
        for (int i = 0; i < db().AffixCount; ++i) keys.insert(std::string(db().AffixTable[i].Key));
        return keys;
    }
};

// How a word is built: its base, prefix key, root, suffix key and second root.
struct Parts {
    // Expected values are UTF-8 and are compared with the record's fields after conversion; an
    // empty string means the field must be empty.
    const char* word;
    const char* base;
    const char* prefix;
    const char* rootLang;
    const char* rootForm;
    const char* suffix;
    // These default to empty, so only rows for words with a second root, here airport, need to
    // give them.
    const char* root2Lang = "";
    const char* root2Form = "";
};

// Each row checks seven fields of one record; only Base[0] is compared here, so airport's second
// base is left to the vocabulary tests.
TEST_F(EmbeddedEtymology, PartsOfWellKnownWords) {
    const Parts cases[] = {
        {"attribution", "attribute", "at", "L", "tribuere", "tion"},
        {"attribute", "", "at", "L", "tribuere", ""},
        {"tribe", "", "", "L", "tribus", ""},
        {"come", "", "", "E", "cuman", ""},
        {"transport", "", "trans", "L", "portare", ""},
        {"report", "", "re", "L", "portare", ""},
        {"produce", "", "pro1", "L", "ducere", ""},
        {"describe", "", "de", "L", "scribere", ""},
        {"remember", "", "re", "L", "memor", ""},
        {"attend", "", "at", "L", "tendere", ""},
        {"information", "inform", "in1", "L", "forma, formare", "ation"},
        {"nation", "", "", "L", "nasci", "tion"},
        {"international", "", "inter", "L", "nasci", "al1"},
        {"dictionary", "", "", "L", "dicere", "ary2"},
        {"possible", "", "", "L", "posse", "ible"},
        {"impossible", "possible", "im2", "L", "posse", "ible"},
        {"discover", "cover", "dis1", "L", "operire", ""},
        {"company", "", "com", "L", "panis", "y2"},
        {"government", "govern", "", "L", "gubernare", "ment"},
        {"beautiful", "beauty", "", "L", "bellus", "ful1"},
        {"happy", "", "", "ON", "happ", "y1"},
        {"teacher", "teach", "", "E", "t[ae]can", "er1"},
        {"quickly", "quick", "", "E", "cwic", "ly1"},
        {"careless", "care", "", "E", "cearu", "less"},
        {"water", "", "", "E", "w[ae]ter", ""},
        {"mother", "", "", "E", "modor", ""},
        {"bear1", "", "", "E", "beran", ""},
        {"bear2", "", "", "E", "bera", ""},
        {"telephone", "", "tele", "Gk", "phone", ""},
        {"biology", "", "bio", "Gk", "legein, logos", "logy"},
        {"disaster", "", "dis1", "Gk", "aster, astron", ""},
        {"airport", "air", "", "Gk", "aer", "", "L", "portus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const TMainTable* w = record(c.word);
        // An ASSERT inside the loop ends the whole test at the first missing headword, so later
        // rows never dereference null.
        ASSERT_NE(w, nullptr) << "no record";
        EXPECT_EQ(utf8(w->Base[0]), c.base);
        EXPECT_EQ(utf8(w->Prefix), c.prefix);
        EXPECT_EQ(utf8(w->RootLang), c.rootLang);
        EXPECT_EQ(utf8(w->RootForm), c.rootForm);
        EXPECT_EQ(utf8(w->Suffix), c.suffix);
        EXPECT_EQ(utf8(w->Root2Lang), c.root2Lang);
        EXPECT_EQ(utf8(w->Root2Form), c.root2Form);
    }
}

// The texts the chart and the panels print beside the parts.
struct Senses {
    // As in Parts, an empty expected string requires an empty field, and "＝" in rootSense is
    // compared literally, not expanded to the core meaning.
    const char* word;
    const char* prefixMeaning;
    const char* prefixGloss;
    const char* rootCore;
    const char* rootSense;
    const char* suffixMeaning;
    const char* meaningChain;
};

// MeaningChain holds steps joined by " ⇒ ", as in tribe's three steps from ＠３ to ＠部族; words
// without a chain expect an empty field.
TEST_F(EmbeddedEtymology, SensesAndMeaningChains) {
    const Senses cases[] = {
        {"attribution", "・・・へ", "to", "割り当てる、与える", "＝", "名詞", ""},
        {"tribe", "", "", "３", "（古代ローマの）３部族", "", "＠３ ⇒ ＠（古代ローマの）３部族 ⇒ ＠部族"},
        {"come", "", "", "行く、来る", "＝", "", ""},
        {"impossible", "否定", "not", "できる", "＝", "・・・できる", ""},
        {"report", "元へ", "back", "運ぶ", "運び返す", "", ""},
        {"airport", "", "", "空気", "＝", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const TMainTable* w = record(c.word);
        ASSERT_NE(w, nullptr) << "no record";
        EXPECT_EQ(utf8(w->PrefixMeaning), c.prefixMeaning);
        EXPECT_EQ(utf8(w->PrefixGloss), c.prefixGloss);
        EXPECT_EQ(utf8(w->RootCore), c.rootCore);
        EXPECT_EQ(utf8(w->RootSense), c.rootSense);
        EXPECT_EQ(utf8(w->SuffixMeaning), c.suffixMeaning);
        EXPECT_EQ(utf8(w->MeaningChain), c.meaningChain);
    }
    // Senses has no field for a second root, so airport's second-root sense is checked once after
    // the loop; the loop's ASSERT has already ended the test if airport were missing.
    EXPECT_EQ(utf8(record("airport")->Root2Sense), "港");
}

// FindRoot leaves its position in FoundRoot, and only the root index r is compared, so words whose
// pairs sit at different derivatives of one root still form one family.
TEST_F(EmbeddedEtymology, FamiliesShareTheirRootEntry) {
    // The root panel lists the words whose pair leads to the same root.
    const std::vector<std::vector<const char*>> families = {
        {"attribute", "attribution"},
        {"transport", "report"},
        {"nation", "international"},
        {"possible", "impossible"},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.front());
        std::set<int> roots;
        for (const char* word : family) {
            const TMainTable* w = record(word);
            ASSERT_NE(w, nullptr) << word;
            // FindRoot throws when a pair is not in the tree, so the ASSERT stops the test before
            // FoundRoot is read for that word.
            ASSERT_NO_THROW(db().FindRoot(w->RootLang, w->RootForm)) << word;
            roots.insert(db().FoundRoot.r);
        }
        // Exactly one distinct root index across the whole family.
        EXPECT_EQ(roots.size(), 1u);
    }
}

TEST_F(EmbeddedEtymology, RootFamiliesGatherWordsOfRelatedForms) {
    // Words whose root forms differ but belong to one family: the root panel
    // finds each word's pair among the variants of the family's root.
    const std::vector<std::vector<const char*>> families = {
        {"add", "rent", "tradition", "pardon", "data"},                  // IE do-
        {"plan", "plant", "plastic", "plate", "place", "replace"},       // IE pele- (flat)
        {"create", "increase", "recruit"},                               // IE ker-
        {"clear", "claim", "class"},                                     // IE kele-
        {"count", "computer", "account"},                                // IE pau- (strike)
        {"confess", "profession", "fate", "fame"},                       // IE bha- (speak)
        {"ability", "habit", "duty"},                                    // IE ghabh-
        {"image", "imitate"},                                            // IE aim-
        {"use", "useful", "usual"},                                      // L uti
        {"save", "solid"},                                               // IE sol-
        {"two", "double", "doubt", "combine"},                           // IE dwo-
        {"prepare", "separate", "empire"},                               // IE pere- (produce)
        {"accept", "chase"},                                             // L capere, captare
        {"ten", "fifteen", "century", "decade"},                          // IE dekm-
        {"moon", "month", "measure"},                                    // IE me- (measure)
        {"watch", "wait", "vegetable"},                                  // IE weg-
        {"free", "friend"},                                              // IE pri-
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.front());
        // Only the first word's root is looked up; CollectRootVariants then fills VariantLang and
        // VariantForm at indices 1 to VariantCount, and every other word must be found among
        // those.
        const TMainTable* first = record(family.front());
        ASSERT_NE(first, nullptr);
        ASSERT_NO_THROW(db().FindRoot(first->RootLang, first->RootForm));
        db().CollectRootVariants(db().FoundRoot.r);
        std::set<std::pair<std::string, std::string>> variants;
        for (int i = 1; i <= db().VariantCount; ++i)
            variants.insert({std::string(db().VariantLang[i]), std::string(db().VariantForm[i])});
        for (const char* word : family) {
            const TMainTable* w = record(word);
            ASSERT_NE(w, nullptr) << word;
            // A word belongs if either its first or its second pair is among the variants, so a
            // compound can join a family by its second root.
            EXPECT_TRUE(variants.count({std::string(w->RootLang), std::string(w->RootForm)}) ||
                        variants.count({std::string(w->Root2Lang), std::string(w->Root2Form)}))
                << word << ": " << utf8(w->RootLang) << " " << utf8(w->RootForm);
        }
    }
}

// Walks both root pairs of every record, checks that language and form come together, and checks
// that FindRoot lands on a tree entry holding exactly that pair.
TEST_F(EmbeddedEtymology, EveryRootPairIsInTheTree) {
    int pairs = 0;
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        // The first and second pair go through the same checks; an absent second pair is two empty
        // fields and is skipped below.
        for (auto [lang, form] : {std::pair{w.RootLang, w.RootForm}, std::pair{w.Root2Lang, w.Root2Form}}) {
            EXPECT_EQ(lang.empty(), form.empty()) << utf8(w.Word) << ": language and form come together";
            if (form.empty()) continue;
            ++pairs;
            try {
                db().FindRoot(lang, form);
                const RootPosition& p = db().FoundRoot;
                // RootTable is indexed by root, derivative and form; reading the entry back makes
                // a FindRoot that stopped on a different pair fail here.
                const TTri& t = db().RootTable[p.r][p.d][p.k];
                EXPECT_EQ(t.Lang, lang) << utf8(w.Word);
                EXPECT_EQ(t.Form, form) << utf8(w.Word);
            } catch (const DatabaseFault&) {
                ADD_FAILURE() << utf8(w.Word) << ": " << utf8(lang) << " " << utf8(form) << " is not in the root tree";
            }
        }
    }
    // Most study words have a root (the panels would be empty otherwise).
    int studyWithRoot = 0;
    // Counts study words with a first root form; studyWithRoot·10 ≥ kStudyWords·7 means at least
    // 70%, e.g. 3500 of 5000.
    for (int n = 1; n <= kStudyWords; ++n) studyWithRoot += !db().MainTable[n].RootForm.empty();
    EXPECT_GE(studyWithRoot * 10, kStudyWords * 7);
    // pairs also counts second roots and records above the study words, so it must exceed the
    // number of study words with a first root.
    EXPECT_GT(pairs, studyWithRoot);
}

TEST_F(EmbeddedEtymology, EveryAffixKeyOfAWordIsInTheAffixTable) {
    const std::set<std::string> keys = affixKeys();
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        if (!w.Prefix.empty()) {
            // "ac2" -> "ac-2", "at" -> "at-"
            std::string p(w.Prefix);
            // A trailing digit 1–9 numbers one of several affixes spelled alike and goes after the
            // hyphen; any other prefix gets a hyphen appended. Only the last character is tested,
            // so "in1" becomes "in-1".
            std::string key = (p.back() >= '1' && p.back() <= '9') ? p.substr(0, p.size() - 1) + "-" + p.back() : p + "-";
            EXPECT_TRUE(keys.count(key)) << utf8(w.Word) << ": prefix " << p << " has no affix " << key;
            EXPECT_FALSE(w.PrefixMeaning.empty()) << utf8(w.Word) << ": prefix without its sense";
        } else {
            // A word without a prefix must carry neither prefix sense field.
            EXPECT_TRUE(w.PrefixMeaning.empty() && w.PrefixGloss.empty()) << utf8(w.Word) << ": prefix sense without a prefix";
        }
        if (!w.Suffix.empty()) {
            // Suffix keys always take the hyphen in front: "tion" is looked up as "-tion".
            std::string key = "-" + std::string(w.Suffix);
            EXPECT_TRUE(keys.count(key)) << utf8(w.Word) << ": suffix " << w.Suffix << " has no affix " << key;
            EXPECT_FALSE(w.SuffixMeaning.empty()) << utf8(w.Word) << ": suffix without its role";
        } else {
            EXPECT_TRUE(w.SuffixMeaning.empty()) << utf8(w.Word) << ": suffix role without a suffix";
        }
        // The look-ups above add the hyphen themselves, so a stored one would build keys such as
        // "at--".
        for (Text k : {w.Prefix, w.Suffix})
            EXPECT_EQ(k.find('-'), Text::npos) << utf8(w.Word) << ": word keys carry no hyphen";
    }
}

TEST_F(EmbeddedEtymology, AffixTableIsConsistent) {
    std::set<std::string> keys;
    for (int i = 0; i < db().AffixCount; ++i) {
        const TAffixTable& a = db().AffixTable[i];
        // insert().second is false for a key already seen, so each key may appear once.
        EXPECT_TRUE(keys.insert(std::string(a.Key)).second) << "key twice: " << a.Key;
        // The hyphen must be first (suffix), last (prefix) or just before the final character, as
        // in "ac-2".
        EXPECT_TRUE(a.Key.front() == '-' || a.Key.back() == '-' || a.Key[a.Key.size() - 2] == '-') << a.Key;
        EXPECT_FALSE(a.Meaning.empty()) << a.Key;
    }
    // A variant spelling names its main entry in place of a description.
    for (int i = 0; i < db().AffixCount; ++i) {
        const TAffixTable& a = db().AffixTable[i];
        // A meaning made only of lowercase letters, digits, hyphens and brackets, with at least
        // one hyphen, reads as another affix's key rather than a description, e.g. "ad-".
        bool keyLike = !a.Meaning.empty() && a.Meaning.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-[]") == Text::npos &&
                       a.Meaning.find('-') != Text::npos;
        // Entries that give a language are skipped here even if their meaning looks like a key.
        if (a.Lang.empty() && keyLike) {
            std::string main(a.Meaning);
            // Brackets are dropped before the look-up, so a meaning "[ac]-2" is checked as the key
            // "ac-2".
            std::erase(main, '[');
            std::erase(main, ']');
            EXPECT_TRUE(keys.count(main)) << a.Key << " is a variant of " << main << ", which is no entry";
        }
    }
    // At least 250 entries, and never more than the table can hold.
    EXPECT_GE(db().AffixCount, 250);
    EXPECT_LE(db().AffixCount, kAffixCapacity);
}

// Every language code in word records, in the root tree and in affix entries must come from this
// one list.
TEST_F(EmbeddedEtymology, LanguageCodesComeFromTheList) {
    const std::set<std::string> codes = {"L",  "E",  "IE", "Gk", "GR",   "G",   "F",  "ON", "Du",   "It",   "Arab", "Sp",
                                         "II", "Fk", "Sem", "Heb", "AI",  "n",   "We", "C",  "Eg",   "Sw",   "W",    "Ir",
                                         "Sc", "Celt", "Sv", "GE", "Fris", "PE", "Egp", "P", "Alg", "Gaul", "M",    "J"};
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        for (Text lang : {w.RootLang, w.Root2Lang})
            if (!lang.empty()) {
                EXPECT_TRUE(codes.count(std::string(lang))) << utf8(w.Word) << ": " << lang;
            }
    }
    for (int r = 1; r <= db().RootCount; ++r) {
        auto root = db().RootTable[r];
        EXPECT_TRUE(codes.count(std::string(root[0][0].Lang))) << "root " << r << ": " << root[0][0].Lang;
        // Derivative lists and form lists both end at the first entry with an empty language, so
        // these loops walk exactly the entries before that point.
        for (int d = 1; !root[d][0].Lang.empty(); ++d)
            for (int k = 0; !root[d][k].Lang.empty(); ++k)
                EXPECT_TRUE(codes.count(std::string(root[d][k].Lang))) << "root " << r << "/" << d << "/" << k << ": " << root[d][k].Lang;
    }
    for (int i = 0; i < db().AffixCount; ++i) {
        const TAffixTable& a = db().AffixTable[i];
        if (!a.Lang.empty()) {
            EXPECT_TRUE(codes.count(std::string(a.Lang))) << a.Key << ": " << a.Lang;
        }
    }
}

TEST_F(EmbeddedEtymology, SensesChainsAndFlagsAreWellFormed) {
    // Separators are built in CP932, the encoding the record fields are stored in, so they can be
    // searched for directly.
    const std::string same = utf8ToCp932("＝"), arrow = utf8ToCp932(" ⇒ ");
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        const std::string word = utf8(w.Word);
        // "＝" repeats the core meaning, so it needs one; a second root has no core to repeat.
        if (w.RootSense == same) {
            EXPECT_FALSE(w.RootCore.empty()) << word << ": \"＝\" without a core meaning";
        }
        EXPECT_NE(w.Root2Sense, same) << word << ": \"＝\" for the second root";
        if (w.RootForm.empty()) {
            EXPECT_TRUE(w.RootCore.empty() && w.RootSense.empty()) << word << ": root meaning without a root";
        }
        // TreeFlag is empty or a single digit from 0 to 3.
        EXPECT_TRUE(w.TreeFlag.empty() || w.TreeFlag == "0" || w.TreeFlag == "1" || w.TreeFlag == "2" || w.TreeFlag == "3") << word;
        // chain steps are separated by " ⇒ " and none is empty
        Text chain = w.MeaningChain;
        // A chain without "⇒" is taken as a single step and not checked further.
        if (chain.find(utf8ToCp932("⇒")) == Text::npos) continue;
        size_t start = 0;
        while (true) {
            // Each step runs up to the next " ⇒ "; an empty step or one with an outer space means
            // two arrows touch, the chain begins or ends with an arrow, or spaces around an arrow
            // are doubled. E.g. "＠３ ⇒ ＠部族" splits into "＠３" and "＠部族".
            size_t at = chain.find(arrow, start);
            Text step = chain.substr(start, at == Text::npos ? Text::npos : at - start);
            EXPECT_FALSE(step.empty() || step.front() == ' ' || step.back() == ' ') << word << ": " << utf8(chain);
            if (at == Text::npos) break;
            // Moves past the whole separator, both spaces included, to the start of the next step.
            start = at + arrow.size();
        }
    }
}

}  // namespace
