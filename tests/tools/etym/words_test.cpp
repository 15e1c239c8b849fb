// Whole words through the etymologist. The automatic analysis runs with the
// real dictionary package and the curated tables but without the reviewers'
// rows (they would hide what the analysis does); those tests are skipped when
// tools/dbbuilder/cache/unpacked/dict-gcide is not unpacked
// (tools/dbbuilder/build-database.sh fetches it). How reviewed rows override
// the analysis is checked without the dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "etym.h"

using namespace dbbuilder::etym;

namespace {

struct WordCase {
    const char* headword;
    const char* meaning0;
    std::vector<std::string> bases;
    const char* prefix;
    const char* rootLang;
    const char* rootForm;
    const char* suffix;
    const char* root2Form;
};

namespace fs = std::filesystem;

// A data folder with the curated tables and the given review rows (none by
// default); removed with the object.
class DataDir {
public:
    explicit DataDir(const std::string& reviewRows = "", const std::string& extraWordRows = "") {
        path_ = fs::temp_directory_path() / ("etym-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_ / "review");
        for (const char* f : {"affixes.tsv", "roots.tsv"}) fs::copy_file(fs::path(ETYM_DATA_DIR) / f, path_ / f);
        fs::copy_file(fs::path(ETYM_DATA_DIR) / "words.tsv", path_ / "words.tsv");
        if (!extraWordRows.empty()) std::ofstream(path_ / "words.tsv", std::ios::app) << extraWordRows;
        if (!reviewRows.empty()) std::ofstream(path_ / "review" / "levels-01-05.tsv") << "# test rows\n" << reviewRows;
    }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

bool dictionaryUnpacked() { return fs::exists(std::string(ETYM_CACHE_DIR) + "/dict-gcide/usr/share/dictd/gcide.index"); }

class Words : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!dictionaryUnpacked()) return;
        data = new DataDir;
        etym = new Etymologist(ETYM_CACHE_DIR, data->str());
    }
    static void TearDownTestSuite() {
        delete etym;
        etym = nullptr;
        delete data;
        data = nullptr;
    }
    void SetUp() override {
        if (!etym) GTEST_SKIP() << "dict-gcide is not unpacked under " << ETYM_CACHE_DIR;
    }
    static Etymologist* etym;
    static DataDir* data;
};

Etymologist* Words::etym = nullptr;
DataDir* Words::data = nullptr;

