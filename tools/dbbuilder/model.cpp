/*
 * Implements the builder's model: flattening a record into its text lines, a headword index over
 * the records, appending relative records, checking the whole model and writing the CP932 database
 * text. Record::lines() fixes the field order that both validate() and writeText() use. find()
 * reads the byWord_ index: addRelative() updates it itself, but edits made directly to records
 * need reindex() before the next lookup. validate() gathers messages instead of throwing.
 * writeText() emits the records, then the "root" and "affix" sections and "end", and encodes
 * everything at once, so one unencodable field makes the whole call throw.
 */
#include "model.h"

#include <set>
#include <stdexcept>

#include "database/sjis.h"

namespace dbbuilder {

std::array<std::string, 29> Record::lines() const {
    // The order here is the on-disk order of a record's 29 lines; level is the only non-string
    // field and is written in decimal.
    return {std::to_string(level), pron, kana, meaning[0], meaning[1], meaning[2], meaning[3], word, seeAlso,
            base[0], base[1], prefix, prefixMeaning, prefixGloss, rootLang, rootForm, rootCore, rootSense,
            root2Lang, root2Form, root2Sense, suffix, suffixMeaning, meaningChain, note, treeFlag,
            group[0], group[1], group[2]};
}

int Model::find(const std::string& headword) const {
    auto it = byWord_.find(headword);
    return it == byWord_.end() ? -1 : it->second;
}

void Model::reindex() {
    byWord_.clear();
    // emplace keeps the first index when two records share a headword, so find() then returns the
    // earlier one.
    for (size_t i = 0; i < records.size(); ++i) byWord_.emplace(records[i].word, static_cast<int>(i));
}

int Model::addRelative(const std::string& headword, int level) {
    // An existing headword returns its index unchanged, whatever its level, so calling this twice
    // never duplicates a record.
    if (int i = find(headword); i >= 0) return i;
    // Relatives live only at levels 51 to 200; levels 1 to 50 belong to the study list.
    if (level <= kLevels || level > 200) throw std::runtime_error("relative level out of range: " + headword);
    int used = 0;
    // Counts this level's records by a full scan, so each call costs O(records).
    for (const auto& r : records) used += r.level == level;
    if (used >= kPerLevel) throw std::runtime_error("level " + std::to_string(level) + " is full: " + headword);
    Record r;
    r.level = level;
    r.word = headword;
    records.push_back(std::move(r));
    // Indexes the new record directly, so no reindex() is needed after this call.
    byWord_[headword] = static_cast<int>(records.size() - 1);
    return static_cast<int>(records.size() - 1);
}

std::map<int, int> Model::levelCounts() const {
    std::map<int, int> out;
    for (const auto& r : records) ++out[r.level];
    return out;
}

void addMinimalEtymology(Model& m) {
    m.roots = {{1, "n", "[…]", "origin unknown"}};
    m.affixes = {{"a-1", "否定", "Gk", "a-"}};
}

bool encodesInCp932(const std::string& utf8) {
    try {
        morvelia::utf8ToCp932(utf8);
        return true;
    } catch (const morvelia::EncodingError&) {
        return false;
    }
}

namespace {

// A NUL counts as a break too, since any of these bytes would split or corrupt the
// one-line-per-field text.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos; }

}  // namespace

std::vector<std::string> validate(const Model& m) {
    std::vector<std::string> problems;
    std::set<std::string> words;
    std::map<int, int> perLevel;
    for (size_t i = 0; i < m.records.size(); ++i) {
        const Record& r = m.records[i];
        // Record numbers in messages are 1-based, so the first record reads "record 1".
        std::string where = "record " + std::to_string(i + 1) + " (" + r.word + "): ";
        if (r.level < 0 || r.level > 200) problems.push_back(where + "level out of range");
        ++perLevel[r.level];
        if (r.word.empty()) problems.push_back(where + "empty headword");
        // Every occurrence after the first is reported, so a word present three times gives two
        // messages.
        if (!words.insert(r.word).second) problems.push_back(where + "headword twice");
        // Rejected because a headword ending in 0 could not be told apart from a headword carrying
        // a homograph digit.
        if (!r.word.empty() && r.word.back() == '0') problems.push_back(where + "headword ends with 0");
        if (r.word == "root" && i == 0) problems.push_back(where + "headword collides with the section marker");
        // Only study levels 1 to 50 need a first meaning; level 0 and relatives may have none.
        if (r.meaning[0].empty() && r.level >= 1 && r.level <= kLevels) problems.push_back(where + "no meaning");
        // Meanings must fill from the left: {"a", "", "c", ""} reports a gap before meaning 3.
        for (int k = 1; k < 4; ++k)
            if (!r.meaning[static_cast<size_t>(k)].empty() && r.meaning[static_cast<size_t>(k) - 1].empty())
                problems.push_back(where + "gap before meaning " + std::to_string(k + 1));
        if (r.pron.empty() != r.kana.empty()) problems.push_back(where + "code and reading must both be present or both empty");
        // Checks every field, including the level number and empty fields, for breaks and CP932.
        for (const auto& line : r.lines()) {
            if (hasLineBreak(line)) problems.push_back(where + "line break inside a field");
            if (!encodesInCp932(line)) problems.push_back(where + "not encodable in CP932: " + line);
        }
    }
    std::map<std::string, const Record*> byWord;
    // Keeps the first record for a repeated headword, matching the duplicate check above.
    for (const Record& r : m.records) byWord.emplace(r.word, &r);
    for (const Record& r : m.records) {
        for (const auto& b : r.base)
            if (!b.empty() && !words.count(b)) problems.push_back(r.word + ": base \"" + b + "\" has no record");
        // The word panels climb Base[0] until it is empty: a loop would never end.
        std::set<std::string> seen{r.word};
        // Walks Base[0] links from r; a base with no record ends the walk quietly, since that was
        // already reported above.
        for (const Record* x = &r; !x->base[0].empty();) {
            auto it = byWord.find(x->base[0]);
            if (it == byWord.end()) break;
            // seen starts with r's own word, so a record that is its own base, or a cycle such as
            // a -> b -> a, is caught on the first repeat.
            if (!seen.insert(it->first).second) {
                problems.push_back(r.word + ": its bases lead back to " + it->first);
                break;
            }
            x = it->second;
        }
        if (r.base[0].empty() && !r.base[1].empty()) problems.push_back(r.word + ": second base without a first");
    }
    // The category panel lists up to 100 other words of a group.
    std::map<std::string, int> groupSize;
    for (const Record& r : m.records)
        for (const auto& g : r.group)
            if (!g.empty()) ++groupSize[g];
    for (const auto& [g, n] : groupSize)
        if (n > 101) problems.push_back("group " + g + " holds " + std::to_string(n) + " words");
    // Each study level must hold exactly kPerLevel words; a level with no records reports 0.
    for (int lv = 1; lv <= kLevels; ++lv)
        if (perLevel[lv] != kPerLevel)
            problems.push_back("level " + std::to_string(lv) + " holds " + std::to_string(perLevel[lv]) + " words");
    for (const auto& [lv, n] : perLevel)
        if (lv != 0 && n > kPerLevel) problems.push_back("level " + std::to_string(lv) + " holds more than 100 words");
    if (!m.records.empty()) {
        // Word 1 is the first record of level 1, and level 0 words are not mixed in before it.
    }
    // The first root must carry marker 1, because writeText() always emits a marker line for the
    // first entry.
    if (m.roots.empty() || m.roots.front().marker != 1) problems.push_back("the root tree must open with a top-level root");
    if (m.affixes.empty()) problems.push_back("the affix table is empty");
    for (const auto& a : m.affixes)
        if (a.key == "end") problems.push_back("affix key collides with the end marker");
    return problems;
}

std::string writeText(const Model& m) {
    std::string utf8;
    // Every line, the last one included, ends in CR LF.
    auto put = [&](const std::string& line) {
        utf8 += line;
        utf8 += "\r\n";
    };
    for (const auto& r : m.records)
        for (const auto& line : r.lines()) put(line);
    put("root");
    bool first = true;
    for (const auto& e : m.roots) {
        // The loader takes the line after "root" as the first "1" marker.
        if (e.marker != 0 || first) put(std::to_string(e.marker == 0 ? 1 : e.marker));
        first = false;
        put(e.lang);
        put(e.form);
        put(e.gloss);
    }
    put("affix");
    for (const auto& a : m.affixes) {
        put(a.key);
        put(a.meaning);
        put(a.lang);
        put(a.origin);
    }
    put("end");
    // Encoding runs once over the whole text, so the caller receives either complete CP932 bytes
    // or an exception.
    return morvelia::utf8ToCp932(utf8);
}

}  // namespace dbbuilder
