/*
 * Chooses up to four Japanese meanings for an English headword and explains that choice on
 * request. chooseMeanings scores each translation in the English-Japanese dictionary (freedict) by
 * a part-of-speech weight and a WordNet sense weight, and checks it against the Japanese-English
 * dictionary (edict) to confirm common words. If no candidate is confirmed, it also reads edict
 * backwards, through words glossed with the headword. If the pool is still empty, borrowFromBase
 * derives meanings from a base form such as quick for quickly or stop for stopped. All candidates
 * collect in a Pool, which finish ranks and picks from greedily, and describeEvidence prints the
 * same inputs in readable form.
 */
#include "meanings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "model.h"
#include "util.h"

namespace dbbuilder {

namespace {

// Only these four dictionary tags map to WordNet parts of speech. For any other tag the sense is
// scored without WordNet data.
std::optional<Pos> wordNetPos(const std::string& fdPos) {
    if (fdPos == "n") return Pos::Noun;
    if (fdPos == "v") return Pos::Verb;
    if (fdPos == "adj") return Pos::Adj;
    if (fdPos == "adv") return Pos::Adv;
    return std::nullopt;
}

bool functionPos(const std::string& fdPos) {
    return fdPos == "preposition" || fdPos == "conjunction" || fdPos == "particle" || fdPos == "postposition";
}

// Proper nouns ("pn") are kept only for a capitalised headword. Affixes, idioms, proverbs and
// symbols are never used.
bool usablePos(const std::string& fdPos, bool capitalised) {
    static const std::set<std::string> kSkip = {"prefix", "suffix", "proverb", "phraseologicalUnit", "idiom", "symbol"};
    if (kSkip.count(fdPos)) return false;
    if (fdPos == "pn") return capitalised;
    return true;
}

const std::set<std::string> kStopWords = {"a", "an", "the", "to", "of", "or", "and", "in", "on", "for", "by", "with",
                                          "as", "at", "from", "into", "be", "is", "that", "which", "who", "something",
                                          "someone", "one", "it", "its", "not", "up", "out", "etc", "e", "g", "used"};

// Splits on every byte that is not an ASCII letter and lowercases with | 0x20. It drops one-letter
// words and stop words, so "to run quickly" gives {"run", "quickly"}.
std::set<std::string> contentWords(const std::string& text) {
    std::set<std::string> out;
    std::string cur;
    auto flush = [&] {
        if (cur.size() > 1 && !kStopWords.count(cur)) out.insert(cur);
        cur.clear();
    };
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) cur += static_cast<char>(c | 0x20);
        else flush();
    }
    flush();
    return out;
}

// Glosses of senses a learner should not meet first.
bool offColourGloss(const std::vector<std::string>& glosses) {
    // Entries are substrings matched against the lowercased gloss, so "ejaculat" and "copulat"
    // also match their -ion and -e forms.
    static const char* kWords[] = {"orgasm", "vulgar", "slang", "sexual", "penis", "vagina", "ejaculat", "copulat",
                                   "intercourse", "buttocks", "archaic", "obsolete"};
    for (const auto& g : glosses) {
        std::string l = toLower(g);
        for (const char* w : kWords)
            if (l.find(w) != std::string::npos) return true;
    }
    return false;
}

bool badTag(const std::vector<std::string>& tags) {
    // Honorific and humble tags are rejected along with archaic, vulgar, slang and rare senses.
    static const std::set<std::string> kBad = {"arch", "obs", "vulg", "X", "sl", "derog", "obsc", "rare", "male-sl", "fem-sl", "on-mim", "ateji"};
    static const std::set<std::string> kPolite = {"hon", "hum"};
    for (const auto& t : tags)
        if (kBad.count(t) || kPolite.count(t)) return true;
    return false;
}

