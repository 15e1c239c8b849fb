/*
 * Reads the hand-kept lists of data/ into a Curated. Plain lists go through readListFile and
 * tab-separated tables through readTsvFile; both return nothing for a missing file. Meaning
 * batches go through readMeaningRows, which validates each row and throws with file and line.
 * loadCurated merges seed.tsv and the sorted batch files into one map of reviewed rows: a batch
 * row beats a seed row, and two batches that review a headword with different meanings stop the
 * build.
 */
#include "curated.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "util.h"

namespace dbbuilder {

namespace fs = std::filesystem;

std::vector<std::string> readListFile(const std::string& path) {
    std::vector<std::string> out;
    if (!fs::exists(path)) return out;
    for (const auto& raw : splitLines(readFile(path))) {
        std::string_view line = raw;
        size_t hash = line.find('#');
        // Everything from the first '#' on is dropped, so an entry cannot contain '#': "apple #
        // fruit" yields "apple".
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (!line.empty()) out.emplace_back(line);
    }
    return out;
}

std::vector<std::pair<int, std::vector<std::string>>> readTsvFile(const std::string& path) {
    std::vector<std::pair<int, std::vector<std::string>>> out;
    if (!fs::exists(path)) return out;
    int n = 0;
    for (const auto& line : splitLines(readFile(path))) {
        ++n;
        // Unlike readListFile, only a '#' in the first column marks a comment. n still counts
        // skipped lines, so reported numbers match the file's own line numbers.
        if (trim(line).empty() || line[0] == '#') continue;
        auto f = split(line, '\t');
        // Each field is trimmed, so a field of only spaces becomes empty, and a trailing tab still
        // yields an empty last field.
        for (auto& x : f) x = std::string(trim(x));
        out.emplace_back(n, std::move(f));
    }
    return out;
}

std::vector<MeaningRow> readMeaningRows(const std::string& path) {
    std::vector<MeaningRow> rows;
    for (auto& [line, f] : readTsvFile(path)) {
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(path + ":" + std::to_string(line) + ": " + why);
        };
        if (f.size() != 7) fail("expected 7 tab-separated fields (number, headword, four meanings, status), got " + std::to_string(f.size()));
        MeaningRow r;
        r.file = path;
        r.line = line;
        r.number = std::atoi(f[0].c_str());
        r.headword = f[1];
        for (size_t k = 0; k < 4; ++k) r.meaning[k] = f[2 + k];
        r.status = f[6];
        if (r.headword.empty()) fail("empty headword");
        // Only reviewed rows must have a first meaning and no gaps; an auto row may leave any
        // meaning empty.
        if (r.status != "auto" && r.status != "reviewed") fail("status must be auto or reviewed, not \"" + r.status + "\"");
        if (r.status == "reviewed") {
            if (r.meaning[0].empty()) fail("a reviewed row needs a first meaning");
            // With meanings "a", "", "c" the third is filled after an empty second, so the row is
            // refused.
            for (size_t k = 1; k < 4; ++k)
                if (!r.meaning[k].empty() && r.meaning[k - 1].empty()) fail("meanings must be filled from the left");
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string formatMeaningRow(const MeaningRow& r) {
    return std::to_string(r.number) + "\t" + r.headword + "\t" + r.meaning[0] + "\t" + r.meaning[1] + "\t" +
           r.meaning[2] + "\t" + r.meaning[3] + "\t" + r.status + "\n";
}

Curated loadCurated(const std::string& dataDir) {
    Curated c;
    for (const auto& w : readListFile(dataDir + "/exclude.txt")) c.exclude.insert(toLower(w));
    c.include = readListFile(dataDir + "/include.txt");
    for (auto& [line, f] : readTsvFile(dataDir + "/forced-level.tsv")) {
        if (f.size() < 2) throw std::runtime_error("forced-level.tsv:" + std::to_string(line) + ": headword and level expected");
        // A missing third column gives position 0, which places the word by frequency.
        ForcedLevel fl{f[0], std::atoi(f[1].c_str()), f.size() > 2 ? std::atoi(f[2].c_str()) : 0};
        if (fl.level < 1 || fl.level > 50 || fl.position < 0 || fl.position > 100)
            throw std::runtime_error("forced-level.tsv:" + std::to_string(line) + ": level 1..50, position 0..100");
        c.forced.push_back(fl);
    }
    for (auto& [line, f] : readTsvFile(dataDir + "/form-lemma.tsv")) {
        if (f.size() < 2) throw std::runtime_error("form-lemma.tsv:" + std::to_string(line) + ": form and lemma expected");
        // Both sides are lower-cased, and a later row for the same form overwrites an earlier one.
        c.formLemma[toLower(f[0])] = toLower(f[1]);
    }
    std::vector<std::string> batchFiles;
    std::string dir = dataDir + "/meanings";
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            // Only batch-*.tsv and retired.tsv take part here; seed.tsv is read separately below.
            if ((startsWith(name, "batch-") || name == "retired.tsv") && endsWith(name, ".tsv")) batchFiles.push_back(e.path().string());
        }
    // Directory order is unspecified. Sorting by path fixes which file's row is kept first and is
    // named in a conflict.
    std::sort(batchFiles.begin(), batchFiles.end());
    // Hand-written rows for words no source translates; a batch row overrides one.
    std::map<std::string, MeaningRow> seeds;
    if (fs::exists(dir + "/seed.tsv"))
        for (auto& r : readMeaningRows(dir + "/seed.tsv")) {
            if (r.status != "reviewed") throw std::runtime_error(r.file + ":" + std::to_string(r.line) + ": seed rows are reviewed rows");
            seeds[r.headword] = r;
        }
    for (const auto& f : batchFiles)
        for (auto& r : readMeaningRows(f))
            if (r.status == "reviewed") {
                // The first batch to review a headword keeps it. A later row with identical
                // meanings is accepted silently; a row with differing meanings throws.
                auto [it, fresh] = c.reviewed.emplace(r.headword, r);
                if (!fresh && it->second.meaning != r.meaning)
                    throw std::runtime_error(r.file + ":" + std::to_string(r.line) + ": " + r.headword +
                                             " is also reviewed in " + it->second.file + ":" + std::to_string(it->second.line) +
                                             " with other meanings");
            }
    // emplace never overwrites, so a seed row only fills in headwords no batch reviewed.
    for (auto& [head, r] : seeds) c.reviewed.emplace(head, r);
    return c;
}

}  // namespace dbbuilder
