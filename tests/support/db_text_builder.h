// Builds database texts for tests and benchmarks: lines are written in UTF-8
// and converted to CP932 with CR LF line ends.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace morvelia::testing {

class DbTextBuilder {
public:
    // One word record. `lines` sets record lines by number (1..28); the level
    // goes to line 0, `headword` to line 7 and `meaning` to line 3.
    DbTextBuilder& word(int level, const std::string& headword, const std::string& meaning = "意味",
                        const std::map<int, std::string>& lines = {});
    // A record given as all 29 lines.
    DbTextBuilder& record(const std::vector<std::string>& lines29);
    // Any line, as it is.
    DbTextBuilder& line(const std::string& utf8);
    DbTextBuilder& lines(const std::vector<std::string>& utf8);
    DbTextBuilder& rootMarker() { return line("root"); }
    DbTextBuilder& root(const std::string& marker, const std::string& lang, const std::string& form,
                        const std::string& gloss = "");
    DbTextBuilder& affixMarker() { return line("affix"); }
    DbTextBuilder& affix(const std::string& key, const std::string& meaning, const std::string& lang = "",
                         const std::string& origin = "");
    DbTextBuilder& endMarker() { return line("end"); }

    // Minimal root and affix sections and the end marker.
    DbTextBuilder& minimalTail();

    const std::vector<std::string>& utf8Lines() const { return lines_; }
    // The text in CP932 with CR LF after every line.
    std::string text() const;

    // A complete course: `levels` study levels of `perLevel` words named
    // "w<number>" with meanings "意味<number>", plus a minimal tail.
    static DbTextBuilder course(int levels = 50, int perLevel = 100);
    // The same course with headwords of letters only ("aab", "aac", ...: see
    // LetterHeadword), so a test can type every answer.
    static DbTextBuilder letterCourse(int levels = 50, int perLevel = 100);

private:
    std::vector<std::string> lines_;
};

// A headword of lower-case letters for word number n (1 -> "aab").
std::string LetterHeadword(int n);

// A full-size text like the shipped one: 6833 word records (5000 study words,
// 1777 relatives in levels 51..79, 5 single ones and 51 of level 0), 4815 root
// entries (1523 roots) and 691 affixes.
std::string fullSizeDatabaseText();

}  // namespace morvelia::testing

namespace morvelia {
class Database;
}

namespace morvelia::testing {

// That text loaded once and kept for the whole run (benchmarks).
const Database& fullSizeDatabase();

}  // namespace morvelia::testing