bool hasTag(const std::vector<std::string>& tags, const char* tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Tags that speak against the sense itself, not against one way of writing it.
bool badTagExceptSpelling(const std::vector<std::string>& tags) {
    // Checks each tag alone, so "ateji", a spelling tag, never makes the sense bad by itself.
    for (const auto& t : tags)
        if (t != "ateji" && badTag({t})) return true;
    return false;
}

// ASCII brackets and tildes in translations become their full-width forms.
std::string tidy(const std::string& s) {
    // Replaces ASCII '(', ')' and '~' byte by byte. Other bytes, including multi-byte UTF-8, are
    // copied as they are before trimming.
    std::string out;
    for (char c : s) {
        if (c == '(') out += "（";
        else if (c == ')') out += "）";
        else if (c == '~') out += "～";
        else out += c;
    }
    return std::string(trim(out));
}

struct EdictVerdict {
    bool matched = false;      // some entry for the text is glossed with the headword
    bool common = false;       // ... and is a common word
    bool firstSense = false;   // ... in its first sense
    bool offColour = false;    // every matching sense is archaic, vulgar, honorific ...
    bool known = false;        // the text is an entry at all
};

// Checks every edict entry whose head is text, and only the senses with a gloss that normalises to
// the lemma. If text is not a head at all, every field stays false.
EdictVerdict checkEdict(const Edict& ed, const std::string& text, const std::string& lemma) {
    EdictVerdict v;
    auto it = ed.byHead.find(text);
    if (it == ed.byHead.end()) return v;
    v.known = true;
    bool anyGood = false;
    for (uint32_t id : it->second) {
        const auto& e = ed.entries[id];
        for (size_t si = 0; si < e.senses.size(); ++si) {
            const auto& s = e.senses[si];
            bool hit = false;
            for (const auto& g : s.glosses)
                if (normaliseGloss(g) == lemma) hit = true;
            if (!hit) continue;
            v.matched = true;
            // "uk": the word is usually written in kana, so its kanji form is
            // not what a learner should see; the kana form is (仏蘭西 -> フランス).
            bool kanaForm = !e.reading.empty() && text == e.reading;
            bool usuallyKana = hasTag(s.tags, "uk") || hasTag(e.senses[0].tags, "uk");
            bool bad = kanaForm ? badTagExceptSpelling(s.tags) && badTagExceptSpelling(e.senses[0].tags)
                                : badTag(s.tags) || (usuallyKana && !e.reading.empty());
            // For a kanji form, later senses are also rejected when the first sense is tagged as
            // ateji.
            bad = bad || (!kanaForm && si > 0 && badTag(e.senses[0].tags) && hasTag(e.senses[0].tags, "ateji"));
            if (!bad) anyGood = true;
            if (e.common && !bad) v.common = true;
            if (si == 0 && !bad) v.firstSense = true;
        }
    }
    // Off-colour means at least one sense matched and none of them passed.
    v.offColour = v.matched && !anyGood;
    return v;
}

bool capitalised(const std::string& lemmaOrHead) { return !lemmaOrHead.empty() && lemmaOrHead[0] >= 'A' && lemmaOrHead[0] <= 'Z'; }

// Weight of each part of speech the dictionary lists for the word, from the
// tagged-corpus counts; parts of speech WordNet does not have (prepositions,
// pronouns, ...) count as much as an average one.
std::map<std::string, double> posWeights(const WordNet& wn, const std::string& lemma, const std::vector<FdEntry>& entries) {
    std::map<std::string, double> w;
    double wnSum = 0;
    int wnKinds = 0;
    for (const auto& e : entries)
        if (auto p = wordNetPos(e.pos); p && !w.count(e.pos)) {
            w[e.pos] = wn.posCount(lemma, *p) + (wn.hasLemma(lemma, *p) ? 1.0 : 0.2);
            wnSum += w[e.pos];
            ++wnKinds;
        }
    // The fallback for tags outside WordNet is never below 1, and is 1 when no entry maps to
    // WordNet.
    double other = wnKinds ? std::max(1.0, wnSum / wnKinds) : 1.0;
    for (const auto& e : entries)
        if (!wordNetPos(e.pos) && !w.count(e.pos)) w[e.pos] = other;
    double total = 0;
    for (auto& [k, v] : w) total += v;
    for (auto& [k, v] : w) v /= total;
    return w;
}

// The WordNet sense (1-based) whose gloss and synonyms share the most words with
// the dictionary's English gloss; 0 when none shares any.
int matchSense(const WordNet& wn, const std::string& lemma, Pos p, const std::vector<std::string>& glosses) {
    auto it = wn.index[static_cast<int>(p)].find(lemma);
    if (it == wn.index[static_cast<int>(p)].end() || glosses.empty()) return 0;
    std::set<std::string> fd;
    for (const auto& g : glosses)
        for (const auto& w : contentWords(g)) fd.insert(w);
    fd.erase(lemma);
    if (fd.empty()) return 0;
    int best = 0;
    double bestScore = 0;
    for (size_t i = 0; i < it->second.size(); ++i) {
        const Synset* s = wn.synset(p, it->second[i]);
        if (!s) continue;
        std::string text = s->gloss;
        for (const auto& w : s->words) text += " " + w;
        // Multi-word synonyms joined with '_' are split so their words can match.
        for (auto& c : text)
            if (c == '_') c = ' ';
        auto ws = contentWords(text);
        double hits = 0;
        for (const auto& w : fd)
            if (ws.count(w)) hits += 1;
        double score = hits / static_cast<double>(fd.size());
        if (score > bestScore + 1e-9) {
            bestScore = score;
            best = static_cast<int>(i) + 1;
        }
    }
    return bestScore >= 0.2 ? best : 0;
}

// A sense outside WordNet gets an even share, 1 / fdSenses. Otherwise half comes from its rank
// share (1/i over the harmonic sum) and half from its smoothed corpus-count share. Example: with n
// = 3 senses, a total count of 10 and no match, i = 3. The rank share is 0.333/1.833, about 0.18,
// and the count share is 0.5/11.5, about 0.04, giving about 0.11.
double senseWeight(const WordNet& wn, const std::string& lemma, std::optional<Pos> p, int matched, size_t fdSenses) {
    if (!p || !wn.hasLemma(lemma, *p)) return 1.0 / static_cast<double>(std::max<size_t>(1, fdSenses));
    const auto& offs = wn.index[static_cast<int>(*p)].at(lemma);
    int n = static_cast<int>(offs.size());
    double harmonic = 0;
    for (int i = 1; i <= n; ++i) harmonic += 1.0 / i;
    int sumCount = wn.posCount(lemma, *p);
    // An unmatched sense is ranked just past the middle and counted as 0, so it weighs less than a
    // matched, frequently tagged sense.
    int i = matched > 0 ? matched : (n + 1) / 2 + 1;
    int c = matched > 0 ? wn.senseCount(lemma, *p, i) : 0;
    double rankShare = (1.0 / i) / harmonic;
    double countShare = (c + 0.5) / (sumCount + 0.5 * n);
    return 0.5 * rankShare + 0.5 * countShare;
}


// Adding the same text from several senses adds up its score and records every sense number, which
// finish uses to favour covering more senses.
struct Pool {
    std::map<std::string, ScoredMeaning> byText;
    std::map<std::string, std::set<int>> senseOf;  // text -> dictionary senses (global numbering)
    void add(const std::string& text, double score, int sense) {
        auto& m = byText[text];
        m.text = text;
        m.score += score;
        senseOf[text].insert(sense);
    }
};

// c.ranked keeps every candidate, sorted by score and then by text so the order is deterministic.
// Only the greedy pick fills c.meaning, and maxMeanings must not exceed its four slots.
void finish(MeaningChoice& c, const Edict& ed, const std::string& lemma, Pool& pool, int maxMeanings = 4) {
    std::vector<ScoredMeaning> all;
    for (auto& [t, m] : pool.byText) all.push_back(m);
    std::sort(all.begin(), all.end(), [](const ScoredMeaning& a, const ScoredMeaning& b) {
        return a.score != b.score ? a.score > b.score : a.text < b.text;
    });
    c.ranked = all;
    if (all.empty()) return;
    // Greedy pick with a penalty for a second meaning from the same sense, so the
    // meanings cover the word's main senses rather than synonyms of one.
    std::vector<ScoredMeaning> picked;
    std::set<int> usedSenses;
    std::vector<ScoredMeaning> left = all;
    double top = all.front().score;
    while (static_cast<int>(picked.size()) < maxMeanings && !left.empty()) {
        size_t best = 0;
        double bestScore = -1;
        for (size_t i = 0; i < left.size(); ++i) {
            double s = left[i].score;
            bool fresh = false;
            for (int sn : pool.senseOf[left[i].text])
                if (!usedSenses.count(sn)) fresh = true;
            // A candidate whose senses are all covered already has its score halved. Example: top
            // 1.0; a second 0.6 from the same sense drops to 0.3; a third 0.2 from a new sense
            // stays 0.2.
            if (!fresh) s *= 0.5;
            if (s > bestScore) { bestScore = s; best = i; }
        }
        // Once one meaning is picked, the loop stops at the first best candidate below 12% of the
        // top score, so weak leftovers never fill the slots.
        if (!picked.empty() && bestScore < 0.12 * top) break;
        picked.push_back(left[best]);
        for (int sn : pool.senseOf[left[best].text]) usedSenses.insert(sn);
        left.erase(left.begin() + static_cast<long>(best));
    }
    for (size_t i = 0; i < picked.size(); ++i) c.meaning[i] = picked[i].text;
    putNativeFirst(c.meaning);
    // The confirmation is checked on the first meaning after reordering, because putNativeFirst
    // may have moved it.
    c.firstConfirmed = checkEdict(ed, c.meaning[0], lemma).common;
}

}  // namespace

