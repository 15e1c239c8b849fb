// The etymology step's own checks on a small model: the root pairs are looked
// up with the program's loader and FindRoot, and the figures behind the
// quality bars count what the model holds.
#include <gtest/gtest.h>

#include "database/database.h"
#include "steps.h"

namespace dbbuilder {
namespace {

// One study word and one relative over a small tree:
//   root 1: n […]; root 2: IE trei- with derivative L tribuere (form L tribuit);
//   root 3: E cuman.
Model smallModel() {
    Model m;
    Record come;
    come.level = 1;
    come.word = "come";
    come.meaning[0] = "来る";
    come.rootLang = "E";
    come.rootForm = "cuman";
    Record attribution;
    attribution.level = 51;
    attribution.word = "attribution";
    attribution.meaning[0] = "帰属";
    attribution.prefix = "at";
    attribution.rootLang = "L";
    attribution.rootForm = "tribuere";
    attribution.suffix = "tion";
    m.records = {come, attribution};
    m.reindex();
    m.roots = {{1, "n", "[…]", "origin unknown"},
               {1, "IE", "trei-", "three"},
               {2, "L", "tribuere", "to assign"},
               {3, "L", "tribuit", ""},
               {1, "E", "cuman", "to come"}};
    m.affixes = {{"ad-", "接頭辞 ［・・・へ］", "L", "ad"}, {"at-", "ad-", "", ""}, {"-tion", "名詞語尾", "n", "L:-tio F:-tion"}};
    return m;
}

std::vector<std::string> lookUp(const Model& m, int* checked = nullptr) {
    morvelia::Database db;
    db.LoadDatabase(writeText(m));
    return findRootPairs(m, db, checked);
}

TEST(EtymologyStep, FindsEveryPairWhereverItStandsInTheTree) {
    Model m = smallModel();
    // a form at the third level is found as well
    m.records[0].root2Lang = "L";
    m.records[0].root2Form = "tribuit";
    int checked = 0;
    EXPECT_EQ(lookUp(m, &checked), std::vector<std::string>{});
    EXPECT_EQ(checked, 3);
}

TEST(EtymologyStep, ReportsPairsTheProgramWouldNotFind) {
    struct Case {
        const char* name;
        void (*spoil)(Model&);
        const char* reported;
    };
    const Case cases[] = {
        {"form missing from the tree", [](Model& m) { m.records[0].rootForm = "cwman"; }, "come: E cwman"},
        {"language differs", [](Model& m) { m.records[1].rootLang = "Gk"; }, "attribution: Gk tribuere"},
        {"second root missing", [](Model& m) { m.records[1].root2Lang = "L", m.records[1].root2Form = "portare"; },
         "attribution: L portare"},
        {"a form directly under a root is not visited",
         [](Model& m) {
             m.roots.insert(m.roots.begin() + 2, RootEntry{3, "L", "trinus", ""});
             m.records[0].rootLang = "L";
             m.records[0].rootForm = "trinus";
         },
         "come: L trinus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = smallModel();
        c.spoil(m);
        auto missing = lookUp(m);
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].rfind(c.reported, 0), 0u) << missing[0];
    }
}

TEST(EtymologyStep, FiguresCountTheModel) {
    Model m = smallModel();
    m.affixes.push_back({"af-", "ab-", "", ""});              // variant of a key that is no entry
    m.affixes.push_back({"[ac]-2", "ad-", "", ""});           // brackets: the key is ac-2
    m.affixes.push_back({"ac-2", "ad-", "", ""});             // ... so this one repeats it
    m.records[1].suffix = "ment";                            // no -ment entry
    auto shown = [](const std::string& w) {
        AffixShown s;
        if (w == "come") s.suffixShown = true;                // shown, not carried
        if (w == "attribution") s.prefixShown = s.prefixCarried = true;  // a relative: not counted
        return s;
    };
    EtymologyFigures f = measureEtymology(m, shown);
    EXPECT_EQ(f.affixEntries, 6);
    EXPECT_EQ(f.duplicateAffixKeys, 1);
    EXPECT_EQ(f.variants, 4);
    EXPECT_EQ(f.variantsWithoutMain, std::vector<std::string>{"af-"});
    EXPECT_EQ(f.wordKeys, 2);
    EXPECT_EQ(f.unmappedKeys, std::vector<std::string>{"attribution ment"});
    EXPECT_EQ(f.studyWords, 1);
    EXPECT_EQ(f.studyWithRoot, 1);
    EXPECT_EQ(f.topLevelRoots, 3);
    EXPECT_EQ(f.mostDerivatives, 1);
    EXPECT_EQ(f.mostForms, 1);
    EXPECT_EQ(f.affixShown, 1);
    EXPECT_EQ(f.affixCarried, 0);
    EXPECT_EQ(f.affixNotCarried, std::vector<std::string>{"come"});
}

}  // namespace
}  // namespace dbbuilder
