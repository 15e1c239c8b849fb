// The model's checks before the text is written: faults the program would
// trip over (bases that name nothing or loop, overfull levels and groups).
#include <gtest/gtest.h>

#include <functional>

#include "model.h"

namespace dbbuilder {
namespace {

// Headword of study word n: letters only, so no headword ends in a digit (w + "bc" for 12).
std::string word(int n) {
    // Each decimal digit d becomes the letter 'a' + d, so 100 gives "wbaa"; distinct numbers have
    // distinct digit strings and so distinct headwords.
    std::string s = "w";
    for (char c : std::to_string(n)) s += static_cast<char>('a' + (c - '0'));
    return s;
}

// 5000 study words with a meaning each, and the smallest etymology.
Model soundModel() {
    Model m;
    // Records fill levels in order, kPerLevel at a time from level 1, so removing the last record
    // leaves the final level one short, as the short-level case expects.
    for (int i = 0; i < kStudyWordCount; ++i) {
        Record r;
        r.level = i / kPerLevel + 1;
        r.word = word(i + 1);
        r.meaning[0] = "意味";
        m.records.push_back(r);
    }
    m.reindex();
    addMinimalEtymology(m);
    return m;
}

// True when any problem text contains part as a substring; an empty list gives false.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

// The unspoiled model yields no problems, so whatever a fault case reports comes from its spoil
// step.
TEST(ModelChecks, SoundModelPasses) { EXPECT_EQ(validate(soundModel()), std::vector<std::string>{}); }

struct FaultCase {
    const char* name;
    std::function<void(Model&)> spoil;
    const char* reported;  // part of the problem text
};

class ModelFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ModelFaults, AreReported) {
    Model m = soundModel();
    GetParam().spoil(m);
    // Spoilers change headwords and the record count, so reindex runs again before validate sees
    // the model.
    m.reindex();
    auto problems = validate(m);
    // On failure the case name and the first problem, or "none", are printed.
    EXPECT_TRUE(mentions(problems, GetParam().reported)) << GetParam().name << ": " << (problems.empty() ? "none" : problems[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModelFaults,
    ::testing::Values(
        FaultCase{"dangling base", [](Model& m) { m.records[5].base[0] = "nowhere"; }, "has no record"},
        FaultCase{"base loop",
                  [](Model& m) {
                      // Three bases form the cycle word 1 → 2 → 3 → 1.
                      m.records[0].base[0] = word(2);
                      m.records[1].base[0] = word(3);
                      m.records[2].base[0] = word(1);
                  },
                  "lead back to"},
        FaultCase{"self base", [](Model& m) { m.records[7].base[0] = word(8); }, "lead back to"},
        FaultCase{"second base alone", [](Model& m) { m.records[3].base[1] = word(1); }, "second base without a first"},
        FaultCase{"group over 100",
                  [](Model& m) {
                      // One group gets 102 records, two over the limit in the case name, and the
                      // message must carry that count.
                      for (int i = 0; i < 102; ++i) m.records[static_cast<size_t>(i)].group[0] = "動物";
                  },
                  "group 動物 holds 102"},
        FaultCase{"study word without a meaning", [](Model& m) { m.records[42].meaning[0].clear(); }, "no meaning"},
        FaultCase{"meaning gap", [](Model& m) { m.records[42].meaning[2] = "x"; }, "gap before meaning 3"},
        FaultCase{"code without reading", [](Model& m) { m.records[9].pron = "k[A2!]m"; }, "both be present"},
        FaultCase{"headword twice", [](Model& m) { m.records[10].word = word(1); }, "headword twice"},
        FaultCase{"homograph digit 0", [](Model& m) { m.records[10].word = "port0"; }, "ends with 0"},
        FaultCase{"short level", [](Model& m) { m.records.pop_back(); }, "level 50 holds 99"},
        FaultCase{"not in CP932", [](Model& m) { m.records[11].meaning[1] = "\xF0\x9F\x98\x80"; }, "not encodable"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // Test names may hold only letters, digits and underscores, so "group over 100" becomes
        // "group_over_100".
        std::string n = info.param.name;
        for (auto& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Relatives, LevelsAboveFiftyHoldOneHundred) {
    Model m = soundModel();
    // The "r" prefix keeps these headwords apart from the study words while filling level 51
    // exactly.
    for (int i = 0; i < kPerLevel; ++i) m.addRelative("r" + word(i), 51);
    // Level 51 is now full, level 50 is a study level and 201 lies past the accepted range, so
    // each of these three calls throws.
    EXPECT_THROW(m.addRelative("one_more", 51), std::runtime_error);
    EXPECT_THROW(m.addRelative("study_level", 50), std::runtime_error);
    EXPECT_THROW(m.addRelative("beyond", 201), std::runtime_error);
    // An existing headword returns 0 rather than adding a record.
    EXPECT_EQ(m.addRelative(word(1), 52), 0);  // an existing headword is not added again
    EXPECT_EQ(m.levelCounts()[51], kPerLevel);
    // A full relative level passes validation alongside the study words.
    EXPECT_EQ(validate(m), std::vector<std::string>{});
}

}  // namespace
}  // namespace dbbuilder
