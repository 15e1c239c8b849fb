/*
 * Derives word relations for the dictionary database from WordNet, pronunciations and hand-written
 * TSV rows: homograph senses and their reviewed meanings, a word's base word, topical groups,
 * see-also pairs and corpus coverage of a study list. Each parser checks its rows as they arrive
 * and throws std::runtime_error with "file:line: reason". Bases are found by curated rows, WordNet
 * derivation links, spelling rules, or a compound split confirmed by pronunciation, and every
 * candidate is filtered through a caller-supplied usability test. Groups need resolveAnchors to
 * turn "lemma.n.N" anchors into noun synset offsets before anchoredGroups can walk a lemma's
 * hypernyms up to the nearest anchor.
 */
#include "relations.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_set>

#include "util.h"

namespace dbbuilder {

namespace {

[[noreturn]] void fail(const std::string& file, int line, const std::string& why) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + why);
}

// Non-empty and only a-z, so capitalised names, hyphenated forms and multi-word lemmas are
// rejected.
bool isLowerWord(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// E.g. "happiness" and "happy" share 4 leading letters.
size_t commonPrefix(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Empty pieces are dropped, so repeated or edge spaces do not make empty entries.
std::vector<std::string> splitSpaces(const std::string& s) {
    std::vector<std::string> out;
    for (auto& w : split(s, ' '))
        if (!trim(w).empty()) out.emplace_back(trim(w));
    return out;
}

// Index (1-based) of the lemma among a synset's words, 0 when absent.
int wordIndex(const Synset& s, const std::string& lemma) {
    for (size_t i = 0; i < s.words.size(); ++i)
        if (toLower(s.words[i]) == lemma) return static_cast<int>(i) + 1;
    return 0;
}

// Lemmas that a pointer of the given kind links to from the lemma's own word in its synsets.
std::vector<std::string> lexicalLinks(const WordNet& wn, const std::string& lemma, const std::string& symbol, int onlyPos = -1) {
    std::set<std::string> out;
    for (int p = 0; p < kPosCount; ++p) {
        if (onlyPos >= 0 && p != onlyPos) continue;
        auto it = wn.index[p].find(lemma);
        if (it == wn.index[p].end()) continue;
        for (uint32_t off : it->second) {
            const Synset* s = wn.synset(static_cast<Pos>(p), off);
            if (!s) continue;
            int own = wordIndex(*s, lemma);
            for (const auto& ptr : s->pointers) {
                if (ptr.symbol != symbol || (ptr.sourceWord != 0 && ptr.sourceWord != own)) continue;
                const Synset* t = wn.synset(ptr.pos, ptr.target);
                if (!t || ptr.targetWord < 1 || ptr.targetWord > static_cast<int>(t->words.size())) continue;
                std::string w = toLower(t->words[static_cast<size_t>(ptr.targetWord) - 1]);
                if (isLowerWord(w) && w != lemma) out.insert(w);
            }
        }
    }
    return {out.begin(), out.end()};
}

// Drops trailing digits from each phone: "AH0" becomes "AH", so pronunciations compare regardless
// of stress.
std::vector<std::string> withoutStress(const std::vector<std::string>& phones) {
    std::vector<std::string> out;
    for (auto p : phones) {
        while (!p.empty() && p.back() >= '0' && p.back() <= '9') p.pop_back();
        out.push_back(p);
    }
    return out;
}

}  // namespace

// ---- Homographs -------------------------------------------------------------------

const HomographSense* HomographList::studySlot(const std::string& plain) const {
    // Returns the first sense marked study; after parseHomographs the senses are in digit order.
    auto it = byWord.find(plain);
    if (it == byWord.end()) return nullptr;
    for (const auto& s : it->second)
        if (s.study) return &s;
    return nullptr;
}

const HomographSense* HomographList::find(const std::string& headword) const {
    std::string plain = stripHomographDigit(headword);
    // A headword without a trailing digit 1-9 is not a homograph reference: "bass2" looks up
    // "bass" with digit 2, while "bass" returns null.
    if (plain == headword) return nullptr;
    auto it = byWord.find(plain);
    if (it == byWord.end()) return nullptr;
    int digit = headword.back() - '0';
    for (const auto& s : it->second)
        if (s.digit == digit) return &s;
    return nullptr;
}

size_t HomographList::senseCount() const {
    size_t n = 0;
    for (const auto& [w, senses] : byWord) n += senses.size();
    return n;
}

HomographList parseHomographs(const std::vector<std::pair<int, std::vector<std::string>>>& rows, const std::string& file) {
    HomographList list;
    std::map<std::string, int> firstLine;
    for (const auto& [line, f] : rows) {
        // Fields: word, digit, kind, space-separated phones, then one to four meanings in fields
        // 4-7.
        if (f.size() < 5) fail(file, line, "expected word, digit, study|relative, phones, meanings");
        HomographSense s;
        s.word = f[0];
        if (!isLowerWord(s.word)) fail(file, line, "the word must be plain lower-case letters: " + s.word);
        if (f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '9') fail(file, line, "the digit must be 1..9");
        s.digit = f[1][0] - '0';
        if (f[2] == "study") s.study = true;
        else if (f[2] != "relative") fail(file, line, "the kind must be study or relative");
        s.phones = splitSpaces(f[3]);
        // Up to four meanings are copied before an over-long row is rejected; the rejection still
        // throws, so nothing partial is kept.
        for (size_t k = 0; k < 4 && 4 + k < f.size(); ++k) s.meaning[k] = f[4 + k];
        if (f.size() > 8) fail(file, line, "at most four meanings");
        if (s.meaning[0].empty()) fail(file, line, "a sense needs a first meaning");
        // Meanings must be contiguous from the left: "a", "", "b" is rejected.
        for (size_t k = 1; k < 4; ++k)
            if (!s.meaning[k].empty() && s.meaning[k - 1].empty()) fail(file, line, "meanings must be filled from the left");
        auto& senses = list.byWord[s.word];
        for (const auto& o : senses)
            if (o.digit == s.digit) fail(file, line, s.headword() + " is listed twice");
        // emplace keeps the first row seen for a word, so the two-sense error points at where that
        // word first appears.
        firstLine.emplace(s.word, line);
        senses.push_back(std::move(s));
    }
    for (auto& [w, senses] : list.byWord) {
        // After all rows are read, a word with one sense is an error, and the senses are sorted by
        // digit so studySlot and lookups see them in order.
        if (senses.size() < 2) fail(file, firstLine[w], w + " needs at least two senses");
        std::sort(senses.begin(), senses.end(), [](const auto& a, const auto& b) { return a.digit < b.digit; });
    }
    return list;
}

std::string stripHomographDigit(const std::string& headword) {
    // Only a single trailing digit 1-9 is stripped, and a one-character headword is never
    // stripped.
    if (headword.size() > 1 && headword.back() >= '1' && headword.back() <= '9') return headword.substr(0, headword.size() - 1);
    return headword;
}

const MeaningRow* reviewedRowFor(const std::string& headword, const std::map<std::string, MeaningRow>& reviewed,
                                 const HomographList& homographs, const std::function<bool(const std::string&)>& isHeadword) {
    // Lookup order: the exact headword first; then, for a capitalised headword when isHeadword is
    // given, the lower-case row, but only if the lower-case form is not a headword itself; and
    // last, for a homograph, the plain word's row, which only the study sense may use.
    if (auto it = reviewed.find(headword); it != reviewed.end()) return &it->second;
    if (isHeadword && !headword.empty() && headword[0] >= 'A' && headword[0] <= 'Z') {
        std::string lower = toLower(headword);
        if (auto it = reviewed.find(lower); it != reviewed.end() && !isHeadword(lower)) return &it->second;
    }
    const HomographSense* s = homographs.find(headword);
    if (!s) return nullptr;
    const HomographSense* slot = homographs.studySlot(s->word);
    if (slot != s) return nullptr;
    auto it = reviewed.find(s->word);
    return it == reviewed.end() ? nullptr : &it->second;
}

std::array<std::string, 4> homographMeanings(const HomographSense& sense, const HomographList& homographs,
                                             const std::map<std::string, MeaningRow>& reviewed, bool* fromReview) {
    if (fromReview) *fromReview = false;
    // Called without isHeadword, so the capitalised fallback is never taken here.
    const MeaningRow* row = reviewedRowFor(sense.headword(), reviewed, homographs);
    if (row) {
        std::set<std::string> others;
        // When the row is the plain word's row rather than this exact headword's, meanings listed
        // under the other senses are removed from it so they are not attributed to this sense.
        bool exact = row->headword == sense.headword();
        if (!exact)
            for (const auto& o : homographs.byWord.at(sense.word))
                if (o.digit != sense.digit)
                    for (const auto& m : o.meaning)
                        if (!m.empty()) others.insert(m);
        std::array<std::string, 4> kept;
        size_t n = 0;
        for (const auto& m : row->meaning)
            if (!m.empty() && !others.count(m)) kept[n++] = m;
        // If filtering leaves nothing, or there is no row, the meanings from the homograph list
        // are used and fromReview stays false.
        if (n > 0) {
            if (fromReview) *fromReview = true;
            return kept;
        }
    }
    return sense.meaning;
}

// ---- Bases ----------------------------------------------------------------------------

const char* baseSourceName(BaseSource s) {
    switch (s) {
        case BaseSource::None: return "none";
        case BaseSource::Curated: return "curated";
        case BaseSource::Derivation: return "derivation link";
        case BaseSource::StringRule: return "string rule";
        case BaseSource::Compound: return "compound";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

bool BaseRules::forbids(const std::string& word, const std::string& base) const {
    auto it = wrong.find(word);
    // A "*" entry forbids every base for that word.
    return it != wrong.end() && (it->second.count("*") || it->second.count(base));
}

BaseRules parseBaseRules(const std::vector<std::pair<int, std::vector<std::string>>>& bases,
                         const std::vector<std::pair<int, std::vector<std::string>>>& wrong) {
    BaseRules r;
    for (const auto& [line, f] : bases) {
        // bases.tsv rows: word, base, and an optional second base kept as an empty string when
        // absent.
        if (f.size() < 2 || f.size() > 3 || f[0].empty() || f[1].empty()) fail("bases.tsv", line, "expected word, base, optional second base");
        std::array<std::string, 2> b{f[1], f.size() > 2 ? f[2] : ""};
        if (!r.curated.emplace(f[0], b).second) fail("bases.tsv", line, f[0] + " is listed twice");
    }
    for (const auto& [line, f] : wrong) {
        if (f.size() < 2 || f[0].empty()) fail("base-exclude.tsv", line, "expected word and the bases it must not have");
        // base-exclude.tsv rows may spread space-separated bases over any number of fields, and
        // rows for the same word accumulate.
        for (size_t i = 1; i < f.size(); ++i)
            for (const auto& b : splitSpaces(f[i])) r.wrong[f[0]].insert(b);
    }
    // A curated base that the exclude list forbids is a contradiction and stops the build.
    for (const auto& [w, b] : r.curated)
        for (const auto& x : b)
            if (!x.empty() && r.forbids(w, x)) throw std::runtime_error("bases.tsv and base-exclude.tsv disagree on " + w + " -> " + x);
    return r;
}

bool continuesStem(const std::string& word, const std::string& base) {
    // The word must be longer than the base and share at least 3 leading letters, which cover all
    // but at most the last 2 letters of the base. "happiness"/"happy" shares 4 of 5, so it passes;
    // "decision"/"decide" shares 4 of 6, so it passes too.
    if (word.size() <= base.size()) return false;
    size_t p = commonPrefix(word, base);
    return p >= 3 && p + 2 >= base.size();
}

std::vector<std::string> derivationLinks(const WordNet& wn, const std::string& lemma) { return lexicalLinks(wn, lemma, "+"); }

std::string derivationBase(const WordNet& wn, const std::string& lemma, const BaseUsable& usable) {
    std::string best;
    size_t bestPrefix = 0;
    for (const auto& b : derivationLinks(wn, lemma)) {
        if (!continuesStem(lemma, b) || !usable(b)) continue;
        size_t p = commonPrefix(lemma, b);
        // Prefers the longest shared prefix, then the longer base; remaining ties keep the
        // alphabetically first link, because the links arrive sorted.
        if (best.empty() || p > bestPrefix || (p == bestPrefix && b.size() > best.size())) {
            best = b;
            bestPrefix = p;
        }
    }
    return best;
}

std::string stringRuleBase(const WordNet& wn, const std::string& lemma, const BaseUsable& usable) {
    auto has = [&](const std::string& w, Pos p) { return wn.hasLemma(w, p); };
    // Adverbs in -ly: WordNet's own adjective link, spelled as the rule expects.
    if (has(lemma, Pos::Adv) && endsWith(lemma, "ly")) {
        for (const auto& a : lexicalLinks(wn, lemma, "\\", static_cast<int>(Pos::Adv)))
            if (has(a, Pos::Adj) && continuesStem(lemma, a) && usable(a)) return a;
    }
    // Participial adjectives: WordNet's own link to the verb (involved -> involve).
    if (has(lemma, Pos::Adj) && (endsWith(lemma, "ed") || endsWith(lemma, "ing"))) {
        for (const auto& v : lexicalLinks(wn, lemma, "<", static_cast<int>(Pos::Adj)))
            if (has(v, Pos::Verb) && continuesStem(lemma, v) && usable(v)) return v;
    }
    // Prefixes that leave a word of the same part of speech: un- (unhappy),
    // in-/im-/il-/ir- of adjectives (invisible, impossible, illegal, irregular),
    // dis- (disagree, dislike), and en-/em- verbs of nouns and adjectives
    // (endanger, enable, embody).
    struct Prefix {
        const char* letters;
        std::vector<Pos> same;  // the word and the rest share one of these
    };
    static const Prefix kPrefixes[] = {
        {"un", {Pos::Adj, Pos::Verb, Pos::Adv}},
        {"in", {Pos::Adj}}, {"im", {Pos::Adj}}, {"il", {Pos::Adj}}, {"ir", {Pos::Adj}},
        {"dis", {Pos::Verb, Pos::Adj, Pos::Noun}},
    };
    for (const auto& pre : kPrefixes) {
        std::string_view pv = pre.letters;
        // The remainder after the prefix must have at least 3 letters.
        if (!startsWith(lemma, pv) || lemma.size() < pv.size() + 3) continue;
        std::string rest = lemma.substr(pv.size());
        // im- counts only before p, m or b, il- before l, and ir- before r, so "impossible" gives
        // "possible", while "image" is not split.
        if ((pv == "im" && rest[0] != 'p' && rest[0] != 'm' && rest[0] != 'b') || (pv == "il" && rest[0] != 'l') ||
            (pv == "ir" && rest[0] != 'r'))
            continue;
        for (Pos p : pre.same)
            if (has(lemma, p) && has(rest, p) && usable(rest)) return rest;
    }
    for (const char* pre : {"en", "em"}) {
        std::string_view pv = pre;
        // Needs a verb of at least 5 letters; em- only before p or b, and the rest must be a noun
        // or an adjective ("enable" → "able").
        if (!startsWith(lemma, pv) || lemma.size() < 5 || !has(lemma, Pos::Verb)) continue;
        std::string rest = lemma.substr(2);
        if (pv == "em" && rest[0] != 'p' && rest[0] != 'b') continue;
        if ((has(rest, Pos::Noun) || has(rest, Pos::Adj)) && usable(rest)) return rest;
    }
    auto stemOf = [](std::string s) {
        // E.g. "happiness" drops "ness" to give "happi", which becomes "happy".
        if (!s.empty() && s.back() == 'i') s.back() = 'y';  // happi-ness, beauti-ful
        return s;
    };
    if (endsWith(lemma, "ness") && has(lemma, Pos::Noun)) {
        std::string b = stemOf(lemma.substr(0, lemma.size() - 4));
        // The stem must be at least 3 letters and an adjective.
        if (b.size() >= 3 && has(b, Pos::Adj) && usable(b)) return b;
    }
    for (const char* suffix : {"ful", "less"}) {
        std::string_view sv = suffix;
        if (!endsWith(lemma, sv) || !has(lemma, Pos::Adj)) continue;
        std::string b = stemOf(lemma.substr(0, lemma.size() - sv.size()));
        // -ful/-less adjectives take a noun or verb stem of at least 3 letters ("careless" →
        // "care").
        if (b.size() >= 3 && (has(b, Pos::Noun) || has(b, Pos::Verb)) && usable(b)) return b;
    }
    return "";
}

// True when some pronunciation of the word equals a pronunciation of the first part followed by
// one of the second, ignoring stress: "into" IH1 N T UW0 matches "in" IH1 N plus "to" T UW1.
bool soundsJoined(const PhonesOf& phones, const std::string& word, const std::string& first, const std::string& second) {
    auto whole = phones(word);
    if (whole.empty()) return false;
    auto a = phones(first), b = phones(second);
    for (const auto& w : whole) {
        auto target = withoutStress(w);
        for (const auto& x : a)
            for (const auto& y : b) {
                auto joined = withoutStress(x);
                auto tail = withoutStress(y);
                joined.insert(joined.end(), tail.begin(), tail.end());
                if (joined == target) return true;
            }
    }
    return false;
}

bool isCompoundPart(const std::string& part, bool first) {
    // Words that are also Latin or English prefixes (re-port, con-tact, be-fore)
    // or suffixes (act-or, germ-an, friend-ship) in far more words than they
    // stand as words; a compound of them is written by hand (into, inside).
    static const std::set<std::string> kPrefixLike = {"ab", "ad", "am", "be", "co", "com", "con", "de", "dis", "em", "en", "ex",
                                                     "for", "fore", "imp", "in", "inter", "intro", "non", "ob", "per", "pre",
                                                     "pro", "re", "sub", "super", "trans", "un"};
    static const std::set<std::string> kSuffixLike = {"ade", "age", "an", "and", "ate", "ding", "ed", "er", "ful", "hood", "id",
                                                     "ing", "ire", "ish", "kin", "less", "ly", "ment", "ming", "ness", "or",
                                                     "per", "ping", "ro", "rus", "scape", "ship", "us"};
    // Two-letter words that do form compounds (upon, into, nobody, itself, myself).
    static const std::set<std::string> kShortWords = {"by", "in", "it", "my", "no", "on", "to", "up"};
    // Parts need at least 2 letters, and two-letter parts must be on the short list. "in" is on
    // both that list and the prefix-like list, so it can only be a second part.
    if (part.size() < 2 || (part.size() == 2 && !kShortWords.count(part))) return false;
    return first ? !kPrefixLike.count(part) : !kSuffixLike.count(part);
}

std::optional<std::array<std::string, 2>> compoundParts(const std::string& word, const BaseUsable& usable, const PhonesOf& phones) {
    if (!isLowerWord(word) || word.size() < 4) return std::nullopt;
    // Split points run from the right, so the longest first part is tried first and both parts
    // keep at least 2 letters; the first split passing every test is returned.
    for (size_t i = word.size() - 2; i >= 2; --i) {
        std::string a = word.substr(0, i), b = word.substr(i);
        if (isCompoundPart(a, true) && isCompoundPart(b, false) && usable(a) && usable(b) && soundsJoined(phones, word, a, b))
            return std::array<std::string, 2>{a, b};
    }
    return std::nullopt;
}

// ---- Groups ------------------------------------------------------------------------------

bool GroupRules::excludes(const std::string& group, const std::string& word) const {
    auto it = exclude.find(group);
    return it != exclude.end() && it->second.count(word);
}

GroupRules parseGroupRules(const std::vector<std::pair<int, std::vector<std::string>>>& groups,
                           const std::vector<std::pair<int, std::vector<std::string>>>& exclude) {
    GroupRules r;
    std::set<std::string> names;
    for (const auto& [line, f] : groups) {
        // groups.tsv rows: name, comma-separated anchors, space-separated members; a group needs
        // at least one anchor or member.
        if (f.empty() || f[0].empty()) fail("groups.tsv", line, "a group needs a name");
        GroupDef g;
        g.name = f[0];
        if (!names.insert(g.name).second) fail("groups.tsv", line, g.name + " is listed twice");
        if (f.size() > 1)
            for (auto& a : split(f[1], ','))
                if (!trim(a).empty()) g.anchors.emplace_back(trim(a));
        if (f.size() > 2) g.members = splitSpaces(f[2]);
        if (g.anchors.empty() && g.members.empty()) fail("groups.tsv", line, g.name + " has neither anchors nor members");
        r.groups.push_back(std::move(g));
    }
    for (const auto& [line, f] : exclude) {
        // Exclusions may name only a group already defined in groups.tsv, so groups must be parsed
        // first.
        if (f.size() < 2 || !names.count(f[0])) fail("group-exclude.tsv", line, "expected a group of groups.tsv and its false members");
        for (const auto& w : splitSpaces(f[1])) r.exclude[f[0]].insert(w);
    }
    return r;
}

std::vector<GroupAnchor> resolveAnchors(const WordNet& wn, const std::vector<GroupDef>& groups) {
    std::vector<GroupAnchor> out;
    for (const auto& g : groups)
        for (const auto& a : g.anchors) {
            auto parts = split(a, '.');
            // atoi gives 0 for a non-numeric sense, which is then rejected; e.g. "animal.n.1"
            // takes the first offset in the noun index.
            int sense = parts.size() == 3 ? std::atoi(parts[2].c_str()) : 0;
            if (parts.size() != 3 || parts[1] != "n" || sense < 1) throw std::runtime_error("group anchor must read lemma.n.N: " + a);
            auto it = wn.index[0].find(parts[0]);
            if (it == wn.index[0].end() || static_cast<size_t>(sense) > it->second.size())
                throw std::runtime_error("WordNet has no noun sense " + a + " (group " + g.name + ")");
            out.push_back({g.name, it->second[static_cast<size_t>(sense) - 1]});
        }
    return out;
}

std::vector<std::string> anchoredGroups(const WordNet& wn, const std::string& lemma, const std::vector<GroupAnchor>& anchors,
                                        double minShare) {
    std::vector<std::string> out;
    auto it = wn.index[0].find(lemma);
    if (it == wn.index[0].end()) return out;
    std::multimap<uint32_t, const GroupAnchor*> byOffset;
    for (const auto& a : anchors) byOffset.emplace(a.offset, &a);
    int total = wn.totalCount(lemma);
    for (size_t i = 0; i < it->second.size(); ++i) {
        int sense = static_cast<int>(i) + 1;
        // A sense counts when its corpus count reaches minShare of the lemma's total, e.g. with
        // minShare 0.25 and a total of 20 it needs at least 5; with no counts at all, only the
        // first sense counts.
        bool counts = total == 0 ? sense == 1 : wn.senseCount(lemma, Pos::Noun, sense) >= minShare * total;
        if (!counts) continue;
        std::deque<uint32_t> todo{it->second[i]};
        std::unordered_set<uint32_t> seen;
        while (!todo.empty()) {
            uint32_t o = todo.front();
            todo.pop_front();
            // A synset reached by two hypernym paths is expanded once.
            if (!seen.insert(o).second) continue;
            auto [lo, hi] = byOffset.equal_range(o);
            // Every group anchored at the first anchored synset on a path is added once, in the
            // order found.
            if (lo != hi) {
                for (auto a = lo; a != hi; ++a)
                    if (std::find(out.begin(), out.end(), a->second->group) == out.end()) out.push_back(a->second->group);
                continue;  // a more general anchor above this one does not count
            }
            const Synset* s = wn.synset(Pos::Noun, o);
            if (!s) continue;
            for (const auto& ptr : s->pointers)
                if ((ptr.symbol == "@" || ptr.symbol == "@i") && ptr.pos == Pos::Noun) todo.push_back(ptr.target);
        }
    }
    return out;
}

// ---- See-also ------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> parseSeeAlso(const std::vector<std::pair<int, std::vector<std::string>>>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [line, f] : rows) {
        // Each row must name two different, non-empty words.
        if (f.size() != 2 || f[0].empty() || f[1].empty() || f[0] == f[1]) fail("see-also.tsv", line, "expected two different words");
        out.emplace_back(f[0], f[1]);
    }
    return out;
}

// ---- Coverage ------------------------------------------------------------------------------

Coverage measureCoverage(const std::vector<FormCount>& forms, const std::set<std::string>& studyLemmas,
                         const std::function<std::vector<std::string>(const std::string&)>& lemmasOfForm,
                         const std::function<bool(const std::string&)>& isNameOrAbbreviation) {
    Coverage c;
    for (const auto& fc : forms) {
        // Counts are weighted by frequency, so coverage is the share of running text rather than
        // of distinct forms.
        double n = static_cast<double>(fc.count);
        c.total += n;
        std::string f = toLower(fc.form);
        // A form is covered when its lower-cased spelling is a study lemma or any of its lemmas
        // is.
        bool covered = studyLemmas.count(f) != 0;
        if (!covered)
            for (const auto& l : lemmasOfForm(f))
                if (studyLemmas.count(l)) {
                    covered = true;
                    break;
                }
        if (covered) {
            c.covered += n;
        } else {
            c.uncovered.emplace_back(n, fc.form);
            // Only uncovered forms are checked against the name/abbreviation test.
            if (isNameOrAbbreviation(f)) c.namesAndAbbreviations += n;
        }
    }
    std::sort(c.uncovered.begin(), c.uncovered.end(), [](const auto& a, const auto& b) {
        // Uncovered forms are sorted by count descending, with ties broken by form in ascending
        // order.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    return c;
}

}  // namespace dbbuilder