// Rejects text that starts with a small kana, long mark or punctuation, or that contains ASCII
// letters, '?' or '/'. It also rejects bare auxiliaries, hiragana of at most two code points, text
// longer than 16 code points, and anything not encodable in CP932.
bool isUnfitMeaning(const std::string& text) {
    if (text.empty()) return true;
    auto cps = codePoints(text);
    static const std::u32string kSmall = U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮーゝゞ、。・";
    if (kSmall.find(cps.front()) != std::u32string::npos) return true;
    for (char32_t c : cps)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '?' || c == '/') return true;
    // Auxiliaries and endings cut off a phrase.
    static const std::set<std::string> kEndings = {"られる", "れる", "させる", "せる", "ます", "です", "だ", "ない",
                                                   "たい", "だろう", "でしょう", "である"};
    if (kEndings.count(text)) return true;
    // Short kana-only pieces are suffixes and particles cut off a phrase.
    if (isHiraganaWord(text) && cps.size() <= 2) return true;
    if (cps.size() > 16) return true;
    return !encodesInCp932(text);
}

// Runs only when the first meaning is katakana. It moves the first non-katakana meaning to the
// front and shifts the ones before it down one slot, stopping at an empty slot: {カー, 車, 自動車, ""}
// becomes {車, カー, 自動車, ""}.
void putNativeFirst(std::array<std::string, 4>& m) {
    if (m[0].empty() || !isKatakanaWord(m[0])) return;
    for (size_t i = 1; i < m.size() && !m[i].empty(); ++i)
        if (!isKatakanaWord(m[i])) {
            std::string native = m[i];
            for (size_t k = i; k > 0; --k) m[k] = m[k - 1];
            m[0] = native;
            return;
        }
}

