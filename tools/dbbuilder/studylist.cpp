/*
 * Turns subtitle word-form counts into a ranked lemma list, then into the fixed set of study words
 * laid out in levels. lemmasOf splits each form's count among candidate lemmas using formLemma
 * overrides, WordNet exception lists and the suffix rules below. rankLemmas sums those shares,
 * blends subtitle and tagged-corpus frequencies into a score and ranks by it. Classifier decides
 * per lemma whether it may be a study word and under which spelling; its isRegularForm check reads
 * scores, so setScores must run on the ranked list before classify is relied on. buildStudyList
 * walks the ranked list taking kept and hand-listed words, and assignLevels then numbers them
 * level by level.
 */
#include "studylist.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "model.h"
#include "relations.h"
#include "util.h"

namespace dbbuilder {

namespace {

// One detachment rule: a form ending in suffix has that suffix replaced by ending, so {"ies", "y"}
// turns "cities" into "city".
struct Rule {
    const char* suffix;
    const char* ending;
};
// WordNet's detachment rules per part of speech.
const std::vector<Rule> kRules[kPosCount] = {
    {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}},
    {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}},
    {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
    {},
};

// Accepts only non-empty strings of lower-case ASCII letters, apostrophes and hyphens that neither
// start nor end with an apostrophe or hyphen, so "don't" and "well-known" pass while "'em", "x-"
// and anything with a capital or digit fail; rankLemmas lower-cases a form before testing it.
bool isWordForm(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || c == '\'' || c == '-')) return false;
    return s.front() != '\'' && s.front() != '-' && s.back() != '\'' && s.back() != '-';
}

// Tagged-corpus uses a form needs to count as a word of its own.
constexpr int kOwnUseCount = 10;

}  // namespace

// A formLemma entry wins outright and gets the whole count. Otherwise each part of speech uses
// either its exception entry or its suffix rules, and each base found is weighted by its tagged
// count for that part of speech plus one, so a base with no tagged uses still counts. A base
// reached under two parts of speech adds both weights. Example: one base of weight 9 and the form
// itself a lemma with total count 2 give self weight 3 and total 12, so shares of 0.25 for the
// form and 0.75 for the base.
std::vector<std::pair<std::string, double>> lemmasOf(const std::string& form, const WordNet& wn,
                                                     const std::map<std::string, std::string>& formLemma) {
    if (auto it = formLemma.find(form); it != formLemma.end()) return {{it->second, 1.0}};
    std::map<std::string, double> bases;  // ordered: the result does not depend on hash order
    bool selfListed = false;  // an exception list names the form as its own base ("his his")
    for (int p = 0; p < kPosCount; ++p) {
        auto it = wn.exceptions[p].find(form);
        if (it != wn.exceptions[p].end()) {
            // As in WordNet's own look-up, a listed form is not also cut by the rules.
            for (const auto& b : it->second) {
                // A self-listing adds no base; it only lets the form keep a share at the end even
                // when WordNet has no lemma for it.
                if (b == form) selfListed = true;
                else bases[b] += wn.posCount(b, static_cast<Pos>(p)) + 1.0;
            }
            continue;
        }
        for (const auto& r : kRules[p]) {
            if (!endsWith(form, r.suffix)) continue;
            std::string b = form.substr(0, form.size() - std::string_view(r.suffix).size()) + r.ending;
            // Bases under two letters are rejected, so "is" is never cut to "i" by the plain "s"
            // rule; a base equal to the form is skipped too.
            if (b.size() < 2 || b == form) continue;
            // A cut only counts when WordNet lists the base under the same part of speech; "bus"
            // cut to "bu" is dropped here.
            if (wn.hasLemma(b, static_cast<Pos>(p))) bases[b] += wn.posCount(b, static_cast<Pos>(p)) + 1.0;
        }
    }
    // With no base at all the form is its own lemma with the full count, even when WordNet lacks
    // it, which is how function words survive.
    if (bases.empty()) return {{form, 1.0}};
    // The form keeps a share only if WordNet has it as a lemma or an exception list names it as
    // its own base; otherwise the whole count goes to the bases.
    double selfWeight = wn.hasLemma(form) || selfListed ? wn.totalCount(form) + 1.0 : 0.0;
    double total = selfWeight;
    for (auto& [b, w] : bases) total += w;
    // The form comes first when it keeps a share, then the bases in alphabetical order from the
    // ordered map; the shares sum to 1.
    std::vector<std::pair<std::string, double>> out;
    if (selfWeight > 0) out.emplace_back(form, selfWeight / total);
    for (auto& [b, w] : bases) out.emplace_back(b, w / total);
    return out;
}

