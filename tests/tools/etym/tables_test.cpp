// Key rules, the curated tables and the checks the program's look-ups rely on.
#include <gtest/gtest.h>

#include <set>

#include "internal.h"

using namespace dbbuilder::etym;

namespace {

struct KeyCase {
    const char* in;
    const char* out;
};

// Prefix keys put a hyphen before a trailing homograph digit ("ac2" to "ac-2") or end in one;
// suffix keys start with a hyphen; wordKeyOf drops brackets and hyphens to go back; empty stays
// empty.
TEST(AffixKeys, WordKeysMapToAffixKeysAndBack) {
    const KeyCase prefixes[] = {{"ac2", "ac-2"}, {"at", "at-"}, {"in2", "in-2"}, {"dis1", "dis-1"}, {"con", "con-"}, {"", ""}};
    for (const auto& c : prefixes) EXPECT_EQ(prefixAffixKey(c.in), c.out) << c.in;
    const KeyCase suffixes[] = {{"er1", "-er1"}, {"tion", "-tion"}, {"ly1", "-ly1"}, {"", ""}};
    for (const auto& c : suffixes) EXPECT_EQ(suffixAffixKey(c.in), c.out) << c.in;
    const KeyCase back[] = {{"[ac]-2", "ac2"}, {"-er1", "er1"}, {"at-", "at"}, {"-[ledge]", "ledge"}, {"in-2", "in2"}};
    for (const auto& c : back) EXPECT_EQ(wordKeyOf(c.in), c.out) << c.in;
    // removeBrackets keeps the hyphens that wordKeyOf drops.
    EXPECT_EQ(removeBrackets("[ac]-2"), "ac-2");
    EXPECT_EQ(removeBrackets("-[ledge]"), "-ledge");
}

TEST(CuratedTables, AffixTableIsCompleteAndConsistent) {
    // Loads the curated affix table from the data folder; its size must lie between 250 and
    // kMaxAffixes.
    AffixTable table(ETYM_DATA_DIR);
    const auto& all = table.entries();
    EXPECT_GE(all.size(), 250u);
    EXPECT_LE(all.size(), static_cast<size_t>(kMaxAffixes));
    std::set<std::string> keys;
    for (const auto& a : all) {
        EXPECT_TRUE(keys.insert(a.key).second) << "twice: " << a.key;
        // mainOf resolves a variant to its main entry, which must point at itself and carry a
        // sense; variants themselves carry no language or origin.
        const AffixInfo& main = table.mainOf(a);
        EXPECT_EQ(main.mainKey, main.key) << a.key << " points at a variant";
        EXPECT_FALSE(main.sense.empty()) << a.key << " has no sense for words";
        if (a.mainKey != a.key) {
            EXPECT_TRUE(a.entry.lang.empty() && a.entry.origin.empty()) << a.key;
        }
    }
    struct Variant {
        const char* key;
        const char* main;
    };
    // Assimilated and alternative spellings each name their main key.
    const Variant variants[] = {{"ac-2", "ad-"}, {"af-", "ad-"}, {"ag-", "ad-"}, {"at-", "ad-"}, {"ab-2", "ad-"},
                                {"im-2", "in-2"}, {"il-1", "in-2"}, {"com-", "con-"}, {"-ible", "-able"}, {"-sion", "-tion"}};
    for (const auto& v : variants) {
        const AffixInfo* a = table.find(v.key);
        ASSERT_NE(a, nullptr) << v.key;
        EXPECT_EQ(a->mainKey, v.main) << v.key;
    }
    // homographs keep apart what shares letters
    ASSERT_NE(table.find("in-1"), nullptr);
    ASSERT_NE(table.find("in-2"), nullptr);
    EXPECT_NE(table.find("in-1")->sense, table.find("in-2")->sense);
    EXPECT_NE(table.find("-er1")->pos, table.find("-er2")->pos);
    // A bracketed key finds the very same entry as its plain spelling.
    EXPECT_EQ(table.find("[ac]-2"), table.find("ac-2"));
    // The curated root tree and affix section pass the same checks built words face, with no words
    // given.
    EXPECT_TRUE(checkEtymology(loadRootTree(ETYM_DATA_DIR), table.section(), {}).empty());
}

TEST(CuratedTables, RootTreeHoldsTheCoreFamilies) {
    RootTree tree(ETYM_DATA_DIR);
    ASSERT_FALSE(tree.entries().empty());
    // The tree must open with a depth-1 root.
    EXPECT_EQ(tree.entries().front().entry.depth, 1);
    // tribuere is the third derivative of trei-
    const CuratedRoot* trib = tree.findPair("L", "tribuere");
    ASSERT_NE(trib, nullptr);
    // The walk keeps the index of the latest depth-1 root and counts depth-2 entries since it,
    // stopping at tribuere, so top names its root and derivative its place under it.
    int top = -1, derivative = 0;
    for (const auto& r : tree.entries()) {
        // The index is the entry's distance from the start of the vector.
        if (r.entry.depth == 1) top = static_cast<int>(&r - tree.entries().data()), derivative = 0;
        if (r.entry.depth == 2) ++derivative;
        if (&r == trib) break;
    }
    EXPECT_EQ(tree.entries()[static_cast<size_t>(top)].entry.form, "trei-");
    EXPECT_EQ(derivative, 3);
    EXPECT_NE(tree.findForm("L", "ebur"), tree.findForm("L", "tribus"));
    struct StemCase {
        const char* text;
        const char* form;
    };
    const StemCase stems[] = {{"scribe", "scribere"}, {"tribution", "tribuere"}, {"port", "portare"},
                              {"spectator", "specere"}, {"duce", "ducere"}};
    for (const auto& s : stems) {
        // matchStem maps a word fragment to the curated form it derives from, such as "tribution"
        // to tribuere.
        const CuratedRoot* r = tree.matchStem(s.text);
        ASSERT_NE(r, nullptr) << s.text;
        EXPECT_EQ(r->entry.form, s.form) << s.text;
    }
    // A fragment matching no stem gives null.
    EXPECT_EQ(tree.matchStem("zz"), nullptr);
    // Every curated entry needs a non-empty core.
    for (const auto& r : tree.entries()) EXPECT_FALSE(r.core.empty()) << r.entry.lang << " " << r.entry.form;
}

// One input set for checkEtymology with the single problem it should raise.
struct CheckCase {
    const char* name;
    std::vector<RootEntry> tree;
    std::vector<Affix> affixes;
    std::vector<std::pair<std::string, WordEtymology>> words;
    const char* expected;  // a piece of the one problem expected, or "" for none
};

// One depth-1 root with n depth-2 derivatives; 48 pass and 49 are reported.
std::vector<RootEntry> manyDerivatives(int n) {
    std::vector<RootEntry> t{{1, "IE", "x-", ""}};
    for (int i = 0; i < n; ++i) t.push_back({2, "L", "d" + std::to_string(i), ""});
    return t;
}

// One root, one derivative and n depth-3 forms under it; 5 pass and 6 are reported.
std::vector<RootEntry> manyForms(int n) {
    std::vector<RootEntry> t{{1, "IE", "x-", ""}, {2, "L", "d", ""}};
    for (int i = 0; i < n; ++i) t.push_back({3, "L", "f" + std::to_string(i), ""});
    return t;
}

WordEtymology root(const char* lang, const char* form) {
    WordEtymology e;
    e.rootLang = lang;
    e.rootForm = form;
    return e;
}

TEST(Checks, FindTheFaultsThatBreakLookUps) {
    // A root with one Latin derivative, and an affix list with a main entry, its bracketed variant
    // and a suffix.
    const std::vector<RootEntry> tree{{1, "IE", "trei-", "three"}, {2, "L", "tribuere", "to assign"}};
    const std::vector<Affix> affixes{{"ad-", "・・・へ", "L", "ad"}, {"[ac]-2", "ad-", "", ""}, {"-tion", "名詞", "L", "-tio"}};
    WordEtymology good = root("L", "tribuere");
    // Word keys pass through the key rules: "ac2" becomes "ac-2", which the bracketed "[ac]-2"
    // matches, and "tion" becomes "-tion".
    good.prefix = "ac2";
    good.suffix = "tion";
    WordEtymology badPrefix = good;
    // "ac" becomes "ac-" and "ion" becomes "-ion", neither of them in the list.
    badPrefix.prefix = "ac";
    WordEtymology badSuffix = good;
    badSuffix.suffix = "ion";
    WordEtymology second = good;
    // A second root pair absent from the tree is reported on its own.
    second.root2Lang = "E";
    second.root2Form = "cuman";
    WordEtymology flag = good;
    // A tree flag of "4" is reported.
    flag.treeFlag = "4";
    WordEtymology latin1 = good;
    // A note outside CP932 is reported.
    latin1.note = "æ";
    // "[ad]-" and "ad-" collide once brackets go, and acc- pointing at the variant ac-2 counts as
    // having no main entry.
    const CheckCase cases[] = {
        {"sound", tree, affixes, {{"attribution", good}}, ""},
        {"root pair missing", tree, affixes, {{"tribe", root("L", "tribus")}}, "not in the tree"},
        {"root pair language differs", tree, affixes, {{"x", root("E", "tribuere")}}, "not in the tree"},
        {"second root missing", tree, affixes, {{"x", second}}, "second root pair"},
        {"prefix key unknown", tree, affixes, {{"x", badPrefix}}, "prefix ac maps to no affix key"},
        {"suffix key unknown", tree, affixes, {{"x", badSuffix}}, "suffix ion maps"},
        {"tree flag", tree, affixes, {{"x", flag}}, "tree flag"},
        {"not CP932", tree, affixes, {{"x", latin1}}, "CP932"},
        {"form under a root", {{1, "IE", "a-", ""}, {3, "L", "b", ""}}, affixes, {}, "directly under a top-level root"},
        {"tree opens with a derivative", {{2, "L", "b", ""}}, affixes, {}, "must open"},
        {"48 derivatives fit", manyDerivatives(48), affixes, {}, ""},
        {"49 derivatives", manyDerivatives(49), affixes, {}, "48 derivatives"},
        {"5 forms fit", manyForms(5), affixes, {}, ""},
        {"6 forms", manyForms(6), affixes, {}, "5 forms"},
        {"empty language", {{1, "", "x", ""}}, affixes, {}, "empty language"},
        {"duplicate after bracket removal", tree, {{"ad-", "・・・へ", "L", "ad"}, {"[ad]-", "x", "L", "ad"}}, {}, "twice"},
        {"variant of nothing", tree, {{"af-", "ad-", "", ""}}, {}, "no main entry"},
        {"variant of a variant", tree, {{"ad-", "・・・へ", "L", "ad"}, {"ac-2", "ad-", "", ""}, {"acc-", "ac-2", "", ""}}, {}, "no main entry"},
    };
    // A case passes with no problems when nothing is expected, otherwise with exactly one problem
    // containing the expected piece.
    for (const auto& c : cases) {
        auto problems = checkEtymology(c.tree, c.affixes, c.words);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.name << (problems.empty() ? "" : ": " + problems[0]);
            EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.name << ": " << problems[0];
        }
    }
}