// 静かな gives 静かに and 速い gives 速く. Words ending in れい or 嫌い take に instead (きれい gives きれいに), and so
// does any ending not listed here.
std::string adverbFromAdjective(const std::string& adj) {
    if (adj == "良い" || adj == "よい" || adj == "いい") return "よく";
    if (endsWith(adj, "な")) return adj.substr(0, adj.size() - std::string("な").size()) + "に";
    if (endsWith(adj, "い") && !endsWith(adj, "れい") && !endsWith(adj, "嫌い"))
        return adj.substr(0, adj.size() - std::string("い").size()) + "く";
    if (endsWith(adj, "の")) return adj.substr(0, adj.size() - std::string("の").size()) + "に";
    return adj + "に";
}

// Returns candidate bases in the order they are tried, for words of at least five bytes ending in
// "ly". Example: "happily" gives {"happy", "happi", "happie"}.
std::vector<std::string> adverbBases(const std::string& w) {
    std::vector<std::string> out;
    if (!endsWith(w, "ly") || w.size() < 5) return out;
    std::string stem = w.substr(0, w.size() - 2);
    if (endsWith(w, "ally")) out.push_back(w.substr(0, w.size() - 4));   // basically -> basic
    if (endsWith(w, "ily")) out.push_back(w.substr(0, w.size() - 3) + "y");  // happily -> happy
    if (endsWith(w, "bly") || endsWith(w, "ply") || endsWith(w, "tly") || endsWith(w, "dly"))
        out.push_back(w.substr(0, w.size() - 1) + "e");  // simply -> simple, gently -> gentle
    out.push_back(stem);                                   // quickly -> quick
    if (endsWith(w, "ly")) out.push_back(stem + "e");     // wholly -> whole
    return out;
}

