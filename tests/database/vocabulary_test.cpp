// The vocabulary built into the program: the study words, their meanings,
// pronunciations and readings, and the links between records that the word
// panels and the word tabs follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/sjis.h"
#include "embedded_fixture.h"

using namespace morvelia;

namespace {

using Vocabulary = morvelia::testing::EmbeddedDatabase;

// Word numbers 1 to kStudyWords must all be filled, fall in consecutive blocks of kWordsPerLevel
// per level, carry a first meaning and use distinct headwords.
TEST_F(Vocabulary, FiveThousandStudyWordsInFiftyFullLevels) {
    std::set<std::string> headwords;
    for (int n = 1; n <= kStudyWords; ++n) {
        const TMainTable& w = db().MainTable[n];
        ASSERT_FALSE(w.Word.empty()) << "word " << n;
        // E.g. with 100 words a level, word 100 is level 1 and word 101 is level 2.
        EXPECT_EQ(w.Level, (n - 1) / kWordsPerLevel + 1) << "word " << n;
        EXPECT_FALSE(w.Meaning[0].empty()) << utf8(w.Word) << " has no meaning";
        headwords.insert(std::string(w.Word));
    }
    // Repeated headwords collapse in the set, so a smaller set means some headword is studied
    // twice.
    EXPECT_EQ(headwords.size(), static_cast<size_t>(kStudyWords)) << "a headword is studied twice";
}

TEST_F(Vocabulary, NoLevelHoldsMoreThanOneHundred) {
    // A 101st record of a level would take the next level's first number:
    // every record must sit in its own level's numbers, and none may be lost.
    auto ns = numbers();
    // numbers() lists filled slots, so a record written over another in the same slot shows as
    // fewer slots than recordCount.
    EXPECT_EQ(static_cast<int>(ns.size()), db().MainTable.recordCount());
    for (int n : ns)
        if (n <= kMaxTextLevel * kWordsPerLevel) {
            EXPECT_EQ(db().MainTable[n].Level, (n - 1) / kWordsPerLevel + 1) << utf8(db().MainTable[n].Word);
        }
}

TEST_F(Vocabulary, RelativesLiveAboveTheStudyLevels) {
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        // Any record numbered past the study words must have a level above the study levels.
        if (n > kStudyWords) {
            EXPECT_GT(w.Level, kStudyLevels) << utf8(w.Word);
        }
        // Meanings fill from the front: Meaning[k] may be set only when Meaning[k-1] is, e.g.
        // Meaning[2] needs Meaning[1].
        for (int k = 1; k < 4; ++k) {
            if (!w.Meaning[k].empty()) {
                EXPECT_FALSE(w.Meaning[k - 1].empty()) << utf8(w.Word) << ": gap before meaning " << k + 1;
            }
        }
    }
}

TEST_F(Vocabulary, EveryBaseNamesARecordAndTheChainEnds) {
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        // Each non-empty base, first or second, must resolve to a record through WordNumberOf.
        for (const Text& b : w.Base) {
            if (!b.empty()) {
                EXPECT_NE(db().WordNumberOf(b), 0) << utf8(w.Word) << ": base " << utf8(b);
            }
        }
        // A second base requires a first, because the climb below follows Base[0] alone.
        if (!w.Base[1].empty()) {
            EXPECT_FALSE(w.Base[0].empty()) << utf8(w.Word);
        }
        // The word panels climb Base[0] until it is empty.
        std::set<int> seen{n};
        // seen starts with the word itself; meeting any number again means the chain loops and the
        // climb would never end. A base that does not resolve stops the climb, since the check
        // above already reports it.
        for (int at = n; !db().MainTable[at].Base[0].empty();) {
            at = db().WordNumberOf(db().MainTable[at].Base[0]);
            if (at == 0) break;
            ASSERT_TRUE(seen.insert(at).second) << utf8(w.Word) << ": its bases come back to " << utf8(db().MainTable[at].Word);
        }
    }
}