// japaneseClass reads the Japanese meaning with the English word: the cases give 'v', 'a', 'n' and
// 'r', 'p' for spectator and singer but 'n' for teacher, and an empty meaning falls back to 'n'.
TEST(JapaneseMeanings, WordClassAndNegation) {
    struct Case {
        const char* meaning;
        const char* english;
        char cls;
    };
    const Case cases[] = {{"来る", "come", 'v'},       {"便利な", "convenient", 'a'}, {"先生", "teacher", 'n'},
                          {"観客", "spectator", 'p'},  {"歌手", "singer", 'p'},      {"速く", "quickly", 'r'},
                          {"書く", "write", 'v'},      {"友好的な", "friendly", 'a'}, {"政府", "government", 'n'},
                          {"説明する（詳しく）", "describe", 'v'}, {"", "x", 'n'}};
    for (const auto& c : cases) EXPECT_EQ(japaneseClass(c.meaning, c.english), c.cls) << c.meaning;
    // The cases count a leading 不, 非 or 無 and a final ない as negation, but not ない at the start or
    // words without these marks.
    for (const char* m : {"不幸な", "不可能な", "非公式の", "無関心な", "動かない"}) EXPECT_TRUE(japaneseNegation(m)) << m;
    for (const char* m : {"幸せな", "知らせる", "ない袖", "連合"}) EXPECT_FALSE(japaneseNegation(m)) << m;
}

}  // namespace