// Tries adverb bases first, then verb and comparison forms. The first base with a meaning wins,
// and at most two of its meanings are used, scored 1 and 0.5. With no usable base, the returned
// choice has every meaning empty. chooseMeanings runs again on each base, so a base can borrow
// from its own base in turn.
MeaningChoice borrowFromBase(const MeaningSources& src, const std::string& key) {
    MeaningChoice c;
    // Borrow from the base: quickly -> quick (速く), and forms of a verb.
    for (const auto& b : adverbBases(key)) {
        // An adverb base must appear in at least one of the dictionaries before it is scored.
        if (!src.freedict.count(b) && !src.edict.byGloss.count(b)) continue;
        MeaningChoice base = chooseMeanings(src, b);
        if (base.meaning[0].empty()) continue;
        Pool p2;
        for (size_t i = 0; i < 2 && !base.meaning[i].empty(); ++i) p2.add(adverbFromAdjective(base.meaning[i]), 1.0 / (1 + i), static_cast<int>(i));
        c.source = "base:" + b;
        finish(c, src.edict, key, p2, 2);
        return c;
    }
    // WordNet exception bases come first for each part of speech, followed by suffix-stripped
    // stems. These stems are the same for every part of speech.
    for (int p = 0; p < kPosCount; ++p) {
        std::vector<std::string> bases;
        auto ex = src.wordnet.exceptions[p].find(key);
        if (ex != src.wordnet.exceptions[p].end()) bases = ex->second;
        for (const char* suffix : {"ed", "ing", "s", "es", "er", "est"}) {
            if (!endsWith(key, suffix)) continue;
            std::string stem = key.substr(0, key.size() - std::string_view(suffix).size());
            bases.push_back(stem);
            bases.push_back(stem + "e");
            // Covers doubled consonants: "stopped" gives "stopp", "stoppe", and then "stop".
            if (stem.size() > 2 && stem[stem.size() - 1] == stem[stem.size() - 2]) bases.push_back(stem.substr(0, stem.size() - 1));
        }
        for (const auto& b : bases) {
            if (b == key || !src.freedict.count(b)) continue;
            MeaningChoice base = chooseMeanings(src, b);
            if (base.meaning[0].empty()) continue;
            Pool p2;
            // Comparison forms: larger -> より大きい, largest -> 最も大きい.
            std::string lead = endsWith(key, "est") ? "最も" : endsWith(key, "er") ? "より" : "";
            for (size_t i = 0; i < 2 && !base.meaning[i].empty(); ++i) p2.add(lead + base.meaning[i], 1.0 / (1 + i), static_cast<int>(i));
            c.source = "base:" + b;
            finish(c, src.edict, key, p2, 2);
            return c;
        }
    }
    return c;
}