TEST_F(Vocabulary, CodeAndReadingComeTogetherWithOneStressMarkPerVariant) {
    int coded = 0;
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        // Pron[0] and Pron[2] are either both set or both empty; Pron[1] is not checked.
        EXPECT_EQ(w.Pron[0].empty(), w.Pron[2].empty()) << utf8(w.Word);
        if (w.Pron[0].empty()) continue;
        // Only study words count toward the 99.5% floor below, e.g. 4975 of 5000.
        coded += n <= kStudyWords;
        std::string reading = utf8(w.Pron[2]);
        size_t start = 0;
        // Variants are separated by single spaces; a doubled or trailing space yields an empty
        // variant, which then fails the one-';' rule.
        while (start <= reading.size()) {
            size_t end = reading.find(' ', start);
            if (end == std::string::npos) end = reading.size();
            std::string variant = reading.substr(start, end - start);
            EXPECT_EQ(std::count(variant.begin(), variant.end(), ';'), 1) << utf8(w.Word) << ": \"" << reading << "\"";
            start = end + 1;
        }
    }
    EXPECT_GE(coded, kStudyWords * 995 / 1000) << "study words with a pronunciation";
}

TEST_F(Vocabulary, GroupsFitTheCategoryPanel) {
    std::map<std::string, int> size;
    for (int n : numbers()) {
        const TMainTable& w = db().MainTable[n];
        // A record holds at most three groups; the fourth slot must stay empty.
        EXPECT_TRUE(w.Group[3].empty());
        for (int k = 0; k < 3; ++k) {
            if (!w.Group[k].empty()) ++size[utf8(w.Group[k])];
        }
    }
    EXPECT_GE(size.size(), 35u) << "thematic groups";
    // 101 allows for the word itself plus the 100 other words the panel can list.
    for (const auto& [g, count] : size) EXPECT_LE(count, 101) << g << ": the panel lists up to 100 other words";
    // Closed groups are complete.
    EXPECT_EQ(size["12ヶ月"], 12);
    EXPECT_EQ(size["曜日"], 7);
}

TEST_F(Vocabulary, HomographSensesAreSeparateRecords) {
    // Homographs carry a digit and the bare spelling is no headword; port's two senses fall on
    // either side of the last study word.
    for (const char* h : {"port1", "port2", "wise1", "wise2", "tear1", "tear2"}) EXPECT_NE(numberOf(h), 0) << h;
    for (const char* plain : {"port", "wise", "tear"}) EXPECT_EQ(numberOf(plain), 0) << plain << " stands only with its digit";
    EXPECT_LE(numberOf("port1"), kStudyWords);
    EXPECT_GT(numberOf("port2"), kStudyWords);
    // Senses pronounced differently keep their own sound.
    EXPECT_NE(db().MainTable[numberOf("tear1")].Pron[0], db().MainTable[numberOf("tear2")].Pron[0]);
}

// Base[0] and Base[1] of a compound name its two parts in order.
TEST_F(Vocabulary, CompoundsNameTheirParts) {
    const std::map<std::string, std::pair<std::string, std::string>> compounds = {
        {"airport", {"air", "port1"}}, {"gentleman", {"gentle", "man"}}, {"policeman", {"police", "man"}},
        {"something", {"some", "thing"}}};
    for (const auto& [word, parts] : compounds) {
        int n = numberOf(word);
        ASSERT_NE(n, 0) << word;
        EXPECT_EQ(utf8(db().MainTable[n].Base[0]), parts.first) << word;
        EXPECT_EQ(utf8(db().MainTable[n].Base[1]), parts.second) << word;
    }
}

// The first meaning is the question the learner sees: it must be one a
// teacher accepts as the prompt for the word.
struct FirstMeaning {
    const char* word;
    std::vector<const char*> accepted;
};