// Every form's count enters the per-million denominator, including forms rejected as non-words,
// while only word forms credit lemmas. Each lemma gets its share of the form's count, and the part
// coming from a capitalised spelling is also tallied separately for capitalShare.
std::vector<LemmaFreq> rankLemmas(const std::vector<FormCount>& forms, const WordNet& wn,
                                  const std::map<std::string, std::string>& formLemma) {
    std::unordered_map<std::string, double> counts, capitalCounts;
    double total = 0;
    for (const auto& fc : forms) {
        total += static_cast<double>(fc.count);
        std::string f = toLower(fc.form);
        if (!isWordForm(f)) continue;
        // Capitalisation is read from the original spelling, before toLower; only an ASCII capital
        // in the first byte counts.
        bool capital = !fc.form.empty() && fc.form[0] >= 'A' && fc.form[0] <= 'Z';
        for (const auto& [lemma, share] : lemmasOf(f, wn, formLemma)) {
            counts[lemma] += share * static_cast<double>(fc.count);
            if (capital) capitalCounts[lemma] += share * static_cast<double>(fc.count);
        }
    }
    // The denominator for corpusPm is the sum of every sense count of every lemma in WordNet, over
    // all parts of speech.
    double corpusTotal = 0;
    for (const auto& [lemma, perPos] : wn.senseCounts)
        for (const auto& v : perPos)
            for (int c : v) corpusTotal += c;
    std::vector<LemmaFreq> out;
    out.reserve(counts.size());
    for (const auto& [lemma, c] : counts) {
        LemmaFreq lf;
        lf.lemma = lemma;
        lf.count = c;
        lf.subtitlePm = c * 1e6 / total;
        lf.corpusPm = wn.totalCount(lemma) * 1e6 / corpusTotal;
        // capitalShare stays 0 when no capitalised spelling credited the lemma; otherwise it is
        // that part over the lemma's whole count, so between 0 and 1.
        if (auto it = capitalCounts.find(lemma); it != capitalCounts.end()) lf.capitalShare = it->second / c;
        if (!wn.hasLemma(lemma)) {
            lf.score = lf.subtitlePm;  // function words: no second opinion
        } else {
            // The tagged corpus is small: a missing count is weak evidence, so it
            // costs at most a fixed factor.
            double corpus = std::max(lf.corpusPm, 0.3 * lf.subtitlePm);
            // Weighted geometric mean, subtitlePm^0.65 × corpus^0.35. With subtitlePm 100 and no
            // tagged uses, corpus is floored at 30 and the score is about 65.6; the floor caps the
            // loss from a missing count at 0.3^0.35, about 0.66.
            lf.score = std::exp(0.65 * std::log(lf.subtitlePm) + 0.35 * std::log(corpus));
        }
        out.push_back(std::move(lf));
    }
    // Ties on score fall back to alphabetical lemma order, so ranks do not depend on the
    // unordered_map's iteration order.
    std::sort(out.begin(), out.end(), [](const LemmaFreq& a, const LemmaFreq& b) {
        return a.score != b.score ? a.score > b.score : a.lemma < b.lemma;
    });
    for (size_t i = 0; i < out.size(); ++i) out[i].rank = static_cast<int>(i) + 1;
    return out;
}

