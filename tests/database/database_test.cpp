/*
 * Tests loading of a line-based database text and the lookups that run on the loaded tables.
 * LoadDatabase reads 29-line word records, then a "root" section, an "affix" section and an "end"
 * line. It fills MainTable by word number, RootTable by root, derivative and form index, and
 * AffixTable. Malformed text throws DatabaseError carrying a 1-based line number. A failed root
 * search throws DatabaseFault with a list of messages and leaves FoundRoot as it was. Text fields
 * are CP932, so comparisons convert them to UTF-8 first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "database/sjis.h"
#include "fixture.h"

using namespace morvelia;
using morvelia::testing::DbTextBuilder;
using morvelia::testing::fixtureDatabase;

namespace {

// Converts a CP932 field to UTF-8 so expectations can be written as UTF-8 literals in this source.
std::string u(Text cp932) { return cp932ToUtf8(cp932); }

class FixtureDatabase : public ::testing::Test {
protected:
    // Each test gets a freshly loaded database, so FindRoot calls in one test cannot leave
    // FoundRoot set for another.
    void SetUp() override { db.LoadDatabase(fixtureDatabase().text()); }
    Database db;
};

TEST_F(FixtureDatabase, WordNumbersFollowLevelAndOrderWithinLevel) {
    struct Case {
        int number;
        const char* word;
        int level;
    };
    // For levels 1 to 50, a word's number is (level−1)×100 + its position within the level. For
    // example, the first level-2 word is 101 and the first level-32 word is 3101.
    const std::vector<Case> cases = {
        {1, "come", 1},        {2, "door", 1},          {3, "peddler", 1}, {6, "port1", 1},
        {9, "acknowledgement", 1}, {10, "ending", 1},  {101, "peddler", 2}, {3101, "tribe", 32},
        {4901, "zillion", 50}, {20001, "fledge", 201}, {20002, "wisp", 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(db.MainTable[c.number].Word, c.word);
        EXPECT_EQ(db.MainTable[c.number].Level, c.level);
    }
    // Unused numbers and out-of-range ones such as −1 and 22001 return an empty record rather than
    // failing.
    for (int empty : {0, 11, 100, 102, 3102, 5000, 5099, 5100, 20003, 22000, 22001, -1}) {
        SCOPED_TRACE(empty);
        EXPECT_TRUE(db.MainTable[empty].Word.empty());
        EXPECT_EQ(db.MainTable[empty].Level, 0);
    }
    EXPECT_EQ(db.MainTable.recordCount(), 15);
}

TEST_F(FixtureDatabase, RecordLinesFillTheFieldsInOrder) {
    // The fixture's level-32 record: Pron[1] and Pron[3] stay empty because no record line feeds
    // them.
    const TMainTable& tribe = db.MainTable[3101];
    EXPECT_EQ(tribe.Pron[0], "tr[a!][I]b");
    EXPECT_EQ(u(tribe.Pron[2]), "ﾄ;ﾗｲﾌﾞ");
    EXPECT_TRUE(tribe.Pron[1].empty());
    EXPECT_TRUE(tribe.Pron[3].empty());
    EXPECT_EQ(u(tribe.Meaning[0]), "部族");
    EXPECT_EQ(tribe.RootLang, "L");
    EXPECT_EQ(tribe.RootForm, "tribus");
    EXPECT_EQ(u(tribe.RootCore), "3");
    EXPECT_EQ(u(tribe.RootSense), "（古代ローマの）３部族");
    EXPECT_EQ(u(tribe.MeaningChain), "＠３ ⇒ ＠（古代ローマの）３部族 ⇒ ＠部族");

    const TMainTable& come = db.MainTable[1];
    EXPECT_EQ(u(come.Meaning[1]), "行く");
    EXPECT_EQ(u(come.Meaning[2]), "生じる");
    EXPECT_TRUE(come.Meaning[3].empty());
    EXPECT_EQ(u(come.RootSense), "＝");

    // Every one of lines 1..28 lands in its own field.
    std::vector<std::string> rec(29);
    rec[0] = "3";
    for (int i = 1; i < 29; ++i) rec[static_cast<size_t>(i)] = "f" + std::to_string(i);
    DbTextBuilder b;
    b.record(rec).minimalTail();
    Database one;
    one.LoadDatabase(b.text());
    const TMainTable& r = one.MainTable[201];
    const std::vector<Text> fields = {
        r.Pron[0],      r.Pron[2],     r.Meaning[0],   r.Meaning[1],    r.Meaning[2],   r.Meaning[3],
        r.Word,         r.SeeAlso,     r.Base[0],      r.Base[1],       r.Prefix,       r.PrefixMeaning,
        r.PrefixGloss,  r.RootLang,    r.RootForm,     r.RootCore,      r.RootSense,    r.Root2Lang,
        r.Root2Form,    r.Root2Sense,  r.Suffix,       r.SuffixMeaning, r.MeaningChain, r.Note,
        r.TreeFlag,     r.Group[0],    r.Group[1],     r.Group[2]};
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], "f" + std::to_string(i + 1)) << i;
    // No record line feeds Group[3].
    EXPECT_TRUE(r.Group[3].empty());
}

TEST_F(FixtureDatabase, OrdinaryWordsThatLookLikeMarkersOrCodes) {
    // Record lines are taken by position, so headwords spelled like the FALSE and TRUE markers are
    // stored as ordinary words.
    EXPECT_EQ(db.WordNumberOf("FALSE"), 4);
    EXPECT_EQ(db.WordNumberOf("TRUE"), 5);
    EXPECT_EQ(db.MainTable[10].Meaning[0], "end");  // "end" inside a record is a field
    // Record 9 has empty pronunciation lines, and they load as empty fields.
    EXPECT_TRUE(db.MainTable[9].Pron[0].empty());
    EXPECT_TRUE(db.MainTable[9].Pron[2].empty());
}

TEST_F(FixtureDatabase, RootTreeFollowsMarkersAndUnmarkedSiblings) {
    // Indexes are [root][derivative][form]. "1" opens a root at derivative 0, "2" opens the next
    // derivative, and "3" adds form 1 to the current derivative. An unmarked entry repeats the
    // kind of the previous marker. Out-of-range indexes such as 5000 and −1 return empty entries.
    EXPECT_EQ(db.RootCount, 3);
    EXPECT_EQ(u(db.RootTable[1][0][0].Form), "[…]");
    EXPECT_EQ(db.RootTable[2][0][0].Form, "trei-");
    EXPECT_EQ(db.RootTable[2][1][0].Form, "tribus");
    EXPECT_EQ(db.RootTable[2][2][0].Form, "root");
    EXPECT_EQ(db.RootTable[2][2][1].Form, "form-a");
    EXPECT_EQ(db.RootTable[2][2][2].Form, "form-b");  // unmarked after "3": next form
    EXPECT_EQ(db.RootTable[2][2][3].Form, "form-c");
    EXPECT_TRUE(db.RootTable[2][2][4].Lang.empty());
    EXPECT_EQ(db.RootTable[2][3][0].Form, "tribuere");  // marked "2" again
    EXPECT_TRUE(db.RootTable[2][4][0].Lang.empty());
    EXPECT_EQ(db.RootTable[3][1][0].Gloss, "tribe again");
    EXPECT_TRUE(db.RootTable[4][0][0].Lang.empty());
    EXPECT_TRUE(db.RootTable[5000][48][5].Lang.empty());
    EXPECT_TRUE(db.RootTable[-1][0][0].Lang.empty());
    EXPECT_EQ(db.RootTable.entryCount(), 10);
}

TEST(RootSection, UnmarkedEntryAfterDerivativeIsTheNextDerivative) {
    DbTextBuilder b;
    b.word(1, "a").rootMarker();
    // Because the unmarked entries follow a "2", d2 and d3 become derivatives 2 and 3, not forms
    // of d1.
    b.root("1", "IE", "r1").root("2", "L", "d1").root("", "L", "d2").root("", "F", "d3");
    b.affixMarker().affix("a-", "x").endMarker();
    Database db;
    db.LoadDatabase(b.text());
    EXPECT_EQ(db.RootCount, 1);
    EXPECT_EQ(db.RootTable[1][2][0].Form, "d2");
    EXPECT_EQ(db.RootTable[1][3][0].Form, "d3");
}

TEST_F(FixtureDatabase, AffixKeysLoseTheirBrackets) {
    // Only four affixes are loaded, so index 4 is an empty entry.
    EXPECT_EQ(db.AffixCount, 4);
    EXPECT_EQ(db.AffixTable[0].Key, "ac-2");
    EXPECT_EQ(db.AffixTable[0].Meaning, "ad-");
    EXPECT_TRUE(db.AffixTable[0].Lang.empty());
    EXPECT_EQ(db.AffixTable[1].Key, "-ledge");
    EXPECT_EQ(db.AffixTable[1].Origin, "-lac");
    EXPECT_EQ(db.AffixTable[3].Key, "ad-");
    EXPECT_TRUE(db.AffixTable[4].Key.empty());
}

TEST_F(FixtureDatabase, WordNumberOfTakesTheLowestNumber) {
    // "peddler" is at both 3 and 101, and the lower number wins. The headword must match exactly,
    // so "port", which is stored only as port1 and port2, is not found.
    EXPECT_EQ(db.WordNumberOf("peddler"), 3);
    EXPECT_EQ(db.WordNumberOf("tribe"), 3101);
    EXPECT_EQ(db.WordNumberOf("fledge"), 20001);
    EXPECT_EQ(db.WordNumberOf("port"), 0);
    EXPECT_EQ(db.WordNumberOf("Come"), 0);  // case matters
    EXPECT_EQ(db.WordNumberOf("come "), 0);  // nothing is trimmed
    EXPECT_EQ(db.WordNumberOf(""), 0);
}

TEST_F(FixtureDatabase, TypedWordFindsTheFirstHomographOnly) {
    // A bare typed word matches a headword whose homograph digit is stripped and takes the first
    // such number. A typed digit selects that exact homograph.
    EXPECT_EQ(db.FindTypedWordNumber("port"), 6);
    EXPECT_EQ(db.FindTypedWordNumber("port1"), 6);
    EXPECT_EQ(db.FindTypedWordNumber("port2"), 7);
    EXPECT_EQ(db.FindTypedWordNumber("come"), 1);
    EXPECT_EQ(db.FindTypedWordNumber("nothing"), 0);
    EXPECT_EQ(db.FindTypedWordNumber(""), 0);
}

TEST_F(FixtureDatabase, FindRootVisitsRootsDerivativesAndForms) {
    struct Case {
        const char* lang;
        const char* form;
        RootPosition pos;
        bool derived;
    };
    // "tribus" also appears under root 3, and the search returns its first place. In these cases,
    // IsDerivedRoot is true just where the derivative index is nonzero.
    const std::vector<Case> cases = {
        {"IE", "trei-", {2, 0, 0}, false}, {"L", "tribus", {2, 1, 0}, true},  // first of two places
        {"L", "root", {2, 2, 0}, true},    {"L", "form-b", {2, 2, 2}, true},
        {"L", "tribuere", {2, 3, 0}, true}, {"E", "cuman", {3, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        db.FindRoot(c.lang, c.form);
        EXPECT_EQ(db.FoundRoot, c.pos);
        EXPECT_EQ(db.IsDerivedRoot(c.lang, c.form), c.derived);
    }
}

TEST_F(FixtureDatabase, MissingRootIsADatabaseFault) {
    // Sets FoundRoot to {2, 3, 0}, so the check after the failed search can show that it was kept.
    db.FindRoot("L", "tribuere");
    try {
        db.FindRoot("L", "venire");
        FAIL() << "no fault";
    } catch (const DatabaseFault& f) {
        EXPECT_EQ(f.messages, std::vector<std::string>({"語根キー未発見"}));
    }
    EXPECT_EQ(db.FoundRoot, (RootPosition{2, 3, 0}));  // unchanged by the failed search
    // The language comes first and the form second, so swapped arguments find nothing and throw.
    EXPECT_THROW(db.IsDerivedRoot("tribus", "L"), DatabaseFault);  // language and form swapped
}

TEST(RootSection, EmptyTopLevelEntryReportsDatabaseErrorFirst) {
    DbTextBuilder b;
    b.word(1, "a").rootMarker();
    // The middle entry is marked "1" but has no language. A search that must pass it throws a
    // database-error message before the key-not-found one, while roots before it are still found.
    b.root("1", "IE", "r1").root("1", "", "broken").root("1", "L", "r3");
    b.affixMarker().affix("a-", "x").endMarker();
    Database db;
    db.LoadDatabase(b.text());
    try {
        db.FindRoot("L", "r3");
        FAIL() << "no fault";
    } catch (const DatabaseFault& f) {
        EXPECT_EQ(f.messages, std::vector<std::string>({"データベース・エラー", "語根キー未発見"}));
    }
    db.FindRoot("IE", "r1");  // found before the broken root
    EXPECT_EQ(db.FoundRoot, (RootPosition{1, 0, 0}));
}

TEST_F(FixtureDatabase, CollectRootVariantsListsFormsInsteadOfTheirDerivative) {
    // The list is 1-based. The derivative "root" has forms of its own, so form-a to form-c take
    // its place and "root" itself is not listed.
    db.CollectRootVariants(2);
    ASSERT_EQ(db.VariantCount, 6);
    const std::vector<std::string> forms = {"trei-", "tribus", "form-a", "form-b", "form-c", "tribuere"};
    for (int i = 1; i <= db.VariantCount; ++i) EXPECT_EQ(db.VariantForm[static_cast<size_t>(i)], forms[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(db.VariantLang[1], "IE");
    db.CollectRootVariants(1);
    EXPECT_EQ(db.VariantCount, 1);
}

TEST(RootVariants, FamilyListStopsAtItsCapacity) {
    DbTextBuilder b;
    b.word(1, "a").rootMarker().root("1", "IE", "big");
    // The root plus 48 derivatives, each with forms f1 and f2. The list starts "big", then f1, f2
    // for each derivative, so f1 falls on even indexes such as 50, and the count stops at
    // kVariantCapacity.
    for (int d = 1; d <= 48; ++d) b.root("2", "L", "d" + std::to_string(d)).root("3", "L", "f1").root("", "L", "f2");
    b.affixMarker().affix("a-", "x").endMarker();
    Database db;
    db.LoadDatabase(b.text());
    db.CollectRootVariants(1);
    EXPECT_EQ(db.VariantCount, kVariantCapacity);
    EXPECT_EQ(db.VariantForm[50], "f1");
}

TEST(HeadwordHelpers, HomographDigits) {
    struct Case {
        const char* in;
        const char* stripped;
        const char* shown;
    };
    // Only one trailing digit from 1 to 9 is treated as a homograph number: it is stripped, or
    // shown in parentheses. A trailing 0 stays part of the word, and "7" alone strips to an empty
    // word.
    const std::vector<Case> cases = {
        {"port1", "port", "port(1)"}, {"wise2", "wise", "wise(2)"}, {"x9", "x", "x(9)"},
        {"ten", "ten", "ten"},        {"Dorothy", "Dorothy", "Dorothy"}, {"a0", "a0", "a0"},
        {"", "", ""},                 {"7", "", "(7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StripHomographDigit(c.in), c.stripped);
        EXPECT_EQ(DisplayHeadword(c.in), c.shown);
    }
}

// --- Malformed texts -------------------------------------------------------

struct Malformed {
    const char* name;
    std::string text;
    int line;             // expected 1-based line in the message
    const char* mention;  // a part of the message
};

// Joins the lines into one text in which each line ends with CR LF; the LF and CR cases depend on
// finding "a\r\n".
std::string crlf(const std::vector<std::string>& lines) {
    DbTextBuilder b;
    b.lines(lines);
    return b.text();
}

std::vector<std::string> recordLines(const std::string& level, const std::string& word) {
    std::vector<std::string> r(29);
    r[0] = level;
    r[3] = "意味";
    r[7] = word;
    return r;
}

std::vector<Malformed> malformedTexts() {
    std::vector<Malformed> cases;
    // A minimal valid ending: the "root" marker, one 4-line root entry, the "affix" marker, one
    // 4-line affix and "end". Appending it means each case differs from a valid text only in the
    // fault under test.
    auto tail = [] { return std::vector<std::string>{"root", "1", "n", "x", "", "affix", "a-", "m", "", "", "end"}; };
    auto with = [&](std::vector<std::string> head) {
        auto t = tail();
        head.insert(head.end(), t.begin(), t.end());
        return head;
    };
    cases.push_back({"level not a number", crlf(with(recordLines("1x", "a"))), 1, "数値ではありません"});
    cases.push_back({"level empty", crlf(with(recordLines("", "a"))), 1, "数値ではありません"});
    cases.push_back({"level negative", crlf(with(recordLines("-1", "a"))), 1, "数値ではありません"});
    // Levels 201 and above fail with a range message instead of a parse message.
    cases.push_back({"level above 200", crlf(with(recordLines("201", "a"))), 1, "範囲外"});
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 101; ++i) {
            auto r = recordLines("7", "w" + std::to_string(i));
            lines.insert(lines.end(), r.begin(), r.end());
        }
        cases.push_back({"101st record of a level", crlf(with(lines)), 100 * 29 + 1, "100 件を超えて"});
    }
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 2001; ++i) {
            auto r = recordLines("0", "w" + std::to_string(i));
            lines.insert(lines.end(), r.begin(), r.end());
        }
        cases.push_back({"2001st record of level 0", crlf(with(lines)), 2000 * 29 + 1, "2000 件を超えて"});
    }
    {
        auto lines = recordLines("1", "a");
        lines.resize(20);
        cases.push_back({"text ends inside a record", crlf(lines), 21, "途中で終わって"});
    }
    cases.push_back({"no root marker", crlf(recordLines("1", "a")), 30, "途中で終わって"});
    {
        auto lines = recordLines("1", "a");
        for (auto l : {"root", "1", "n", "x", ""}) lines.push_back(l);
        cases.push_back({"no affix marker", crlf(lines), 35, "affix"});
        for (auto l : {"affix", "a-", "m", "", ""}) lines.push_back(l);
        cases.push_back({"no end marker", crlf(lines), 40, "end"});
    }
    {
        auto lines = recordLines("1", "a");
        for (auto l : {"root", "2", "n", "x", "", "affix", "a-", "m", "", "", "end"}) lines.push_back(l);
        cases.push_back({"root section not opened by 1", crlf(lines), 31, "\"1\""});
    }
    {
        auto lines = recordLines("1", "a");
        lines.push_back("root");
        for (int r = 0; r < 5001; ++r)
            for (auto l : {"1", "L", "r", ""}) lines.push_back(l);
        for (auto l : {"affix", "a-", "m", "", "", "end"}) lines.push_back(l);
        cases.push_back({"5001 roots", crlf(lines), 30 + 5000 * 4 + 1, "5000"});
    }
    {
        auto lines = recordLines("1", "a");
        for (auto l : {"root", "1", "L", "r", ""}) lines.push_back(l);
        for (int d = 0; d < 49; ++d)
            for (auto l : {"2", "L", "d", ""}) lines.push_back(l);
        for (auto l : {"affix", "a-", "m", "", "", "end"}) lines.push_back(l);
        cases.push_back({"49 derivatives", crlf(lines), 34 + 48 * 4 + 1, "48"});
    }
    {
        auto lines = recordLines("1", "a");
        for (auto l : {"root", "1", "L", "r", "", "2", "L", "d", "", "3", "L", "f", ""}) lines.push_back(l);
        for (int k = 0; k < 5; ++k)
            for (auto l : {"L", "f", ""}) lines.push_back(l);
        for (auto l : {"affix", "a-", "m", "", "", "end"}) lines.push_back(l);
        cases.push_back({"6 forms", crlf(lines), 42 + 4 * 3 + 1, "5"});
    }
    {
        auto lines = recordLines("1", "a");
        for (auto l : {"root", "1", "L", "r", "", "affix"}) lines.push_back(l);
        for (int i = 0; i < 801; ++i)
            for (auto l : {"-x", "m", "", ""}) lines.push_back(l);
        lines.push_back("end");
        cases.push_back({"801 affixes", crlf(lines), 35 + 800 * 4 + 1, "800"});
    }
    {
        std::string t = crlf(with(recordLines("1", "a")));
        std::string bad = t;
        bad.replace(bad.find("a\r\n"), 3, "a\n");  // the headword line ends in LF alone
        cases.push_back({"LF without CR", bad, 8, "LF"});
        bad = t;
        bad.replace(bad.find("a\r\n"), 3, "a\rb\r\n");
        cases.push_back({"CR inside a line", bad, 8, "CR"});
    }
    return cases;
}

TEST(MalformedText, IsRejectedWithTheLineAndTheFault) {
    for (const auto& c : malformedTexts()) {
        SCOPED_TRACE(c.name);
        Database db;
        try {
            db.LoadDatabase(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            // The error must carry both the expected line and a message containing the mention
            // plus the line number in its line label.
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.line) + " 行目"), std::string::npos);
        }
    }
}

TEST(WellFormedText, CapacitiesExactlyFullLoad) {
    DbTextBuilder b;
    // 100 level-7 words fill that level exactly: the last one is (7−1)×100 + 100 = 700.
    for (int i = 0; i < 100; ++i) b.word(7, "w" + std::to_string(i));
    b.rootMarker().root("1", "L", "r");
    // 48 derivatives, each with five forms (one marked "3" and four unmarked), reach [48][5]
    // without overflowing.
    for (int d = 0; d < 48; ++d) b.root("2", "L", "d").root("3", "L", "f").root("", "L", "f").root("", "L", "f").root("", "L", "f").root("", "L", "f");
    b.affixMarker();
    for (int i = 0; i < 800; ++i) b.affix("-x" + std::to_string(i), "m");
    b.endMarker();
    Database db;
    db.LoadDatabase(b.text());
    EXPECT_EQ(db.MainTable[700].Word, "w99");
    EXPECT_EQ(db.RootTable[1][48][5].Lang, "L");
    EXPECT_EQ(db.AffixCount, 800);
}

TEST(WellFormedText, LastLineWithoutLineEndAndTrailingTextAfterEnd) {
    std::string t = DbTextBuilder().word(1, "a").minimalTail().text();
    Database db;
    // Dropping the final CR LF must still load every section, including the single affix.
    db.LoadDatabase(t.substr(0, t.size() - 2));  // "end" without CR LF
    EXPECT_EQ(db.AffixCount, 1);
    // Reloading with text after "end" must succeed, since anything after the end marker is
    // ignored.
    db.LoadDatabase(t + "anything\r\n");
    EXPECT_EQ(db.MainTable[1].Word, "a");
}

TEST(FullSizeText, LoadsWithTheShippedCounts) {
    Database db;
    db.LoadDatabase(morvelia::testing::fullSizeDatabaseText());
    EXPECT_EQ(db.MainTable.recordCount(), 6833);
    EXPECT_EQ(db.RootTable.entryCount(), 4815);
    EXPECT_EQ(db.RootCount, 1523);
    EXPECT_EQ(db.AffixCount, 691);
    EXPECT_EQ(db.WordNumberOf("word5000"), 5000);
    // The loaded tables must take less than 10 MiB.
    EXPECT_LT(db.tableBytes(), 10u * 1024 * 1024);
}

}  // namespace