// The headword is lowercased for every lookup, and its capitalisation only decides whether
// proper-noun entries count. Sense numbers run from 1 across all usable entries, so senses from
// different parts of speech never share a number.
MeaningChoice chooseMeanings(const MeaningSources& src, const std::string& lemma) {
    MeaningChoice c;
    Pool pool;
    bool cap = capitalised(lemma);
    std::string key = toLower(lemma);
    auto it = src.freedict.find(key);
    if (it != src.freedict.end()) {
        std::vector<FdEntry> entries;
        for (const auto& e : it->second)
            if (usablePos(e.pos, cap)) entries.push_back(e);
        auto pw = posWeights(src.wordnet, key, entries);
        int senseId = 0;
        for (const auto& e : entries) {
            auto p = wordNetPos(e.pos);
            for (const auto& s : e.senses) {
                ++senseId;
                int matched = p ? matchSense(src.wordnet, key, *p, s.glosses) : 0;
                double sw = senseWeight(src.wordnet, key, p, matched, e.senses.size());
                if (offColourGloss(s.glosses)) sw *= 0.05;
                for (size_t j = 0; j < s.ja.size(); ++j) {
                    std::string t = tidy(s.ja[j]);
                    // Particles are the meanings of function words: from -> ～から.
                    if (functionPos(e.pos) && isHiraganaWord(t) && utf8Length(t) <= 3) t = "～" + t;
                    if (isUnfitMeaning(t)) continue;
                    c.hasDictionaryEntry = true;
                    EdictVerdict v = checkEdict(src.edict, t, key);
                    double f = 1.0;
                    // A common match scores 4 in its first sense and 3 in a later one. An uncommon
                    // match scores 1.5, or 0.2 if off-colour. Text edict does not know scores 0.7,
                    // and a known head without a matching gloss keeps 1.
                    if (v.common) f = v.firstSense ? 4.0 : 3.0;
                    else if (v.matched) f = v.offColour ? 0.2 : 1.5;
                    else if (!v.known) f = 0.7;
                    // Later translations in the same sense score less. Example: pw 0.5, sw 0.6, f
                    // 4 and j = 1 give 0.5 × 0.6 × 4 / 1.3, about 0.92.
                    double score = pw[e.pos] * sw * f / (1.0 + 0.3 * static_cast<double>(j));
                    if (utf8Length(t) > 8) score *= 0.6;
                    // A loanword is a last resort: it gives the English word away.
                    if (isKatakanaWord(t)) score *= 0.5;
                    pool.add(t, score, senseId);
                    if (v.common) pool.byText[t].confirmed = true;
                }
            }
        }
    }
    bool anyConfirmed = false;
    for (auto& [t, m] : pool.byText) anyConfirmed |= m.confirmed;
    // The reverse lookup runs only when no forward candidate was confirmed as a common edict word.
    if (!anyConfirmed) {
        // The Japanese-English dictionary read backwards: words with a sense
        // glossed with the headword, earlier senses and common words first.
        double best = 0;
        for (auto& [t, m] : pool.byText) best = std::max(best, m.score);
        // Reverse scores are scaled to 0.8 of the best forward score, so alone they stay below the
        // best forward candidate. With no forward candidates, the unit is 1.
        double unit = best > 0 ? 0.8 * best : 1.0;
        auto g = src.edict.byGloss.find(key);
        if (g != src.edict.byGloss.end()) {
            bool anyCommon = false;
            for (uint32_t id : g->second) anyCommon |= src.edict.entries[id].common;
            // Without a common word, only first senses whose first glosses name
            // the headword are trusted; and a form of a shorter word borrows
            // that word's meanings first (larger -> large).
            if (!anyCommon && c.meaning[0].empty() && pool.byText.empty()) {
                MeaningChoice borrowed = borrowFromBase(src, key);
                if (!borrowed.meaning[0].empty()) return borrowed;
            }
            int n = 0;
            for (uint32_t id : g->second) {
                const auto& e = src.edict.entries[id];
                // Common words only, unless the dictionary has none for the word.
                if (anyCommon && !e.common) continue;
                // Short kana words are mostly sound words and particles.
                if (!hasKanji(e.head) && !isKatakanaWord(e.head) && utf8Length(e.head) <= 3) continue;
                // Each entry adds at most one candidate, taken from its first sense that glosses
                // the headword. For an uncommon entry, that must be the first sense, and the
                // headword must be its first or second gloss.
                for (size_t si = 0; si < e.senses.size(); ++si) {
                    const auto& sense = e.senses[si];
                    if (badTagExceptSpelling(sense.tags)) continue;
                    int gi = -1;
                    bool verbGloss = false;
                    for (size_t k = 0; k < sense.glosses.size(); ++k)
                        if (normaliseGloss(sense.glosses[k]) == key) {
                            gi = static_cast<int>(k);
                            verbGloss = startsWith(toLower(sense.glosses[k]), "to ");
                            break;
                        }
                    if (gi < 0) continue;
                    if (!e.common && (si > 0 || gi > 1)) break;
                    // A noun that takes する is the verb: 影響 -> 影響する for "affect".
                    std::string text = e.head;
                    if (!e.reading.empty() && (hasTag(sense.tags, "uk") || hasTag(e.senses[0].tags, "uk") ||
                                               hasTag(e.senses[0].tags, "ateji")))
                        text = e.reading;
                    bool suru = std::find(sense.tags.begin(), sense.tags.end(), "vs") != sense.tags.end();
                    if (suru && verbGloss) text += "する";
                    if (isUnfitMeaning(text)) break;
                    // Example: unit 0.8, second sense (si 1), first gloss (gi 0) and 3 glosses
                    // give 0.8 / 1.7 / 1 / 1.15, about 0.41.
                    double sc = unit / (1.0 + 0.7 * static_cast<double>(si)) / (1.0 + 0.3 * gi) /
                                (1.0 + 0.05 * static_cast<double>(sense.glosses.size()));
                    if (!e.common) sc *= 0.3;
                    if (isKatakanaWord(text)) sc *= 0.5;
                    // Reverse sense numbers start at 1000, apart from the forward numbers that
                    // start at 1, so finish treats each reverse entry as a separate sense.
                    pool.add(text, sc, 1000 + n++);
                    pool.byText[text].confirmed = e.common;
                    break;
                }
            }
        }
    }
    if (!pool.byText.empty()) {
        // "dictionary" means at least one forward translation passed isUnfitMeaning, even if the
        // reverse pass also added candidates.
        c.source = c.hasDictionaryEntry ? "dictionary" : "reverse";
        finish(c, src.edict, key, pool);
        return c;
    }
    return borrowFromBase(src, key);
}