TEST_F(Words, PartsOfCommonWords) {
    // Bases first, as the builder analyses frequent words before their derivatives.
    const WordCase cases[] = {
        {"come", "来る", {}, "", "E", "cuman", "", ""},
        {"tribe", "部族", {}, "", "L", "tribus", "", ""},
        {"attribute", "・・・のせいにする", {}, "at", "L", "tribuere", "", ""},
        {"attribution", "帰属", {"attribute"}, "at", "L", "tribuere", "tion", ""},
        {"convenient", "便利な", {}, "con", "L", "venire", "ent1", ""},
        {"describe", "説明する", {}, "de", "L", "scribere", "", ""},
        {"produce", "生産する", {}, "pro1", "L", "ducere", "", ""},
        {"report", "報告する", {}, "re", "L", "portare", "", ""},
        {"import", "輸入する", {}, "im1", "L", "portare", "", ""},
        {"transport", "輸送する", {}, "trans", "L", "portare", "", ""},
        {"export", "輸出する", {}, "ex1", "L", "portare", "", ""},
        {"effect", "効果", {}, "ef", "L", "facere", "", ""},
        {"offer", "申し出る", {}, "of", "L", "ferre", "", ""},
        {"reply", "返事", {}, "re", "L", "plicare", "", ""},
        {"nation", "国家", {}, "", "L", "nasci", "tion", ""},
        {"inform", "知らせる", {}, "in1", "L", "forma, formare", "", ""},
        {"information", "情報", {"inform"}, "in1", "L", "forma, formare", "ation", ""},
        {"remember", "覚えている", {}, "re", "L", "memor", "", ""},
        {"dictionary", "辞書", {}, "", "L", "dicere", "ary2", ""},
        {"spectator", "観客", {}, "", "L", "specere", "or1", ""},
        {"possible", "可能な", {}, "", "L", "esse", "ible", ""},
        // the suffix of a prefixed derivative stays with its base (the suffix panel inherits it)
        {"impossible", "不可能な", {"possible"}, "im2", "L", "esse", "", ""},
        {"happy", "幸せな", {}, "", "ON", "happ", "y1", ""},
        {"unhappy", "不幸な", {"happy"}, "un1", "ON", "happ", "", ""},
        {"cover", "覆う", {}, "co", "L", "operire", "", ""},
        {"discover", "発見する", {"cover"}, "dis1", "L", "operire", "", ""},
        {"kind", "親切な", {}, "", "E", "cynde", "", ""},
        {"kindness", "親切", {"kind"}, "", "E", "cynde", "ness", ""},
        {"teach", "教える", {}, "", "E", "t[ae]cean", "", ""},
        {"teacher", "先生", {"teach"}, "", "E", "t[ae]cean", "er1", ""},
        {"quick", "速い", {}, "", "E", "cwic", "", ""},
        {"quickly", "速く", {"quick"}, "", "E", "cwic", "ly1", ""},
        {"friend", "友達", {}, "", "E", "freond", "", ""},
        {"friendly", "友好的な", {"friend"}, "", "E", "freond", "ly2", ""},
        {"care", "世話", {}, "", "E", "caru", "", ""},
        {"careless", "不注意な", {"care"}, "", "E", "caru", "less", ""},
        {"water", "水", {}, "", "E", "w[ae]ter", "", ""},
        {"mother", "母", {}, "", "E", "modor", "", ""},
        {"know", "知る", {}, "", "E", "cnawan", "", ""},
        {"air", "空気", {}, "", "Gk", "aer", "", ""},
        {"port", "港", {}, "", "L", "portus", "", ""},
        {"airport", "空港", {"air", "port"}, "", "Gk", "aer", "", "portus"},
        {"union", "連合", {}, "", "L", "unus", "ion", ""},
        {"believe", "信じる", {}, "be", "E", "; bileven", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        WordEtymology e = etym->analyse(c.headword, c.meaning0, c.bases);
        EXPECT_EQ(e.prefix, c.prefix) << etym->lastEvidence();
        EXPECT_EQ(e.rootLang, c.rootLang) << etym->lastEvidence();
        EXPECT_EQ(e.rootForm, c.rootForm) << etym->lastEvidence();
        EXPECT_EQ(e.suffix, c.suffix) << etym->lastEvidence();
        EXPECT_EQ(e.root2Form, c.root2Form);
        EXPECT_EQ(e.prefix.empty(), e.prefixMeaning.empty());
        EXPECT_EQ(e.suffix.empty(), e.suffixMeaning.empty());
    }
    // every pair a word uses is in the tree, every key maps to the table
    EXPECT_EQ(etym->selfCheck(), std::vector<std::string>{});
}

TEST_F(Words, SensesChainsAndFlags) {
    WordEtymology tribe = etym->analyse("tribe", "部族", {});
    EXPECT_EQ(tribe.rootCore, "３");
    EXPECT_EQ(tribe.rootSense, "（古代ローマの）３部族");
    EXPECT_EQ(tribe.meaningChain, "＠３ ⇒ ＠（古代ローマの）３部族 ⇒ ＠部族");
    WordEtymology come = etym->analyse("come", "来る", {});
    EXPECT_EQ(come.rootCore, "行く、来る");
    EXPECT_EQ(come.rootSense, "＝");
    WordEtymology attribution = etym->analyse("attribution", "帰属", {"attribute"});
    EXPECT_EQ(attribution.prefixMeaning, "・・・へ");
    EXPECT_EQ(attribution.prefixGloss, "to");
    EXPECT_EQ(attribution.suffixMeaning, "名詞");
    EXPECT_EQ(attribution.rootCore, "割り当てる、与える");
    WordEtymology in2 = etym->analyse("impossible", "不可能な", {"possible"});
    EXPECT_EQ(in2.prefixMeaning, "否定");
    // a compound carries its second part's root and the flag that draws it on the second base's line
    WordEtymology airport = etym->analyse("airport", "空港", {"air", "port"});
    EXPECT_EQ(airport.root2Lang, "L");
    EXPECT_EQ(airport.treeFlag, "2");
    // a word the dictionary does not know gets nothing rather than a guess
    WordEtymology none = etym->analyse("zqxjv", "謎", {});
    EXPECT_EQ(none, WordEtymology{});
    // the tree to write holds the generated roots after the curated ones, each opening its own root
    auto tree = etym->rootSection();
    auto curated = loadRootTree(ETYM_DATA_DIR);
    ASSERT_GT(tree.size(), curated.size());
    for (size_t i = curated.size(); i < tree.size(); ++i) EXPECT_EQ(tree[i].depth, 1);
    EXPECT_NE(etym->report().find("with a root pair"), std::string::npos);
}

TEST_F(Words, AffixFiguresFollowTheDictionaryAndTheFinalKeys) {
    struct Case {
        const char* headword;
        const char* meaning0;
        std::vector<std::string> bases;
        bool prefixShown, prefixCarried, suffixShown, suffixCarried;
    };
    const Case cases[] = {
        // "ad + tribuere": the Latin prefix, written at- before t
        {"attribute", "・・・のせいにする", {}, true, true, false, false},
        // L. natio, fr. natus: the Latin -tion
        {"nation", "国家", {}, false, false, true, true},
        // formed in English: kind + -ness is no Latin, Greek or French suffix
        {"kindness", "親切", {"kind"}, false, false, false, false},
        // the a- of an English formation is not the Greek one
        {"around", "周りに", {}, false, false, false, false},
        // the base already ends in -ible: the suffix is the base's
        {"impossible", "不可能な", {"possible"}, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        etym->analyse(c.headword, c.meaning0, c.bases);
        auto f = etym->affixFiguresOf(c.headword);
        EXPECT_EQ(f.prefixShown, c.prefixShown);
        EXPECT_EQ(f.prefixCarried, c.prefixCarried);
        EXPECT_EQ(f.suffixShown, c.suffixShown);
        EXPECT_EQ(f.suffixCarried, c.suffixCarried);
    }
    auto none = etym->affixFiguresOf("never-analysed");
    EXPECT_FALSE(none.prefixShown || none.suffixShown);
}

TEST(ReviewedRows, AffixFiguresJudgeTheReviewedKeys) {
    if (!dictionaryUnpacked()) GTEST_SKIP() << "dict-gcide is not unpacked under " << ETYM_CACHE_DIR;
    // A reviewer who clears the suffix of "nation" leaves a shown suffix uncarried.
    DataDir data("nation\t-\t-\t-\tL\tnasci\t生まれる\t＝\t-\t-\t-\t-\t-\t-\t-\t-\n");
    Etymologist etym(ETYM_CACHE_DIR, data.str());
    EXPECT_EQ(etym.analyse("nation", "国家", {}).suffix, "");
    auto f = etym.affixFiguresOf("nation");
    EXPECT_TRUE(f.suffixShown);
    EXPECT_FALSE(f.suffixCarried);
}

TEST(ReviewedRows, OverrideTheAnalysisAndTheHandCorrections) {
    // No dictionary here: the rows alone decide.
    const std::string missing = (fs::temp_directory_path() / "etym-no-cache").string();
    DataDir data(
        // a full row; "-" clears a field
        "frobnicate\tre\t再び\tagain\tL\tportare\t運ぶ\t＝\t-\t-\t-\t-\t-\t-\t-\t-\n"
        // the same word in words.tsv below is overridden by this row
        "zorble\t-\t-\t-\tE\tcuman\t行く、来る\t＝\t-\t-\t-\t-\t-\t-\t-\t-\n",
        "zorble\t\t\t\tL\ttribus\t３\t＝\n");
    Etymologist etym(missing, data.str());
    WordEtymology f = etym.analyse("frobnicate", "いじる", {});
    EXPECT_EQ(f.prefix, "re");
    EXPECT_EQ(f.rootLang, "L");
    EXPECT_EQ(f.rootForm, "portare");
    EXPECT_EQ(f.rootSense, "＝");
    EXPECT_EQ(f.suffix, "");
    WordEtymology z = etym.analyse("zorble", "謎", {});
    EXPECT_EQ(z.rootLang, "E");
    EXPECT_EQ(z.rootForm, "cuman");
    // a pair a reviewer names joins the tree, so the program finds it
    EXPECT_EQ(etym.selfCheck(), std::vector<std::string>{});
    // a derived word takes its reviewed base's root
    WordEtymology d = etym.analyse("frobnication", "いじること", {"frobnicate"});
    EXPECT_EQ(d.rootForm, "portare");
}

TEST(ReviewedRows, CapitalisedHeadwordTakesTheLowerCaseRowOnlyWhenNoRecordIsSpelledSo) {
    const std::string missing = (fs::temp_directory_path() / "etym-no-cache").string();
    DataDir data("zorble\t-\t-\t-\tL\tRoma\tローマ\t＝\t-\t-\t-\tan\t・・・の（人）\t-\t-\t-\n");
    struct Case {
        const char* name;
        bool lowerCaseRecord;  // a record is spelled "zorble"
        const char* rootForm;
    };
    for (const Case c : {Case{"no lower-case record", false, "Roma"}, Case{"a lower-case record of its own", true, ""}}) {
        SCOPED_TRACE(c.name);
        Etymologist etym(missing, data.str());
        etym.useLowerCaseRows([&](const std::string& w) { return c.lowerCaseRecord && w == "zorble"; });
        EXPECT_EQ(etym.analyse("Zorble", "ゾーブル", {}).rootForm, c.rootForm);
    }
    // without the predicate a row is used only under its own headword
    Etymologist plain(missing, data.str());
    EXPECT_EQ(plain.analyse("Zorble", "ゾーブル", {}).rootForm, "");
}

}  // namespace
