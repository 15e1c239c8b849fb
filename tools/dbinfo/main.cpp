// dbinfo: loads a database text and prints its figures.
//
//   dbinfo                 the text embedded in the program
//   dbinfo FILE            a text file (CP932, CR LF)
//
// It also checks every pronunciation code: a code with a token outside the
// notation is listed, and the tool then exits with status 3.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "database/database.h"
#include "database/sjis.h"
#include "presentation/pron_tokens.h"

using namespace morvelia;

namespace {

// Converts CP932 text to UTF-8 for printing; bytes that are not valid CP932 print as a fixed
// placeholder instead of ending the run.
std::string show(Text t) {
    try {
        return cp932ToUtf8(t);
    } catch (const EncodingError&) {
        return "(CP932 ではないバイト列)";
    }
}

}  // namespace

// Exit status is 2 when the file cannot be opened, 1 when the database text fails to load, 3 when
// any pronunciation code has a token outside the notation, and 0 otherwise.
int main(int argc, char** argv) {
    std::string text;
    std::string source;
    if (argc > 1) {
        std::ifstream f(argv[1], std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "dbinfo: cannot open %s\n", argv[1]);
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        source = argv[1];
    } else {
        text = std::string(EmbeddedDatabaseText());
        source = "(embedded)";
    }
    // The size is taken before the text is moved into the database.
    size_t bytes = text.size();
    Database db;
    // The timing covers LoadDatabase alone, not reading the file.
    auto t0 = std::chrono::steady_clock::now();
    try {
        db.LoadDatabase(std::move(text));
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "dbinfo: %s\n", e.what());
        return 1;
    }
    auto t1 = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();

    std::printf("source        %s\n", source.c_str());
    std::printf("bytes         %zu\n", bytes);
    std::printf("load time     %.3f ms\n", ms);
    std::printf("table bytes   %zu (beyond the text)\n", db.tableBytes());
    std::printf("word records  %d\n", db.MainTable.recordCount());
    std::printf("root entries  %d\n", db.RootTable.entryCount());
    std::printf("RootCount     %d\n", db.RootCount);
    std::printf("AffixCount    %d\n", db.AffixCount);

    std::map<int, int> perLevel;
    // Records with Level 0 are empty slots and are left out of the level counts.
    for (int n = 1; n <= kWordCapacity; ++n)
        if (db.MainTable[n].Level != 0) ++perLevel[db.MainTable[n].Level];
    std::printf("records per level:");
    int col = 0;
    for (const auto& [level, count] : perLevel) {
        // Prints ten counts per row; the kLevelZero level is shown as 0.
        std::printf("%s%3d:%-4d", col % 10 == 0 ? "\n  " : " ", level == kLevelZero ? 0 : level, count);
        ++col;
    }
    std::printf("\n");
    // Prints a few sample record numbers; an empty slot shows "(none)" as its word.
    for (int n : {1, 4001, 5000, 20001}) {
        const TMainTable& w = db.MainTable[n];
        std::printf("word %-5d    %s  [level %d]  %s\n", n, w.Word.empty() ? "(none)" : show(w.Word).c_str(),
                    w.Level, show(w.Meaning[0]).c_str());
    }

    // Pronunciation codes: every token must be one the glyph set draws.
    std::map<std::string, int> tokenUse;
    int codes = 0, widest = 0, widestWord = 0;
    for (int n = 1; n <= kWordCapacity; ++n) {
        const TMainTable& w = db.MainTable[n];
        if (w.Level == 0) continue;
        // Both pronunciation fields are checked, and empty ones are skipped.
        for (int f : {0, 1}) {
            if (w.Pron[f].empty()) continue;
            ++codes;
            // As drawn: a leading space, then the code.
            const int px = PronunciationAdvance(" " + std::string(w.Pron[f])) - kGlyphGap;
            if (px > widest) {
                widest = px;
                widestWord = n;
            }
            for (std::string_view t : TokenizePronunciation(w.Pron[f])) ++tokenUse[std::string(t)];
        }
    }
    // The token tally above only counts uses; FindBadPronunciationCodes decides which tokens lie
    // outside the notation.
    const std::vector<BadPronunciation> bad = FindBadPronunciationCodes(db);
    std::printf("pron codes    %d, %zu distinct tokens, %zu with tokens outside the notation\n", codes,
                tokenUse.size(), bad.size());
    if (widestWord)
        std::printf("widest code   %d px (word %d %s; a row shows %d)\n", widest, widestWord,
                    show(db.MainTable[widestWord].Word).c_str(), 525 - 4);
    for (const BadPronunciation& b : bad)
        std::printf("  word %-5d %s  Pron[%d] \"%s\": no glyph for \"%s\"\n", b.wordNumber,
                    show(db.MainTable[b.wordNumber].Word).c_str(), b.pronField, show(b.code).c_str(),
                    show(b.token).c_str());
    return bad.empty() ? 0 : 3;
}