// Lists the WordNet corpus counts, each usable dictionary sense numbered within its part of
// speech, and up to eight common edict words glossed with the key. It also shows the top eight
// ranked candidates with scores, marked '*' when confirmed. The source is shown only when it is
// not "dictionary".
std::string describeEvidence(const MeaningSources& src, const std::string& lemma, const MeaningChoice& choice) {
    std::ostringstream o;
    std::string key = toLower(lemma);
    o << "  part of speech (tagged-corpus count):";
    bool any = false;
    for (int p = 0; p < kPosCount; ++p)
        if (src.wordnet.hasLemma(key, static_cast<Pos>(p))) {
            o << ' ' << posName(static_cast<Pos>(p)) << ' ' << src.wordnet.posCount(key, static_cast<Pos>(p));
            any = true;
        }
    if (!any) o << " (not in WordNet)";
    o << '\n';
    auto it = src.freedict.find(key);
    if (it != src.freedict.end()) {
        for (const auto& e : it->second) {
            if (!usablePos(e.pos, capitalised(lemma))) continue;
            int n = 0;
            for (const auto& s : e.senses) {
                o << "  [" << e.pos << "] " << ++n << ". " << join(s.ja, ", ");
                if (!s.glosses.empty()) o << "  -- " << join(s.glosses, "; ");
                o << '\n';
            }
        }
    } else {
        o << "  (no English-Japanese dictionary entry)\n";
    }
    auto g = src.edict.byGloss.find(key);
    if (g != src.edict.byGloss.end()) {
        std::vector<std::string> items;
        for (uint32_t id : g->second) {
            const auto& e = src.edict.entries[id];
            if (!e.common) continue;
            std::string item = e.head;
            if (!e.reading.empty()) item += "【" + e.reading + "】";
            if (!e.senses.empty() && !e.senses[0].glosses.empty()) item += " " + join(e.senses[0].glosses, "/");
            items.push_back(item);
            if (items.size() >= 8) break;
        }
        if (!items.empty()) o << "  common Japanese words glossed \"" << key << "\": " << join(items, " | ") << '\n';
    }
    if (!choice.ranked.empty()) {
        o << "  ranking:";
        for (size_t i = 0; i < choice.ranked.size() && i < 8; ++i) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " %.3f", choice.ranked[i].score);
            o << ' ' << choice.ranked[i].text << buf << (choice.ranked[i].confirmed ? "*" : "");
        }
        o << '\n';
    }
    if (!choice.source.empty() && choice.source != "dictionary") o << "  source: " << choice.source << '\n';
    return o.str();
}

}  // namespace dbbuilder
