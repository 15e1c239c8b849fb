// The curated affix table and root tree.
#include <algorithm>
#include <stdexcept>

#include "internal.h"

namespace dbbuilder::etym {

namespace {

// Loads the curated affix table from affixes.tsv and the root tree from roots.tsv, and throws
// std::runtime_error naming the file on malformed rows. AffixTable indexes each row by its
// bracket-free key, then links every entry to its describing main entry once all rows are read.
// RootTree keeps rows in file order and answers lookups by linear scans. loadAffixTable and
// loadRootTree build a table only to return its plain entries.
std::string cell(const std::vector<std::string>& row, size_t i) { return i < row.size() ? trim(row[i]) : std::string(); }

}  // namespace

AffixTable::AffixTable(const std::string& dataDir) {
    const std::string path = dataDir + "/affixes.tsv";
    for (const auto& row : readTsv(path)) {
        AffixInfo a;
        a.entry = {cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3)};
        a.key = removeBrackets(a.entry.key);
        // The hyphen is required; its position then tells prefixes (no leading hyphen) from
        // suffixes.
        if (a.key.size() < 2 || a.key.find('-') == std::string::npos)
            throw std::runtime_error(path + ": bad affix key \"" + a.entry.key + "\"");
        a.prefix = a.key.front() != '-';
        std::string body = a.key;
        // A final digit 1 to 9 is the homograph number and is cut first, so "ac-2" gives digit 2
        // and body "ac-".
        if (char d = body.back(); d >= '1' && d <= '9') {
            a.digit = d - '0';
            body.pop_back();
        }
        a.letters = wordKeyOf(body);
        std::string pos = cell(row, 4);
        a.pos = pos.empty() ? '-' : pos[0];
        a.sense = cell(row, 5);
        a.gloss = cell(row, 6);
        // An empty evidence cell allows all four kinds.
        a.evidence = cell(row, 7).empty() ? "wgbs" : cell(row, 7);
        // Only the text after a group's first colon holds forms. These are split on commas,
        // parentheses and question marks, lower-cased, and stripped of brackets and hyphens.
        for (const auto& group : splitList(a.entry.origin, " ")) {
            std::string forms = group;
            if (size_t colon = group.find(':'); colon != std::string::npos) forms = group.substr(colon + 1);
            for (auto f : splitList(forms, ",()?")) {
                f = lower(removeBrackets(f));
                f.erase(std::remove(f.begin(), f.end(), '-'), f.end());
                if (!f.empty()) a.originForms.push_back(f);
            }
        }
        // Keys must be unique. byKey_ stores indexes, not pointers, because entries_ may
        // reallocate while it grows.
        if (byKey_.count(a.key)) throw std::runtime_error(path + ": affix key twice: " + a.key);
        byKey_[a.key] = entries_.size();
        entries_.push_back(std::move(a));
    }
    // Linking waits for all rows, so a meaning may name a later entry. Only an entry without a
    // language takes another entry's key.
    for (auto& a : entries_) {
        const AffixInfo* main = find(removeBrackets(a.entry.meaning));
        a.mainKey = (a.entry.lang.empty() && main && main != &a) ? main->key : a.key;
    }
}

const AffixInfo* AffixTable::find(const std::string& key) const {
    auto it = byKey_.find(removeBrackets(key));
    return it == byKey_.end() ? nullptr : &entries_[it->second];
}

const AffixInfo& AffixTable::mainOf(const AffixInfo& a) const {
    // A single step is followed; an unknown mainKey falls back to the entry itself.
    const AffixInfo* m = find(a.mainKey);
    return m ? *m : a;
}

std::vector<Affix> AffixTable::section() const {
    std::vector<Affix> out;
    for (const auto& a : entries_) out.push_back(a.entry);
    return out;
}

std::vector<Affix> loadAffixTable(const std::string& dataDir) { return AffixTable(dataDir).section(); }

RootTree::RootTree(const std::string& dataDir) {
    const std::string path = dataDir + "/roots.tsv";
    for (const auto& row : readTsv(path)) {
        CuratedRoot r;
        std::string depth = cell(row, 0);
        if (depth != "1" && depth != "2" && depth != "3") throw std::runtime_error(path + ": bad depth \"" + depth + "\"");
        r.entry.depth = depth[0] - '0';
        r.entry.lang = cell(row, 1);
        r.entry.form = cell(row, 2);
        r.entry.gloss = cell(row, 3);
        r.core = cell(row, 4);
        // Stems are lower-cased to match lower-case text. Forms are split on commas and semicolons
        // for findForm, while findPair compares the whole form text.
        for (const auto& s : splitList(cell(row, 5), ",")) r.stems.push_back(lower(s));
        r.forms = splitList(r.entry.form, ",;");
        if (r.entry.lang.empty() || r.entry.form.empty()) throw std::runtime_error(path + ": root without language or form");
        entries_.push_back(std::move(r));
    }
    // An empty file passes and yields an empty tree.
    if (!entries_.empty() && entries_.front().entry.depth != 1) throw std::runtime_error(path + ": the tree must open with a top-level root");
}

const CuratedRoot* RootTree::findForm(const std::string& lang, const std::string& form) const {
    for (const auto& r : entries_)
        if (r.entry.lang == lang)
            for (const auto& f : r.forms)
                if (f == form) return &r;
    return nullptr;
}

const CuratedRoot* RootTree::findPair(const std::string& lang, const std::string& form) const {
    for (const auto& r : entries_)
        if (r.entry.lang == lang && r.entry.form == form) return &r;
    return nullptr;
}

const CuratedRoot* RootTree::matchStem(const std::string& text, std::string* stem) const {
    const CuratedRoot* best = nullptr;
    size_t bestLen = 0;
    for (const auto& r : entries_)
        for (const auto& s : r.stems)
            if (s.size() >= 3 && s.size() > bestLen && startsWith(text, s)) {
                best = &r;
                bestLen = s.size();
                if (stem) *stem = s;
            }
    return best;
}

std::vector<RootEntry> loadRootTree(const std::string& dataDir) {
    const RootTree tree(dataDir);
    std::vector<RootEntry> out;
    for (const auto& r : tree.entries()) out.push_back(r.entry);
    return out;
}

}  // namespace dbbuilder::etym