// Maps each verdict to a short label; "?" is returned only for a value outside the listed
// enumerators.
const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::Keep: return "kept";
        case Verdict::Excluded: return "excluded by hand";
        case Verdict::Name: return "name";
        case Verdict::Abbreviation: return "abbreviation";
        case Verdict::NotAWord: return "not in the word list";
        case Verdict::Junk: return "junk form";
        case Verdict::Inflection: return "form of another word";
    }
    return "?";
}

// Collects the synset ids that count as kept-name anchors: for each anchor lemma, the first
// `senses` entries of its index[0] list, or fewer if it has fewer. A lemma missing from that index
// stops construction with an exception.
Classifier::Classifier(const WordNet& w, const WordList& wl, const Curated& c) : wn(w), words(wl), curated(c) {
    // Proper nouns a learner needs: countries, languages, months, weekdays.
    auto anchor = [&](const std::string& lemma, int senses) {
        auto it = wn.index[0].find(lemma);
        if (it == wn.index[0].end()) throw std::runtime_error("WordNet lacks the anchor " + lemma);
        for (int i = 0; i < senses && i < static_cast<int>(it->second.size()); ++i) keptNameAnchors.insert(it->second[static_cast<size_t>(i)]);
    };
    anchor("country", 2);
    anchor("natural_language", 1);
    anchor("gregorian_calendar_month", 1);
    anchor("day_of_the_week", 1);
    // includeLower holds the include list lower-cased, with duplicates collapsed by the set.
    for (const auto& w : curated.include) includeLower.insert(toLower(w));
}

// Checks run in a fixed order and the first match decides: hand exclusion, form shape, the pronoun
// "i", lower-case entries of the word list, then capital-only entries. headword starts as the
// lemma and changes only when a capitalised spelling is chosen. Because isRegularForm reads
// scores, results differ before and after setScores.
Verdict Classifier::classify(const std::string& lemma, std::string& headword, const LemmaFreq* freq) const {
    headword = lemma;
    if (curated.exclude.count(lemma)) return Verdict::Excluded;
    if (!isWordForm(lemma)) return Verdict::Junk;
    // Handled before the single-letter test below, which would otherwise call it junk.
    if (lemma == "i") {
        headword = "I";
        return Verdict::Keep;
    }
    if (words.hasLowerCase(lemma)) {
        // Of the single letters, only "a" and the "i" handled above survive.
        if (lemma.size() == 1 && lemma != "a") return Verdict::Junk;
        // years, looking, needed, bigger: WordNet lists some forms as words of
        // their own, but when the tagged corpus hardly uses them so, they are
        // the base word's forms (building, interested, evening stay).
        if (isRegularForm(lemma)) return Verdict::Inflection;
        std::string capital = lemma;
        // isWordForm has already ensured the first character is a lower-case ASCII letter, so this
        // shift gives its capital.
        capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
        // Telling names apart needs the frequency entry: without freq, a lower-case word-list
        // entry is kept unless it is an inflection.
        if (freq && freq->capitalShare > 0.5 && words.exact.count(capital)) {
            // Spelled with a capital in running text: a country, language, month or
            // weekday keeps it (China, French); a word the tagged corpus barely
            // knows is a name (Tony, Sally).
            if (wn.nounReaches(lemma, keptNameAnchors, 1)) {
                headword = capital;
                return Verdict::Keep;
            }
            // Example: subtitlePm 40 and corpusPm 5 give 5 < 6, so the lemma is a name; with
            // corpusPm 7 it falls through and is kept in lower case.
            if (freq->corpusPm < 0.15 * freq->subtitlePm) {
                headword = capital;
                return Verdict::Name;
            }
        }
        return Verdict::Keep;
    }
    // A lemma with no lower-case entry must have a capital-only spelling, which then becomes the
    // headword.
    auto cap = words.capitalOnly.find(lemma);
    if (cap == words.capitalOnly.end()) return Verdict::NotAWord;
    headword = cap->second;
    // More than one character and no lower-case ASCII letter, as in "FBI", marks an abbreviation.
    bool allCaps = headword.size() > 1 && std::all_of(headword.begin(), headword.end(), [](char c) { return !(c >= 'a' && c <= 'z'); });
    if (allCaps && headword != "I") return Verdict::Abbreviation;
    if (headword == "I") return Verdict::Keep;
    // A capital-only word is kept only when it reaches an anchor; everything else is a name.
    // Unlike the check above, nounReaches is called here without the third argument.
    if (wn.nounReaches(lemma, keptNameAnchors)) return Verdict::Keep;
    return Verdict::Name;
}

