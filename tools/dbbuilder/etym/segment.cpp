// Prefix and suffix segmentation: an affix is accepted only with evidence
// from the word's bases, the dictionary etymology, the word list or the
// curated root stems.
#include "internal.h"

namespace dbbuilder::etym {

namespace {

// Picks the best prefix or suffix for a word by trying every table affix whose letters begin or
// end it. Each candidate gathers only the evidence kinds its evidence string allows ('b' bases,
// 'g' dictionary etymology, 's' curated stems, 'w' word list) and keeps the highest score among
// them; an affix with none is dropped. Survivors are ranked by score times ten, plus twice the
// letter count, plus a class and negation bonus. suffix takes a prefix length so that its stem
// keeps letters past that prefix.
bool allows(const AffixInfo& a, char kind) { return a.evidence.find(kind) != std::string::npos; }

// Spellings of a stem left by removing a suffix: "happi" -> happy, "stopp" -> stop, "mov" -> move.
std::vector<std::string> restorations(const std::string& stem) {
    // Every stem yields itself and itself plus e ("mov" -> "move"). A trailing i adds the y
    // spelling ("happi" -> "happy"), and a doubled last letter adds the single one ("stopp" ->
    // "stop").
    std::vector<std::string> out{stem, stem + "e"};
    size_t n = stem.size();
    if (n >= 2 && stem[n - 1] == 'i') out.push_back(stem.substr(0, n - 1) + "y");
    if (n >= 3 && stem[n - 1] == stem[n - 2]) out.push_back(stem.substr(0, n - 1));
    if (n >= 2 && stem[n - 1] == 'l') out.push_back(stem + "e");
    return out;
}

// The affix chosen among homographs and equals: best evidence, longer letters,
// then the word class and negation cues.
int classBonus(const AffixInfo& a, const AffixTable& table, const SegmentInput& in) {
    const AffixInfo& m = table.mainOf(a);
    char wc = japaneseClass(in.meaning0, in.word);
    int bonus = 0;
    // The affix's own part of speech wins over its main entry's; '-' means unknown and gives no
    // class bonus.
    char pos = a.pos != '-' ? a.pos : m.pos;
    if (pos != '-') {
        // An exact class match earns 2 over these two lines; a noun affix on a person meaning, or
        // the reverse, earns 1.
        if (pos == wc || (pos == 'n' && wc == 'p') || (pos == 'p' && wc == 'n')) bonus += 1;
        if (pos == wc) bonus += 1;
    }
    bool negation = m.sense == "否定";
    bool negated = japaneseNegation(in.meaning0);
    if (in.etym)
        for (const auto& e : in.etym->composition)
            negated = negated || e.gloss == "not" || startsWith(e.gloss, "not ");
    if (in.etym && in.etym->text.find("- not") != std::string::npos) negated = true;
    // A negating affix gains 3 when the meaning, a composition part glossed "not", or "- not" in
    // the etymology text shows negation, and loses 1 otherwise.
    if (negation) bonus += negated ? 3 : -1;
    return bonus;
}

}  // namespace

bool Segmenter::isWord(const std::string& w) const { return w.size() >= 3 && words_.count(w) != 0; }

Segment Segmenter::prefix(const SegmentInput& in) const {
    Segment best;
    // The lowest reachable total is 2*10 + 2 - 1 = 21, so the first scored affix always replaces
    // this. When nothing scores, the empty Segment with a null affix and score 0 is returned.
    int bestTotal = -100;
    const std::string& w = in.word;
    for (const auto& a : affixes_.entries()) {
        if (!a.prefix || a.letters.empty() || !startsWith(w, a.letters)) continue;
        const std::string rest = w.substr(a.letters.size());
        // The remainder must keep three letters, or four after a one-letter prefix, so "a" + "bet"
        // is never tried.
        if (rest.size() < 3 || (a.letters.size() == 1 && rest.size() < 4)) continue;
        const AffixInfo& main = affixes_.mainOf(a);
        int score = 0;
        std::string why;
        if (allows(a, 'b')) {
            // A base equal to the remainder gives 5, and a base whose own analysis used this
            // prefix gives 4. The loop continues so that every matching base is named in the
            // reason.
            for (size_t i = 0; i < in.bases.size(); ++i) {
                if (in.bases[i] == rest) {
                    score = std::max(score, 5);
                    why += "b(" + in.bases[i] + ") ";
                } else if (i < in.basePrefixes.size() && in.basePrefixes[i] == a.letters) {
                    score = std::max(score, 4);
                    why += "b(" + in.bases[i] + " has " + a.letters + "-) ";
                }
            }
        }
        // a Greek prefix needs a Greek source in the etymology
        bool greekOk = main.entry.lang != "Gk" || (in.etym && in.etym->text.find("Gr.") != std::string::npos);
        if (allows(a, 'g') && in.etym && greekOk) {
            for (const auto& tok : in.etym->prefixTokens) {
                bool named = tok == a.letters;
                for (const auto& o : main.originForms) named = named || tok == o;
                for (const auto& o : a.originForms) named = named || tok == o;
                if (named) {
                    score = std::max(score, 4);
                    why += "g(" + tok + ") ";
                    break;
                }
            }
            // "L. attribuere" composed with a curated root: the source form shows the prefix
            for (const auto& e : in.etym->chain) {
                // A Latin, French or Greek source form counts only if it keeps three letters past
                // the prefix and both its remainder and the word's remainder begin with curated
                // stems.
                if ((e.lang == "L" || e.lang == "F" || e.lang == "Gk") && startsWith(lower(e.form), a.letters) &&
                    e.form.size() > a.letters.size() + 2) {
                    std::string stem;
                    if (roots_.matchStem(lower(e.form).substr(a.letters.size()), &stem) && stem.size() >= 3 &&
                        roots_.matchStem(rest)) {
                        score = std::max(score, 4);
                        why += "g(" + e.form + ") ";
                        break;
                    }
                }
            }
        }
        if (allows(a, 's')) {
            std::string stem;
            if (const CuratedRoot* r = roots_.matchStem(rest, &stem); r && stem.size() >= 3) {
                score = std::max(score, 3);
                why += "s(" + stem + ") ";
            }
        }
        // A remainder that is itself a listed word gives 2, the weakest prefix evidence.
        if (allows(a, 'w') && isWord(rest)) {
            score = std::max(score, 2);
            why += "w(" + rest + ") ";
        }
        if (score == 0) continue;
        int bonus = classBonus(a, affixes_, in);
        // A word-only match of a negating or reversing prefix needs the meaning to agree.
        if (score == 2 && main.sense == "否定" && !japaneseNegation(in.meaning0)) continue;
        // In the same way, a word-only match of a verb-forming prefix needs a verb meaning.
        if (score == 2 && main.pos == 'v' && japaneseClass(in.meaning0, w) != 'v') continue;
        // For example, "re" with base evidence and an exact class match totals 5*10 + 2*2 + 2 =
        // 56. Only a strictly greater total replaces the best, so ties keep the earlier table
        // entry.
        int total = score * 10 + static_cast<int>(a.letters.size()) * 2 + bonus;
        if (total > bestTotal) {
            bestTotal = total;
            best = {&a, trim(why), score};
        }
    }
    return best;
}

Segment Segmenter::suffix(const SegmentInput& in, size_t prefixLength) const {
    Segment best;
    int bestTotal = -100;
    const std::string& w = in.word;
    for (const auto& a : affixes_.entries()) {
        if (a.prefix || a.letters.empty() || !endsWith(w, a.letters)) continue;
        // At least two letters must remain between prefix and suffix: with prefix length 2 and
        // suffix "able", the word needs 8 letters.
        if (w.size() < a.letters.size() + prefixLength + 2) continue;
        const std::string stem = w.substr(0, w.size() - a.letters.size());
        const AffixInfo& main = affixes_.mainOf(a);
        int score = 0;
        std::string why;
        if (allows(a, 'b')) {
            for (const auto& b : in.bases) {
                if (b.empty() || b == w) continue;
                bool fits = false;
                for (const auto& r : restorations(stem)) fits = fits || r == b;
                // A stem of three or more letters may fall up to two letters short of the base, as
                // stem "produc" does for base "product".
                if (!fits && stem.size() >= 3 && startsWith(b, stem) && b.size() - stem.size() <= 2) fits = true;
                // A base of four or more letters may fall up to two letters short of the stem, as
                // "form" does for stem "format".
                if (!fits && b.size() >= 4 && startsWith(stem, b) && stem.size() - b.size() <= 2) fits = true;
                // A base ending in e or y may also drop that letter: "pity" fits stem "pite" of
                // "piteous".
                if (!fits && b.size() >= 4 && (b.back() == 'e' || b.back() == 'y') &&
                    startsWith(stem, b.substr(0, b.size() - 1)) && stem.size() + 1 - b.size() <= 2)
                    fits = true;
                if (fits) {
                    score = std::max(score, 5);
                    why += "b(" + b + ") ";
                }
            }
        }
        if (allows(a, 'w') && stem.size() >= 3) {
            for (const auto& r : restorations(stem))
                if (r != w && isWord(r)) {
                    score = std::max(score, 3);
                    why += "w(" + r + ") ";
                    break;
                }
        }
        // Skips affixes whose main entry is English. A Latin, French or Greek source form must end
        // in an origin form, or in the letters when they have three or more, with two letters to
        // spare.
        if (allows(a, 'g') && in.etym && main.entry.lang != "E") {
            std::vector<std::string> endings = main.originForms;
            endings.insert(endings.end(), a.originForms.begin(), a.originForms.end());
            if (a.letters.size() >= 3) endings.push_back(a.letters);
            for (const auto& e : in.etym->chain) {
                if (e.lang != "L" && e.lang != "F" && e.lang != "Gk") continue;
                std::string f = lower(e.form);
                for (const auto& end : endings)
                    if (end.size() >= 2 && f.size() >= end.size() + 2 && endsWith(f, end)) {
                        score = std::max(score, 3);
                        why += "g(" + e.form + ") ";
                        // Both etymology checks stop at the first hit. A chain match scoring 3
                        // therefore keeps the from-English check, worth 4, from running.
                        goto doneG;
                    }
            }
            if (in.etym->fromEnglish)
                for (const auto& ref : in.etym->references)
                    for (const auto& r : restorations(stem))
                        if (r == ref) {
                            score = std::max(score, 4);
                            why += "g(from " + ref + ") ";
                            goto doneG;
                        }
        doneG:;
        }
        if (allows(a, 's')) {
            // Stem evidence looks past the prefix. With prefix length 2 and stem "export", the
            // inner text "port" must begin with a curated stem of three or more letters and exceed
            // it by at most two letters.
            std::string inner = stem.substr(std::min(prefixLength, stem.size()));
            std::string s;
            if (roots_.matchStem(inner, &s) && inner.size() >= s.size() && inner.size() - s.size() <= 2 && s.size() >= 3) {
                score = std::max(score, 2);
                why += "s(" + s + ") ";
            }
        }
        if (score == 0) continue;
        char pos = a.pos != '-' ? a.pos : main.pos;
        char wc = japaneseClass(in.meaning0, w);
        // Evidence from the word list alone needs the word class to agree.
        if (score <= 3 && why.find("b(") == std::string::npos && why.find("g(") == std::string::npos && pos != '-') {
            // Scores of 3 or less without base or etymology evidence need a known part of speech
            // to agree with the word class. Here noun-on-person and adverb-on-adjective agree, but
            // not the reverse.
            bool agree = pos == wc || (pos == 'n' && wc == 'p') || (pos == 'r' && wc == 'a');
            if (!agree) continue;
        }
        // Ranked like prefixes: "-ness" with base evidence and no bonus totals 50 + 8 = 58.
        int total = score * 10 + static_cast<int>(a.letters.size()) * 2 + classBonus(a, affixes_, in);
        if (total > bestTotal) {
            bestTotal = total;
            best = {&a, trim(why), score};
        }
    }
    return best;
}

}  // namespace dbbuilder::etym