// Parameterised over the shared fixture, so the database is loaded once for this suite as well.
class FirstMeanings : public Vocabulary, public ::testing::WithParamInterface<FirstMeaning> {};

TEST_P(FirstMeanings, AreAcceptedPrompts) {
    const auto& c = GetParam();
    int n = numberOf(c.word);
    ASSERT_NE(n, 0) << c.word << " is not in the database";
    // The word must exist and be a study word before its first meaning is compared.
    EXPECT_LE(n, kStudyWords) << c.word << " is a study word";
    std::string first = utf8(db().MainTable[n].Meaning[0]);
    bool ok = false;
    // Passes when the UTF-8 first meaning equals any one accepted string exactly.
    for (const char* a : c.accepted) ok = ok || first == a;
    EXPECT_TRUE(ok) << c.word << ": first meaning " << first;
}

// The headword becomes the parameter name, so each case runs as
// Table/FirstMeanings.AreAcceptedPrompts/<word>.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstMeanings,
    ::testing::Values(
        FirstMeaning{"come", {"来る"}}, FirstMeaning{"go", {"行く"}}, FirstMeaning{"know", {"知っている", "知る"}},
        FirstMeaning{"door", {"戸", "ドア", "扉"}}, FirstMeaning{"government", {"政府"}}, FirstMeaning{"bank", {"銀行"}},
        FirstMeaning{"run", {"走る"}}, FirstMeaning{"set", {"置く", "整える", "一組", "一式"}},
        FirstMeaning{"light", {"光", "明かり", "軽い"}}, FirstMeaning{"fair", {"公平な", "公正な"}},
        FirstMeaning{"port1", {"港"}}, FirstMeaning{"wise1", {"賢い", "賢明な"}}, FirstMeaning{"time", {"時間", "時"}},
        FirstMeaning{"make", {"作る"}}, FirstMeaning{"water", {"水"}}, FirstMeaning{"house", {"家", "住宅"}},
        FirstMeaning{"book", {"本", "書物"}}, FirstMeaning{"school", {"学校"}}, FirstMeaning{"eat", {"食べる"}},
        FirstMeaning{"family", {"家族"}}, FirstMeaning{"friend", {"友達", "友人"}}, FirstMeaning{"love", {"愛する", "愛"}},
        FirstMeaning{"money", {"お金", "金", "金銭"}}, FirstMeaning{"mother", {"母", "母親"}},
        FirstMeaning{"father", {"父", "父親"}}, FirstMeaning{"teacher", {"先生", "教師"}}, FirstMeaning{"dog", {"犬"}},
        FirstMeaning{"cat", {"猫", "ねこ"}}, FirstMeaning{"red", {"赤い", "赤"}}, FirstMeaning{"Monday", {"月曜日"}},
        FirstMeaning{"January", {"1月", "一月", "１月"}}, FirstMeaning{"one", {"一つ", "一", "1", "１"}},
        FirstMeaning{"food", {"食べ物", "食物", "食料"}}, FirstMeaning{"car", {"車", "自動車"}},
        FirstMeaning{"country", {"国"}}, FirstMeaning{"Japan", {"日本"}}, FirstMeaning{"English", {"英語"}},
        FirstMeaning{"right", {"正しい", "右", "権利"}}, FirstMeaning{"free", {"自由な", "無料の"}},
        FirstMeaning{"bear2", {"熊", "クマ", "くま"}}, FirstMeaning{"tear1", {"涙"}},
        FirstMeaning{"tear2", {"引き裂く", "裂く", "破る"}}, FirstMeaning{"lead1", {"導く", "率いる", "案内する"}},
        FirstMeaning{"wind1", {"風"}}, FirstMeaning{"can1", {"～できる", "～することができる"}},
        FirstMeaning{"mean1", {"意味する"}}, FirstMeaning{"minute1", {"分"}}),
    [](const ::testing::TestParamInfo<FirstMeaning>& info) { return std::string(info.param.word); });

}  // namespace