// Must run before classify is used for the study list: with an empty map every score is 0, the
// score(b) <= score(form) test always holds, and isRegularForm never reports an inflection.
void Classifier::setScores(const std::vector<LemmaFreq>& ranked) {
    scores.clear();
    for (const auto& lf : ranked) scores[lf.lemma] = lf.score;
}

bool Classifier::isRegularForm(const std::string& form) const {
    // A form with at least kOwnUseCount tagged uses is always its own word, whatever its ending.
    if (wn.totalCount(form) >= kOwnUseCount) return false;
    auto score = [&](const std::string& w) {
        auto it = scores.find(w);
        return it == scores.end() ? 0.0 : it->second;
    };
    bool adjective = wn.hasLemma(form, Pos::Adj);
    bool gerundNoun = endsWith(form, "ing") && wn.hasLemma(form, Pos::Noun);
    for (int p = 0; p < kPosCount; ++p)
        for (const auto& r : kRules[p]) {
            std::string_view suffix = r.suffix;
            if (!endsWith(form, suffix)) continue;
            std::string b = form.substr(0, form.size() - suffix.size()) + r.ending;
            // A candidate base needs at least three letters, a WordNet lemma of the rule's part of
            // speech and a strictly higher blended score than the form; "years" passes when "year"
            // outranks it.
            if (b.size() < 3 || !wn.hasLemma(b, static_cast<Pos>(p)) || score(b) <= score(form)) continue;
            bool participle = p == static_cast<int>(Pos::Verb) && (suffix == "ed" || suffix == "ing");
            // A verb -ed or -ing form that WordNet also lists as an adjective, or an -ing form it
            // lists as a noun, stays a word, as with "interested" and "building".
            if (participle && (adjective || gerundNoun)) continue;
            if (p == static_cast<int>(Pos::Adj) && wn.hasLemma(form, Pos::Noun)) continue;  // foreigner, cleaner
            return true;
        }
    return false;
}

