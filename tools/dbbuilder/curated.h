// Our own hand-kept lists in data/: which words to leave out or take in,
// levels fixed by hand, contraction parts, and the reviewed meaning rows.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dbbuilder {

struct ForcedLevel {
    std::string headword;
    int level = 0;
    int position = 0;  // 1..100 within the level, 0 = by frequency
};

struct MeaningRow {
    int number = 0;
    std::string headword;
    std::array<std::string, 4> meaning;
    std::string status;  // "auto" or "reviewed"
    std::string file;
    int line = 0;
};

struct Curated {
    std::set<std::string> exclude;         // lower-case lemmas
    std::vector<std::string> include;      // headwords as spelled
    std::vector<ForcedLevel> forced;
    std::map<std::string, std::string> formLemma;  // "t" -> "not"
    std::map<std::string, MeaningRow> reviewed;    // headword -> reviewed row
};

// A list file: one entry a line; "#" starts a comment; blank lines skipped.
std::vector<std::string> readListFile(const std::string& path);
// Tab-separated rows of a file, comments and blank lines skipped; each row
// remembers its line number in [0] of the returned pair.
std::vector<std::pair<int, std::vector<std::string>>> readTsvFile(const std::string& path);

// Meaning rows of one batch file. Throws std::runtime_error naming file and
// line on a malformed row.
std::vector<MeaningRow> readMeaningRows(const std::string& path);
// One row as the batch file holds it.
std::string formatMeaningRow(const MeaningRow& r);

// Reads data/ (files that do not exist read as empty).
Curated loadCurated(const std::string& dataDir);

}  // namespace dbbuilder
