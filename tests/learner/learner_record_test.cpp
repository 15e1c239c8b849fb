/*
 * Tests how a learner record is created, saved, loaded, migrated and recovered on disk, using a
 * temporary folder and a three-word database built in memory. The record file is CR LF text: 31
 * header lines, then four lines for each of 22000 word numbers, the headword followed by Mastery,
 * Attempts and MasteredAt. LoadLearnerRecord reports Fresh, Loaded, Upgraded or Damaged and writes
 * a fresh or rewritten file straight away. A save goes through a temporary file, so a failed save
 * leaves the old file as it was. Window positions pass through FixedRecordWindows, which records
 * the moves a load asks for.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "database/database.h"
#include "db_text_builder.h"
#include "learner/learner_record.h"

using namespace morvelia;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so CR LF pairs and CP932 bytes reach the checks unchanged.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Truncates the file and writes the bytes as given; binary mode keeps CR LF from being altered.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lines split at CR LF; fails the test on a line end of any other kind.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // Every line, the last one included, must end in CR LF; a final line without it fails the test
    // and is dropped from the result.
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        if (end == std::string::npos) break;
        std::string line = text.substr(pos, end - pos);
        // A bare LF inside a line is reported as well.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        lines.push_back(line);
        pos = end + 2;
    }
    return lines;
}

// Puts CR LF after every line, the last one included, matching what crlfLines requires.
std::string joinCrlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

class RecordFile : public ::testing::Test {
protected:
    // The database has come and door at level 1, as words 1 and 2, and port1 at level 2, as word
    // 101.
    void SetUp() override {
        db.LoadDatabase(morvelia::testing::DbTextBuilder()
                            .word(1, "come", "来る")
                            .word(1, "door", "ドア")
                            .word(2, "port1", "港")
                            .minimalTail()
                            .text());
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/learner_test_XXXXXX";
        dir = mkdtemp(tmpl);
        windows.Main = {84, 112};
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file() const { return dir / "UserData.txt"; }

    // A record with non-fresh values in every field, saved as the current layout.
    std::vector<std::string> currentLayoutLines() {
        // Every value set below differs from the fresh record's, so a migration that fell back to
        // a fresh value shows up in the checks.
        LearnerRecord r;
        r.ResetToFresh(db, windows.Main);
        r.CurrentLevel = 7;
        r.CycleCount = 412;
        r.ColourTheme = 5;
        r.AnnounceCount = 0;
        r.SoundVolume = 2500;
        r.UserTable[1].Mastery = 1000;
        r.UserTable[1].Attempts = 3;
        r.UserTable[1].MasteredAt = 40;
        r.UserTable[2].Mastery = 350;
        r.UserTable[2].Attempts = 1;
        return crlfLines(r.RecordText(windows));
    }

    Database db;
    fs::path dir;
    FixedRecordWindows windows;
};

TEST_F(RecordFile, FreshRecordIsCreatedAtOnceLineForLine) {
    // Files with these names are deleted when a fresh record is created.
    writeFile(dir / "User.txt", "old");
    writeFile(dir / "User2.txt", "old");
    LearnerRecord rec;
    LoadReport report = rec.LoadLearnerRecord(dir, db, windows);

    EXPECT_EQ(report.outcome, LoadReport::Outcome::Fresh);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_TRUE(rec.FirstRun);
    EXPECT_FALSE(fs::exists(dir / "User.txt"));
    EXPECT_FALSE(fs::exists(dir / "User2.txt"));
    EXPECT_TRUE(windows.Moves.empty()) << "a fresh record keeps the centred window";

    std::vector<std::string> lines = crlfLines(readFile(file()));
    // 31 header lines plus 4 × 22000 word lines gives 88031.
    ASSERT_EQ(lines.size(), 88031u);
    const std::vector<std::string> header = {"34", "1", "0",    "",  "1", "2", "1", "2",   "2",   "1", "3",
                                             "1",  "1", "1",    "2", "1", "4000", "1", "0", "1",   "1", "174",
                                             "762", "1", "84",  "112", "0", "0", "0",    "0", "0"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 31), header);
    const std::vector<std::string> firstWords = {"come", "0", "0", "0", "door", "0", "0", "0"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 31, lines.begin() + 39), firstWords);
    // Word 101 is "port1"; word 5099 has no record: an empty line and three zeros.
    EXPECT_EQ(lines[31 + 4 * 100], "port1");
    // 31 + 4 × 5098 = 20423 is the first of word 5099's four lines.
    size_t w5099 = 31 + 4 * (5099 - 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(w5099), lines.begin() + static_cast<long>(w5099) + 4),
              (std::vector<std::string>{"", "0", "0", "0"}));
}

TEST_F(RecordFile, RoundTripKeepsEveryValue) {
    LearnerRecord a;
    a.ResetToFresh(db, windows.Main);
    int32_t v = 1;
    // Every setting within its range, each different from its fresh value where possible.
    a.CurrentLevel = 50;
    a.CongratsAt = 2411;
    a.CompletionState = "Done5000";
    a.ColourTheme = 7;
    a.GaugeSpeed = 4;
    a.StartupMode = 2;
    a.ChoiceDelay = 3;
    a.MasteryRise = 1;
    a.PronDisplay = 4;
    a.PointerTheme = 2;
    a.ChartColour = 4;
    a.ChartSize = 2;
    a.PopupHints = 2;
    a.RelatedWords = 1;
    a.SoundSet = 3;
    a.SoundVolume = -5000;
    a.AgentVoice = 4;
    a.SpeakAfterQuestion = 1;
    a.SpeakAfterJudgement = 0;
    a.SpeakOnSpace = 0;
    a.AgentTop = -40;
    a.AgentLeft = 1900;
    a.AnnounceCount = 0;
    a.OriginTop = 10;
    a.OriginLeft = 20;
    a.OriginWidth = 300;
    a.OriginHeight = 200;
    a.CycleCount = 2110;
    // Every 97th number from 1 gets values from v: Mastery (v·50) mod 1001 stays within 0 to 1000
    // and Attempts is v mod 9, e.g. v = 21 gives Mastery 49 and Attempts 3.
    for (int n = 1; n <= kWordCapacity; n += 97) {
        a.UserTable[static_cast<size_t>(n)].Mastery = (v * 50) % 1001;
        a.UserTable[static_cast<size_t>(n)].Attempts = v % 9;
        a.UserTable[static_cast<size_t>(n)].MasteredAt = v * 3;
        ++v;
    }
    // Number 22000 has no record in this database, yet the text stored for it must survive the
    // load.
    a.UserTable[22000].Word = "\x83\x65\x83\x58\x83\x67";  // CP932 bytes are carried as they are
    // The main window is saved at this position, so the second load must ask for exactly one move
    // back to it.
    windows.Main = {-8, 1500};
    ASSERT_TRUE(a.SaveLearnerRecord(dir, windows));

    // later starts at the fresh position, so any move it records can only come from the file.
    FixedRecordWindows later;
    later.Main = {84, 112};
    LearnerRecord b;
    LoadReport report = b.LoadLearnerRecord(dir, db, later);
    EXPECT_EQ(report.outcome, LoadReport::Outcome::Loaded);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_FALSE(b.FirstRun);
    ASSERT_EQ(later.Moves.size(), 1u);
    EXPECT_EQ(later.Moves[0].Top, -8);
    EXPECT_EQ(later.Moves[0].Left, 1500);
    // Saving b again reproduces a's file byte for byte.
    EXPECT_EQ(b.RecordText(later), a.RecordText(windows));
    EXPECT_EQ(b.CompletionState, "Done5000");
    EXPECT_EQ(b.CycleCount, 2110);
    EXPECT_EQ(b.UserTable[22000].Word, a.UserTable[22000].Word);
}

TEST_F(RecordFile, EtymologyBoundsAreLiveWhileAnAnswerIsShown) {
    LearnerRecord r;
    r.ResetToFresh(db, windows.Main);
    r.OriginTop = 5;
    r.OriginLeft = 6;
    r.OriginWidth = 7;
    r.OriginHeight = 8;
    windows.Etymology = {100, 200, 640, 480};
    struct Case {
        bool live;
        std::vector<std::string> lines27to30;
    };
    for (const Case& c : {Case{true, {"100", "200", "640", "480"}}, Case{false, {"5", "6", "7", "8"}}}) {
        windows.EtymologyLive = c.live;
        auto lines = crlfLines(r.RecordText(windows));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 26, lines.begin() + 30), c.lines27to30) << c.live;
    }
}

TEST_F(RecordFile, OlderLayoutsLoadAndAreRewrittenAtOnce) {
    const std::vector<std::string> current = currentLayoutLines();
    struct Case {
        const char* name;
        std::function<std::vector<std::string>(std::vector<std::string>)> make;
        int layout;
        int32_t currentLevel, announceCount, soundVolume, agentTop, agentLeft;
        const char* firstLineAfter;  // line 1 of the file after loading
    };
    const std::vector<Case> cases = {
        {"version3",
         [](std::vector<std::string> l) {
             l[0] = "version3";
             l.erase(l.begin() + 23);  // line 24, AnnounceCount
             return l;
         },
         kLayoutVersion3, 7, 1, 2500, 174, 762, "34"},
        {"oldest",
         [](std::vector<std::string> l) {
             std::vector<std::string> o = {"12"};
             o.insert(o.end(), l.begin() + 2, l.begin() + 15);  // lines 3..15
             o.push_back("whatever");                            // the ignored line
             o.push_back(l[15]);                                 // SoundSet
             o.insert(o.end(), l.begin() + 24, l.end());         // lines 25 onwards
             return o;
         },
         // Word 1 of level 1 is mastered, word 2 is not: study resumes at level 1.
         kLayoutOldest, 1, 1, 4000, 90, 650, "34"},
        {"a later number reads as the current layout",
         [](std::vector<std::string> l) {
             l[0] = "35";
             return l;
         },
         kLayoutCurrent, 7, 0, 2500, 174, 762, "35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), joinCrlf(c.make(current)));
        LearnerRecord r;
        LoadReport report = r.LoadLearnerRecord(dir, db, windows);
        EXPECT_EQ(report.layout, c.layout);
        // Layouts numbered below 33 report Upgraded; the others report Loaded.
        EXPECT_EQ(report.outcome, c.layout < 33 ? LoadReport::Outcome::Upgraded : LoadReport::Outcome::Loaded);
        EXPECT_EQ(r.CurrentLevel, c.currentLevel);
        EXPECT_EQ(r.AnnounceCount, c.announceCount);
        EXPECT_EQ(r.SoundVolume, c.soundVolume);
        EXPECT_EQ(r.AgentTop, c.agentTop);
        EXPECT_EQ(r.AgentLeft, c.agentLeft);
        // Whatever the file's layout, the loaded record holds version 34.
        EXPECT_EQ(r.RecordVersion, 34);
        EXPECT_EQ(r.ColourTheme, 5);
        EXPECT_EQ(r.CycleCount, 412);
        EXPECT_EQ(r.UserTable[1].MasteredAt, 40);
        EXPECT_EQ(r.UserTable[2].Mastery, 350);

        // A full 88031-line file after loading shows each file was written out in the current
        // shape at once.
        auto after = crlfLines(readFile(file()));
        ASSERT_EQ(after.size(), 88031u);
        EXPECT_EQ(after[0], c.firstLineAfter);
        EXPECT_EQ(after[23], std::to_string(c.announceCount));
    }
}

TEST_F(RecordFile, HeaderFixesAfterReading) {
    const std::vector<std::string> current = currentLayoutLines();
    struct Case {
        int line;  // 1-based
        const char* stored;
        // A pointer to member lets a single loop check a different field in each case.
        int32_t LearnerRecord::*member;
        int32_t expected;
    };
    // Negative origin coordinates become 0 and SoundSet 0 becomes 1, while in-range values and a
    // negative AgentTop are kept; none of these makes the file count as damaged.
    const std::vector<Case> cases = {
        {28, "-20", &LearnerRecord::OriginLeft, 0},   {27, "-30", &LearnerRecord::OriginTop, 0},
        {16, "0", &LearnerRecord::SoundSet, 1},       {28, "15", &LearnerRecord::OriginLeft, 15},
        {22, "-40", &LearnerRecord::AgentTop, -40},   {16, "4", &LearnerRecord::SoundSet, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.stored);
        auto lines = current;
        lines[static_cast<size_t>(c.line - 1)] = c.stored;
        writeFile(file(), joinCrlf(lines));
        LearnerRecord r;
        EXPECT_EQ(r.LoadLearnerRecord(dir, db, windows).outcome, LoadReport::Outcome::Loaded);
        EXPECT_EQ(r.*(c.member), c.expected);
    }
}

TEST_F(RecordFile, DamagedFileIsSetAsideAndAFreshRecordStarts) {
    const std::vector<std::string> current = currentLayoutLines();
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        const char* reasonPart;  // UTF-8 fragment the message must carry
    };
    // Each case rebuilds its bytes from current, which is captured by reference and outlives every
    // case.
    auto edit = [&](int line, std::string v) {
        return [&current, line, v] {
            auto l = current;
            l[static_cast<size_t>(line - 1)] = v;
            return joinCrlf(l);
        };
    };
    const std::vector<Case> cases = {
        {"empty file", [] { return std::string(); }, "空"},
        {"truncated", [&] { return joinCrlf({current.begin(), current.begin() + 5000}); }, "行数が足りません"},
        {"cut inside the header", [&] { return joinCrlf({current.begin(), current.begin() + 12}); }, "行数が足りません"},
        {"letters where a number belongs", edit(31, "12a"), "31 行目"},
        {"mastery word 3 not numeric", edit(31 + 4 * 2 + 2, "x"), "単語番号 3"},
        {"mastery above 1000", edit(31 + 2, "1001"), "範囲"},
        {"negative attempts", edit(31 + 3, "-1"), "範囲"},
        {"level 0", edit(2, "0"), "CurrentLevel"},
        {"level 51", edit(2, "51"), "CurrentLevel"},
        {"gauge speed 5", edit(6, "5"), "GaugeSpeed"},
        {"unknown completion state", edit(4, "Done"), "CompletionState"},
        {"course finished below the last level", edit(4, "Done5000"), "CurrentLevel"},
        {"number too large", edit(31, "99999999999"), "数値"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder so each case sees only the file it writes and its own set-aside copy.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        const std::string bytes = c.bytes();
        writeFile(file(), bytes);
        LearnerRecord r;
        LoadReport report = r.LoadLearnerRecord(dir, db, windows);
        ASSERT_EQ(report.outcome, LoadReport::Outcome::Damaged);
        ASSERT_FALSE(report.setAside.empty());
        EXPECT_EQ(report.setAside.parent_path(), dir);
        // rfind at position 0 checks that the set-aside name starts with this prefix.
        EXPECT_EQ(report.setAside.filename().string().rfind("UserData.damaged-", 0), 0u);
        EXPECT_EQ(readFile(report.setAside), bytes) << "the damaged bytes are kept";
        ASSERT_EQ(report.messages.size(), 1u);
        // The single message must name the set-aside path and carry the case's reason.
        EXPECT_NE(report.messages[0].find(report.setAside.string()), std::string::npos);
        EXPECT_NE(report.messages[0].find(c.reasonPart), std::string::npos) << report.messages[0];
        // A fresh record is in memory and on disk.
        EXPECT_TRUE(r.FirstRun);
        EXPECT_EQ(r.CurrentLevel, 1);
        EXPECT_EQ(r.UserTable[1].Mastery, 0);
        EXPECT_EQ(r.UserTable[1].Word, "come");
        EXPECT_EQ(crlfLines(readFile(file())).size(), 88031u);
    }
}

TEST_F(RecordFile, FailedWriteKeepsTheOldFileAndSaysSoInJapanese) {
    LearnerRecord r;
    ASSERT_EQ(r.LoadLearnerRecord(dir, db, windows).outcome, LoadReport::Outcome::Fresh);
    const std::string before = readFile(file());
    r.UserTable[1].Mastery = 600;

    // The temporary file cannot be created: a folder stands in its place.
    fs::create_directory(dir / (".UserData.txt.saving-" + std::to_string(::getpid())));
    // The temporary name includes the process id, so the folder created above blocks exactly this
    // save.
    SaveResult res = r.SaveLearnerRecord(dir, windows);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.message.find("保存できませんでした"), std::string::npos);
    EXPECT_NE(res.message.find("そのまま残っています"), std::string::npos);
    // The failed save leaves the file from the fresh load unchanged, byte for byte.
    EXPECT_EQ(readFile(file()), before);

    // A folder that does not exist.
    SaveResult missing = r.SaveLearnerRecord(dir / "missing", windows);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("フォルダが見つかりません"), std::string::npos);

    // Once the obstacle is gone the same record saves, with no temporary file left.
    fs::remove(dir / (".UserData.txt.saving-" + std::to_string(::getpid())));
    EXPECT_TRUE(r.SaveLearnerRecord(dir, windows).ok);
    EXPECT_EQ(crlfLines(readFile(file()))[32], "600");  // Mastery of word 1
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    // A single entry in the folder means UserData.txt is the only file there.
    EXPECT_EQ(entries, 1);
}

// Loading from a folder that does not exist still gives a fresh record in memory, with one message
// saying it could not be saved.
TEST_F(RecordFile, FreshRecordInAFolderThatCannotBeWrittenIsReported) {
    LearnerRecord r;
    LoadReport report = r.LoadLearnerRecord(dir / "missing", db, windows);
    EXPECT_EQ(report.outcome, LoadReport::Outcome::Fresh);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_NE(report.messages[0].find("保存できませんでした"), std::string::npos);
    EXPECT_EQ(r.UserTable[2].Word, "door");
}

}  // namespace