// Works in three passes: forced words take their level and reserve a slot, the rest fill levels
// from 1 upward in the given order, and each level is then numbered with pinned positions first
// and the remaining words in order around them. Every level must end exactly full, so the words
// must number kLevels × kPerLevel, or a level throws as short or overfull. Forced entries whose
// headword is absent from words are ignored, and a repeated headword in forced keeps the last
// entry.
void assignLevels(std::vector<StudyWord>& words, const std::vector<ForcedLevel>& forced) {
    std::map<std::string, const ForcedLevel*> forcedBy;
    for (const auto& f : forced) forcedBy[f.headword] = &f;
    // Index 0 of levels and reserved is unused, so levels are addressed 1..kLevels directly.
    std::array<std::vector<StudyWord*>, kLevels + 1> levels;
    std::array<int, kLevels + 1> reserved{};
    for (auto& w : words) {
        auto it = forcedBy.find(w.headword);
        if (it == forcedBy.end()) continue;
        w.forced = true;
        w.level = it->second->level;
        ++reserved[static_cast<size_t>(w.level)];
    }
    int lv = 1;
    for (auto& w : words) {
        if (w.forced) continue;
        while (lv <= kLevels && static_cast<int>(levels[static_cast<size_t>(lv)].size()) + reserved[static_cast<size_t>(lv)] >= kPerLevel) ++lv;
        if (lv > kLevels) throw std::runtime_error("more study words than 50 levels hold");
        w.level = lv;
        levels[static_cast<size_t>(lv)].push_back(&w);
    }
    int number = 0;
    for (int l = 1; l <= kLevels; ++l) {
        auto& free = levels[static_cast<size_t>(l)];
        // Slot 0 is unused; positions run 1..kPerLevel, and a forced position of 0 or below means
        // unpinned.
        std::vector<StudyWord*> pinned(kPerLevel + 1, nullptr);
        std::vector<StudyWord*> loose;
        for (auto& w : words) {
            if (!w.forced || w.level != l) continue;
            int pos = forcedBy[w.headword]->position;
            if (pos > 0) {
                if (pinned[static_cast<size_t>(pos)]) throw std::runtime_error("two words forced to level " + std::to_string(l) + " position " + std::to_string(pos));
                pinned[static_cast<size_t>(pos)] = &w;
            } else {
                loose.push_back(&w);
            }
        }
        // Unpinned words of the level keep rank order (words arrive in rank order).
        std::vector<StudyWord*> rest;
        size_t a = 0, b = 0;
        while (a < loose.size() || b < free.size()) {
            // Merges the two lists by address: both hold pointers into words, whose order is rank
            // order, so comparing pointers compares ranks.
            if (b >= free.size() || (a < loose.size() && loose[a] < free[b])) rest.push_back(loose[a++]);
            else rest.push_back(free[b++]);
        }
        size_t next = 0;
        for (int pos = 1; pos <= kPerLevel; ++pos) {
            StudyWord* w = pinned[static_cast<size_t>(pos)];
            if (!w) {
                if (next >= rest.size()) throw std::runtime_error("level " + std::to_string(l) + " is not full");
                w = rest[next++];
            }
            // Numbers are global across levels: level 3, position 7 gets 207 when kPerLevel is
            // 100.
            w->number = (l - 1) * kPerLevel + pos;
            ++number;
        }
        // Leftover words mean that the level's loose forced words and free words together exceed
        // its open slots.
        if (next != rest.size()) throw std::runtime_error("level " + std::to_string(l) + " overflows");
    }
    // The final order is by study number, not by rank.
    std::sort(words.begin(), words.end(), [](const StudyWord& x, const StudyWord& y) { return x.number < y.number; });
}

// Walks the ranked lemmas once. It takes kept words while room remains, and every hand-listed
// spelling of a lemma when that lemma's rank comes up. It then appends hand-listed words with no
// rank, trims surplus automatic words from the end and requires exactly kStudyWordCount. Room is
// measured as taken words plus hand words still to come, so hand words are never crowded out. A
// missing meaning drops an automatic word but aborts the build for a hand-listed one.
std::vector<StudyWord> buildStudyList(const std::vector<LemmaFreq>& ranked, const Classifier& cls,
                                      const Curated& curated,
                                      const std::function<bool(const std::string&, const std::string&)>& hasMeaning,
                                      StudyListStats& stats) {
    // Hand-listed spellings (include list and forced levels), by lemma.
    std::map<std::string, std::vector<std::string>> handListed;
    std::set<std::string> handSet;
    // Each spelling is registered once; its key is the lower-cased spelling without the homograph
    // digit, so "March" and "march" share the lemma "march".
    auto addHand = [&](const std::string& w) {
        // A homograph sense (bear2) is listed under its plain word's lemma.
        if (handSet.insert(w).second) handListed[toLower(stripHomographDigit(w))].push_back(w);
    };
    for (const auto& w : curated.include) addHand(w);
    for (const auto& f : curated.forced) addHand(f.headword);
    std::set<std::string> rankedLemmas;
    for (const auto& lf : ranked) rankedLemmas.insert(lf.lemma);

    std::vector<StudyWord> chosen;
    std::set<std::string> taken;
    // Counts hand words not yet taken; it drops only on a successful hand take, so it reaches 0
    // once all are in.
    size_t handLeft = handSet.size();
    auto take = [&](const std::string& head, const std::string& lemma, int rank, bool hand) {
        // A headword already taken is ignored, so a spelling that comes both automatically and by
        // hand is added once.
        if (!taken.insert(head).second) return;
        if (!hasMeaning(head, lemma)) {
            if (hand) throw std::runtime_error("hand-listed word has no meaning from any source: " + head);
            ++stats.droppedNoMeaning;
            stats.noMeaning.push_back(head);
            // Removing the headword again lets a later call try the same headword under another
            // lemma.
            taken.erase(head);
            return;
        }
        if (hand) --handLeft;
        chosen.push_back({head, lemma, 0, 0, rank, false});
    };
    for (const auto& lf : ranked) {
        // Once full, lemmas without hand spellings are skipped unclassified, so the dropped counts
        // cover only lemmas ranked before that point.
        bool full = chosen.size() + handLeft >= static_cast<size_t>(kStudyWordCount);
        auto hand = handListed.find(lf.lemma);
        if (full && hand == handListed.end()) continue;
        std::string head;
        Verdict v = cls.classify(lf.lemma, head, &lf);
        // When the hand list already has the classifier's spelling, the automatic take is skipped;
        // the word is then taken as hand-listed below and reduces handLeft.
        bool handHasOwn = hand != handListed.end() && std::find(hand->second.begin(), hand->second.end(), head) != hand->second.end();
        if (v == Verdict::Keep && !full && !handHasOwn) {
            take(head, lf.lemma, lf.rank, false);
        } else if (v != Verdict::Keep && hand == handListed.end()) {
            ++stats.dropped[v];
            stats.droppedWords[v].push_back(head);
        }
        // Hand spellings are taken whatever the verdict, at this lemma's rank.
        if (hand != handListed.end())
            for (const auto& w : hand->second) take(w, lf.lemma, lf.rank, true);
        // Stops as soon as the quota is met and every hand word is in.
        if (chosen.size() >= static_cast<size_t>(kStudyWordCount) && handLeft == 0) break;
    }
    // Hand-listed words the subtitles never use come last, in file order.
    for (const auto& [lemma, spellings] : handListed)
        if (!rankedLemmas.count(lemma))
            for (const auto& w : spellings) take(w, lemma, 0, true);
    // Trimming runs from the end, the least frequent words, and skips hand-listed headwords, so
    // the rank-0 hand words appended last are never removed.
    if (chosen.size() > static_cast<size_t>(kStudyWordCount)) {
        // Drop the least frequent words that are not hand-listed.
        for (size_t i = chosen.size(); i-- > 0 && chosen.size() > static_cast<size_t>(kStudyWordCount);)
            if (!handSet.count(chosen[i].headword)) chosen.erase(chosen.begin() + static_cast<long>(i));
    }
    // Exactly kStudyWordCount words are required; too few kept lemmas, or an excess made of hand
    // words alone, throws.
    if (chosen.size() != static_cast<size_t>(kStudyWordCount))
        throw std::runtime_error("found " + std::to_string(chosen.size()) + " study words, not 5000");
    std::map<std::string, const LemmaFreq*> freqOf;
    for (const auto& lf : ranked) freqOf[lf.lemma] = &lf;
    for (const auto& w : chosen) {
        std::string h;
        auto it = freqOf.find(w.lemma);
        // Reports capitalised automatic headwords other than "I" whose lemma, classified again
        // with its frequency entry, is not kept.
        if (!handSet.count(w.headword) && w.headword != toLower(w.headword) && w.headword != "I" &&
            cls.classify(w.lemma, h, it == freqOf.end() ? nullptr : it->second) != Verdict::Keep)
            stats.namesLeft.push_back(w.headword);
    }
    // chosen is in rank order apart from the rank-0 hand words at the end, and assignLevels fills
    // free slots in that order.
    assignLevels(chosen, curated.forced);
    return chosen;
}

}  // namespace dbbuilder
