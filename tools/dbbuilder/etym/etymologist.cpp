// Puts the pieces together: corrections, bases, the dictionary etymology,
// the curated tree and the segmenter give each word its etymology fields.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "internal.h"

namespace dbbuilder::etym {

namespace {

// The number of WordEtymology fields, which is also the number of cells a correction row keeps
// after its headword.
constexpr int kFieldCount = 15;

// i must be 0 to 14. The order matches the correction files' columns after the headword, so a row
// can be applied cell by cell in analyse.
std::string* field(WordEtymology& e, int i) {
    std::string* f[kFieldCount] = {&e.prefix,    &e.prefixMeaning, &e.prefixGloss,  &e.rootLang, &e.rootForm,
                                   &e.rootCore,  &e.rootSense,     &e.root2Lang,    &e.root2Form, &e.root2Sense,
                                   &e.suffix,    &e.suffixMeaning, &e.meaningChain, &e.note,      &e.treeFlag};
    return f[i];
}

// Two or more letters, all a to z; a word with a capital, digit, hyphen or apostrophe is not plain
// and gets no affix analysis.
bool plainWord(const std::string& w) {
    if (w.size() < 2) return false;
    for (char c : w)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// A top-level root taken from the dictionary because the curated tree lacks the pair. Only entries
// marked used by a public analyse call reach rootSection().
struct Generated {
    RootEntry entry;
    bool used = false;
};

// What one analysis found: the fields, the evidence text, and the prefix letters that words built
// on this one use. It also holds the flags that report() and affixFiguresOf count.
struct Analysis {
    WordEtymology e;
    std::string evidence;
    std::string prefixLetters;
    std::string meaning0;
    bool gcideEntry = false, gcideEtymology = false, recognisablePrefix = false, recognisableSuffix = false;
    bool prefixCarried = false, suffixCarried = false;
    bool corrected = false, curatedRoot = false;
    // main keys of the Latin/Greek/French affixes the dictionary shows in this word
    std::set<std::string> dictionaryPrefixes, dictionarySuffixes;
};

// Latin, Greek or French, the only origins counted as classical by the affix figures.
bool classicalCode(const std::string& lang) { return lang == "L" || lang == "Gk" || lang == "F"; }

// The source endings of a suffix that come from Latin, Greek or French, as
// lower-case letters without hyphens; endings shorter than two letters are
// left out (a lone "-a" or "-e" would match nearly any Latin or French word).
std::vector<std::string> classicalEndings(const AffixInfo& main) {
    // For language "n" the origin holds groups like "L:-tio F:-tion", and only groups with a
    // classical code contribute. That example yields "tio" and "tion".
    std::vector<std::string> out;
    auto add = [&](const std::string& forms) {
        for (auto f : splitList(forms, ",()?")) {
            f = lower(removeBrackets(f));
            f.erase(std::remove(f.begin(), f.end(), '-'), f.end());
            if (f.size() >= 2) out.push_back(f);
        }
    };
    if (main.entry.lang == "n") {
        for (const auto& group : splitList(main.entry.origin, " ")) {
            size_t colon = group.find(':');
            if (colon != std::string::npos && classicalCode(group.substr(0, colon))) add(group.substr(colon + 1));
        }
    } else if (classicalCode(main.entry.lang)) {
        add(main.entry.origin);
    }
    return out;
}

}  // namespace

// Holds the loaded tables and all state between public calls. This covers the analysis cache keyed
// by headword, the generated roots with their lookup index, and the publicly analysed words in
// call order. Their Analysis statistics sit at the same positions in stats.
struct Etymologist::Impl {
    AffixTable affixes;
    RootTree roots;
    Gcide gcide;
    std::unordered_set<std::string> words;
    Segmenter segmenter;
    std::map<std::string, std::vector<std::string>> corrections;  // headword -> 15 cells
    std::map<std::string, Analysis> cache;
    std::vector<Generated> generated;
    std::map<std::pair<std::string, std::string>, size_t> generatedIndex;
    std::vector<std::pair<std::string, WordEtymology>> analysed;  // public calls, in order
    // Position of each headword in analysed and stats, so that analysing a word again replaces its
    // entry instead of adding one.
    std::map<std::string, size_t> analysedIndex;
    std::vector<Analysis> stats;
    std::string lastEvidence;
    bool wordListLoaded = false;
    std::function<bool(const std::string&)> isHeadword;  // set by useLowerCaseRows

    // The reviewed row of a headword; a capitalised headword ("Roman") without
    // one of its own takes its lower-case spelling's row when no record is
    // spelled that way.
    std::map<std::string, std::vector<std::string>>::const_iterator correctionFor(const std::string& headword) const {
        auto c = corrections.find(headword);
        // An exact row always wins. Without isHeadword, or for a headword not starting with A to
        // Z, the exact lookup is returned even when it found nothing.
        if (c != corrections.end() || !isHeadword || headword.empty() || headword[0] < 'A' || headword[0] > 'Z') return c;
        std::string low = lower(headword);
        // A record spelled in lower case owns that row, so "March" never takes the row of "march".
        if (isHeadword(low)) return corrections.end();
        return corrections.find(low);
    }

    Impl(const std::string& cacheDir, const std::string& dataDir)
        : affixes(dataDir), roots(dataDir), gcide(cacheDir + "/dict-gcide"), segmenter(affixes, roots, words) {
        std::ifstream in(cacheDir + "/wamerican/usr/share/dict/american-english");
        std::string w;
        while (std::getline(in, w))
            if (plainWord(w)) words.insert(w);
        // A missing or empty word list leaves words empty, and the report then says NOT FOUND.
        wordListLoaded = !words.empty();
        // Hand corrections first, then the reviewed batches (data/etymology/
        // review/*.tsv, same columns), which win for the words they list.
        std::vector<std::string> files = {dataDir + "/words.tsv"};
        std::vector<std::string> reviewed;
        std::error_code ec;
        // The error_code overload makes a missing review folder yield no files instead of
        // throwing.
        for (const auto& f : std::filesystem::directory_iterator(dataDir + "/review", ec))
            if (f.path().extension() == ".tsv") reviewed.push_back(f.path().string());
        // Sorted so later files win in path order, because each row below replaces an earlier row
        // for the same headword.
        std::sort(reviewed.begin(), reviewed.end());
        files.insert(files.end(), reviewed.begin(), reviewed.end());
        for (const auto& file : files)
            for (auto& row : readTsv(file)) {
                std::string head = trim(row[0]);
                row.erase(row.begin());
                // Short rows are padded with empty cells, which leave a field as analysed, and
                // extra cells are dropped. A later row for a headword replaces the earlier row
                // whole.
                row.resize(kFieldCount);
                corrections[head] = row;
            }
    }

    // The etymology of the entry that fits best: homograph digit n takes the
    // n-th entry with an etymology; otherwise entries whose part of speech
    // agrees with the Japanese meaning come first, and an entry whose
    // etymology yields a source beats one that yields only references.
    ParsedEtymology etymologyOf(const std::string& headword, const std::string& meaning0) const {
        // Looked up without the homograph digit, so "port1" and "port2" share the dictionary
        // entries of "port".
        std::string bare = stripDigit(headword);
        std::vector<std::pair<std::string, ParsedEtymology>> found;  // header, parse
        for (const auto& e : gcide.entries(bare))
            if (auto t = entryEtymology(e); !t.empty()) found.emplace_back(e.substr(0, std::min<size_t>(e.size(), 120)), parseEtymology(t));
        if (found.empty()) return {};
        if (bare != headword) {
            // The last character is the homograph digit, so "port2" takes the second entry with an
            // etymology. A digit beyond the entries found falls through to scoring.
            size_t n = static_cast<size_t>(headword.back() - '0');
            if (n >= 1 && n <= found.size()) return found[n - 1].second;
        }
        const char* posMark = nullptr;
        // The class of the first meaning picks the part-of-speech mark searched for in the header;
        // without a meaning, or for another class, no mark is used.
        switch (meaning0.empty() ? '?' : japaneseClass(meaning0, lower(bare))) {
            case 'v': posMark = ", v."; break;
            case 'a': posMark = ", a."; break;
            case 'r': posMark = ", adv."; break;
            case 'n': case 'p': posMark = ", n."; break;
            default: break;
        }
        int best = -1;
        size_t bestAt = 0;
        for (size_t i = 0; i < found.size(); ++i) {
            const auto& [head, p] = found[i];
            // A chain or composition scores 4, only references score 2, nothing scores 0, and a
            // matching mark adds 1. So references with a matching mark (3) lose to a source
            // without one (4), and ties keep the earlier entry.
            int score = (!p.chain.empty() || !p.composition.empty()) ? 2 : (!p.references.empty() ? 1 : 0);
            score *= 2;
            if (posMark && head.find(posMark) != std::string::npos) score += 1;
            if (score > best) best = score, bestAt = i;
        }
        return found[bestAt].second;
    }

    // The source the word's root is taken from when the curated tree has none.
    std::optional<Etymon> deepestSource(const ParsedEtymology& p) const {
        std::optional<Etymon> best;
        // The last chain etymon with a language and a form that is not an affix form wins, which
        // is the deepest source.
        for (const auto& e : p.chain)
            if (!e.lang.empty() && !e.form.empty() && !endsWith(e.form, "-") && e.form[0] != '-') best = e;
        if (!p.composition.empty()) {
            Etymon last = p.composition.back();
            // A composition part without a language borrows the language and source of the chain's
            // deepest source.
            if (last.lang.empty() && best) last.lang = best->lang, last.source = best->source;
            // short stems are too often glosses or mangled forms ("ex + out spectare")
            if (!last.lang.empty() && !endsWith(last.form, "-") && last.form.size() >= 4) best = last;
        }
        return best;
    }

    static std::string englishForm(const ParsedEtymology& p, const Etymon& chosen) {
        // AS. is Old English (our E form); the dictionary's OE. is Middle English, written after ";".
        auto usable = [](const Etymon& e) { return !e.form.empty() && e.form.back() != '-' && e.form[0] != '-'; };
        if (chosen.source == "AS." || chosen.source == "As.") return chosen.form;
        if (chosen.source == "OE.") {
            std::string old;
            for (const auto& e : p.chain)
                if ((e.source == "AS." || e.source == "As.") && usable(e)) old = e.form;
            // Without an Old English form in the chain, the Middle English form is returned behind
            // "; ", the way the tree writes such forms.
            return old.empty() ? "; " + chosen.form : old;
        }
        return chosen.form;
    }

    static bool isComposition(const ParsedEtymology& p, const Etymon* e) {
        // Tells by address whether e points into p.composition rather than p.chain.
        return !p.composition.empty() && e >= &p.composition.front() && e <= &p.composition.back();
    }

    const CuratedRoot* curatedFor(const ParsedEtymology& p) const {
        std::vector<const Etymon*> order;
        // Composition parts are tried last first, then the chain in order, and the first curated
        // match is returned.
        for (auto it = p.composition.rbegin(); it != p.composition.rend(); ++it) order.push_back(&*it);
        for (const auto& e : p.chain) order.push_back(&e);
        for (const Etymon* e : order) {
            std::string lang = e->lang;
            if (lang.empty()) {
                // A part without a language takes the last language the chain names.
                for (const auto& c : p.chain)
                    if (!c.lang.empty()) lang = c.lang;
            }
            if (const CuratedRoot* r = roots.findForm(lang, e->form)) return r;
            if (lang == "E" && e->source == "OE.")
                if (const CuratedRoot* r = roots.findForm("E", "; " + e->form)) return r;
            // a Latin form with a prefix: "attribuere" -> "tribuere", "convenire" -> "venire"
            if ((lang == "L" || lang == "Gk") && !isComposition(p, e)) {
                for (const auto& a : affixes.entries()) {
                    const std::string& ml = affixes.mainOf(a).entry.lang;
                    if (!a.prefix || (ml != "L" && ml != "Gk" && ml != "n")) continue;
                    std::vector<std::string> heads{a.letters};
                    for (const auto& o : affixes.mainOf(a).originForms) heads.push_back(o);
                    // A prefix's letters or origin forms are stripped only when at least five
                    // letters remain. For example, "convenire" minus "con" leaves "venire", six
                    // letters, which is looked up in the tree.
                    for (const auto& h : heads)
                        if (h.size() >= 1 && startsWith(e->form, h) && e->form.size() >= h.size() + 5)
                            if (const CuratedRoot* r = roots.findForm(lang, e->form.substr(h.size()))) return r;
                }
            }
        }
        return nullptr;
    }

    void useGenerated(const std::string& lang, const std::string& form) {
        // Only a pair recorded by addGenerated and absent from the curated tree is marked; other
        // pairs are ignored.
        if (lang.empty() || form.empty() || roots.findPair(lang, form)) return;
        auto it = generatedIndex.find({lang, form});
        if (it != generatedIndex.end()) generated[it->second].used = true;
    }

    void addGenerated(const std::string& lang, const std::string& form, const std::string& gloss) {
        // Each pair is recorded once and the first gloss seen is kept. The entry stays unused
        // until a public analyse call ends on that pair.
        if (lang.empty() || form.empty() || roots.findPair(lang, form) || generatedIndex.count({lang, form})) return;
        generatedIndex[{lang, form}] = generated.size();
        generated.push_back({{1, lang, form, gloss}, false});
    }

    Analysis analyse(const std::string& headword, const std::string& meaning0, const std::vector<std::string>& bases,
                     int depth) {
        // depth counts recursion through bases; analyses from depth 4 on no longer analyse bases,
        // which ends long or circular base chains.
        auto hit = cache.find(headword);
        // A cached result is reused when no meaning is given or the same meaning was used before;
        // another meaning analyses again.
        if (hit != cache.end() && (meaning0.empty() || hit->second.meaning0 == meaning0)) return hit->second;
        Analysis out;
        out.meaning0 = meaning0;
        const std::string word = lower(stripDigit(headword));
        ParsedEtymology p = etymologyOf(headword, meaning0);
        out.gcideEntry = gcide.has(stripDigit(headword));
        out.gcideEtymology = !p.chain.empty() || !p.composition.empty();

        // bases
        std::vector<Analysis> baseRes;
        SegmentInput in;
        in.word = word;
        in.meaning0 = meaning0;
        // The segmenter gets the parsed etymology only when the dictionary has the word at all.
        in.etym = out.gcideEntry ? &p : nullptr;
        for (const auto& b : bases) {
            if (b.empty()) continue;
            // Bases are analysed without a meaning, so a cached analysis of the base is reused
            // whatever meaning it had.
            Analysis r = depth < 4 ? analyse(b, std::string(), {}, depth + 1) : Analysis{};
            in.bases.push_back(lower(stripDigit(b)));
            in.basePrefixes.push_back(r.prefixLetters);
            baseRes.push_back(r);
        }
        // This applies only when no bases are given and the etymology is English or names no
        // source. A referenced word of three or more letters that shares the word's start, up to
        // four letters, becomes the single base: a reference "kind" for "kindness" qualifies.
        if (bases.empty() && (p.fromEnglish || (p.chain.empty() && p.composition.empty())) && depth < 4) {
            // "From {Kind}": the dictionary names the word it was formed from
            for (const auto& ref : p.references)
                if (ref != word && ref.size() >= 3 && startsWith(word, ref.substr(0, std::min<size_t>(ref.size(), 4)))) {
                    in.bases.push_back(ref);
                    Analysis r = analyse(ref, std::string(), {}, depth + 1);
                    in.basePrefixes.push_back(r.prefixLetters);
                    baseRes.push_back(r);
                    break;
                }
        }

        // affixes
        std::string why;
        if (plainWord(word)) {
            Segment pre = segmenter.prefix(in);
            if (pre.affix) {
                const AffixInfo& m = affixes.mainOf(*pre.affix);
                out.e.prefix = wordKeyOf(pre.affix->key);
                out.e.prefixMeaning = pre.affix->sense.empty() ? m.sense : pre.affix->sense;
                out.e.prefixGloss = pre.affix->gloss.empty() ? m.gloss : pre.affix->gloss;
                out.prefixLetters = pre.affix->letters;
                why += "prefix " + pre.affix->key + ": " + pre.evidence + "; ";
            }
            // The prefix's letter count is passed on to the suffix search.
            Segment suf = segmenter.suffix(in, out.prefixLetters.size());
            if (suf.affix) {
                const AffixInfo& m = affixes.mainOf(*suf.affix);
                out.e.suffix = wordKeyOf(suf.affix->key);
                out.e.suffixMeaning = suf.affix->sense.empty() ? m.sense : suf.affix->sense;
                why += "suffix " + suf.affix->key + ": " + suf.evidence + "; ";
            }
            // figures: a prefix or suffix the dictionary shows and the table knows.
            // Only an etymology with a Latin, Greek or French source counts, so
            // the English a- of "around" is not taken for the Greek one.
            bool classicalSource = false;
            for (const auto& e : p.chain) classicalSource = classicalSource || classicalCode(e.lang);
            for (const auto& e : p.composition) classicalSource = classicalSource || classicalCode(e.lang);
            std::vector<std::string> namedPrefixes;
            // Prefix tokens count only when the etymology has a classical source and is not marked
            // as formed in English.
            if (classicalSource && !p.fromEnglish) namedPrefixes = p.prefixTokens;
            for (const auto& tok : namedPrefixes)
                for (const auto& a : affixes.entries()) {
                    const AffixInfo& m = affixes.mainOf(a);
                    if (!a.prefix || (m.entry.lang != "L" && m.entry.lang != "Gk" && m.entry.lang != "F")) continue;
                    bool named = false;
                    for (const auto& o : m.originForms) named = named || o == tok;
                    named = named || tok == a.letters;  // "pref. im- not": the spelling itself
                    // The word must begin with the affix's letters and have more than two letters
                    // beyond them.
                    if (named && startsWith(word, a.letters) && word.size() > a.letters.size() + 2) {
                        out.recognisablePrefix = true;
                        out.dictionaryPrefixes.insert(m.key);
                    }
                }
            // A suffix shows when the word ends in its letters, a Latin, Greek
            // or French source word of the dictionary's etymology ends in its
            // source ending, and another source word begins with what is left
            // ("nation" - L. natio, fr. natus: -tion, L:-tio). A suffix the
            // word's base already ends in belongs to the base.
            std::vector<const Etymon*> sources;
            for (const auto& e : p.chain)
                if (classicalCode(e.lang)) sources.push_back(&e);
            for (const auto& e : p.composition)
                if (classicalCode(e.lang)) sources.push_back(&e);
            for (const auto& a : affixes.entries()) {
                // Suffix entries only, and the word must have at least three letters beyond the
                // suffix letters.
                if (a.prefix || !endsWith(word, a.letters) || word.size() < a.letters.size() + 3) continue;
                bool baseHasIt = false;
                for (const auto& b : in.bases) baseHasIt = baseHasIt || endsWith(b, a.letters);
                if (baseHasIt) continue;
                const AffixInfo& m = affixes.mainOf(a);
                bool shown = false;
                for (const auto& ending : classicalEndings(m))
                    for (const Etymon* e : sources) {
                        std::string f = lower(removeBrackets(e->form));
                        if (f.size() < ending.size() + 2 || !endsWith(f, ending)) continue;
                        std::string stem = f.substr(0, f.size() - ending.size());
                        for (const Etymon* other : sources) {
                            std::string g = lower(removeBrackets(other->form));
                            // Take "nation" with sources "natio" and "natus" and ending "tio".
                            // "natio" ends in "tio" and leaves stem "na", and "natus" begins with
                            // "na" without ending in "tio", so the suffix shows.
                            shown = shown || (other != e && startsWith(g, stem) && !endsWith(g, ending));
                        }
                    }
                if (shown) {
                    out.recognisableSuffix = true;
                    out.dictionarySuffixes.insert(m.key);
                }
            }
        }

        // roots
        bool fromBase = false;
        // The root comes first from the first base that has one, together with its core, sense and
        // curated flag.
        if (!baseRes.empty() && baseRes[0].e.hasRoot()) {
            out.e.rootLang = baseRes[0].e.rootLang;
            out.e.rootForm = baseRes[0].e.rootForm;
            out.e.rootCore = baseRes[0].e.rootCore;
            out.e.rootSense = baseRes[0].e.rootSense;
            out.curatedRoot = baseRes[0].curatedRoot;
            fromBase = true;
            why += "root from base " + in.bases[0] + "; ";
            // A second root is set only from a second given base, not from a reference, and sets
            // tree flag "2".
            if (baseRes.size() > 1 && baseRes[1].e.hasRoot() && bases.size() > 1) {
                out.e.root2Lang = baseRes[1].e.rootLang;
                out.e.root2Form = baseRes[1].e.rootForm;
                // A sense of "＝" stands for the core, so the base's core is copied as the second
                // root's sense.
                out.e.root2Sense = baseRes[1].e.rootSense == "＝" ? baseRes[1].e.rootCore : baseRes[1].e.rootSense;
                out.e.treeFlag = "2";
            }
        }
        if (!fromBase) {
            if (const CuratedRoot* r = curatedFor(p)) {
                out.e.rootLang = r->entry.lang;
                out.e.rootForm = r->entry.form;
                out.e.rootCore = r->core;
                // "＝" says the sense equals the core meaning; it stays empty when the curated root
                // has no core.
                out.e.rootSense = r->core.empty() ? "" : "＝";
                out.curatedRoot = true;
                why += "root curated via dictionary; ";
            } else {
                bool native = false, classical = false;
                for (const auto& e : p.chain) {
                    native = native || e.lang == "E" || e.lang == "ON" || e.lang == "Du" || e.lang == "G";
                    classical = classical || e.lang == "L" || e.lang == "Gk" || e.lang == "F";
                }
                std::string inner = word.substr(std::min(out.prefixLetters.size(), word.size()));
                std::string stem;
                // A stem match is tried only for a plain word with a prefix or suffix whose chain
                // is classical or not native. The stem is the word with the prefix letters
                // removed, and an English stem match is not used.
                const CuratedRoot* s = (!out.e.prefix.empty() || !out.e.suffix.empty()) && (classical || !native) &&
                                               plainWord(word)
                                           ? roots.matchStem(inner, &stem)
                                           : nullptr;
                if (s && s->entry.lang != "E") {
                    out.e.rootLang = s->entry.lang;
                    out.e.rootForm = s->entry.form;
                    out.e.rootCore = s->core;
                    out.e.rootSense = s->core.empty() ? "" : "＝";
                    out.curatedRoot = true;
                    why += "root curated via stem " + stem + "; ";
                } else if (auto src = deepestSource(p)) {
                    std::string form = src->lang == "E" ? englishForm(p, *src) : src->form;
                    out.e.rootLang = src->lang;
                    out.e.rootForm = form;
                    // the word continues its source unchanged only without affixes of its own
                    bool direct = p.composition.empty() && out.e.prefix.empty() && out.e.suffix.empty();
                    if (direct && !meaning0.empty()) {
                        out.e.rootCore = meaning0;
                        out.e.rootSense = "＝";
                    }
                    // Recorded as generated but left unused until a public analyse call ends on
                    // this pair.
                    addGenerated(src->lang, form, src->gloss);
                    why += "root from dictionary " + src->source + " " + src->form + "; ";
                }
            }
        }

        // corrections
        if (auto c = correctionFor(headword); c != corrections.end()) {
            for (int i = 0; i < kFieldCount; ++i) {
                const std::string& v = c->second[static_cast<size_t>(i)];
                // A cell "-" clears the field, an empty cell keeps the analysed value, and
                // anything else replaces it.
                if (v == "-") field(out.e, i)->clear();
                else if (!v.empty()) *field(out.e, i) = v;
            }
            out.corrected = true;
            // The prefix letters become the corrected key without its trailing digits, e.g. "ac2"
            // gives "ac", for words built on this one.
            out.prefixLetters = out.e.prefix;
            while (!out.prefixLetters.empty() && std::isdigit(static_cast<unsigned char>(out.prefixLetters.back())))
                out.prefixLetters.pop_back();
            // Corrected root pairs may be missing from the tree, so they are recorded as generated
            // roots with no gloss.
            addGenerated(out.e.rootLang, out.e.rootForm, "");
            addGenerated(out.e.root2Lang, out.e.root2Form, "");
            why += "corrected; ";
        }
        // A language without a form is dropped, so checkEtymology sees no half pair.
        if (out.e.rootForm.empty()) out.e.rootLang.clear();
        if (out.e.root2Form.empty()) out.e.root2Lang.clear();
        // the final keys carry a shown affix when they name it or one of its variant spellings
        auto mainKeyOf = [&](const std::string& affixKey) -> std::string {
            const AffixInfo* a = affixes.find(affixKey);
            return a ? affixes.mainOf(*a).key : std::string();
        };
        // Carried when the final key maps to a table entry whose main key the dictionary showed,
        // so a variant spelling of a shown affix also counts.
        out.prefixCarried = !out.e.prefix.empty() && out.dictionaryPrefixes.count(mainKeyOf(prefixAffixKey(out.e.prefix)));
        out.suffixCarried = !out.e.suffix.empty() && out.dictionarySuffixes.count(mainKeyOf(suffixAffixKey(out.e.suffix)));
        out.evidence = trim(why);
        // The cache holds the result at every depth, so a base analysed once is not analysed again
        // during the run.
        cache[headword] = out;
        return out;
    }
};

Etymologist::Etymologist(const std::string& cacheDir, const std::string& dataDir)
    : impl_(std::make_unique<Impl>(cacheDir, dataDir)) {}

Etymologist::~Etymologist() = default;

WordEtymology Etymologist::analyse(const std::string& headword, const std::string& meaning0,
                                   const std::vector<std::string>& bases) {
    // Dropped from the cache so that a result made while this word served as someone's base,
    // without bases or meaning, is not reused.
    impl_->cache.erase(headword);  // a word of its own is analysed with its real bases
    Analysis a = impl_->analyse(headword, meaning0, bases, 0);
    // Only public calls mark generated roots used, so roots reached only through bases still count
    // once a word ends on them.
    impl_->useGenerated(a.e.rootLang, a.e.rootForm);
    impl_->useGenerated(a.e.root2Lang, a.e.root2Form);
    impl_->lastEvidence = a.evidence;
    // A headword analysed again replaces its earlier fields and statistics at the same position.
    if (auto it = impl_->analysedIndex.find(headword); it != impl_->analysedIndex.end()) {
        impl_->analysed[it->second].second = a.e;
        impl_->stats[it->second] = a;
    } else {
        impl_->analysedIndex[headword] = impl_->analysed.size();
        impl_->analysed.emplace_back(headword, a.e);
        impl_->stats.push_back(a);
    }
    return a.e;
}

std::string Etymologist::lastEvidence() const { return impl_->lastEvidence; }

void Etymologist::useLowerCaseRows(std::function<bool(const std::string&)> isHeadword) {
    impl_->isHeadword = std::move(isHeadword);
    // Cached analyses may have used other correction rows, so all are dropped.
    impl_->cache.clear();
}

Etymologist::AffixFigures Etymologist::affixFiguresOf(const std::string& headword) const {
    auto it = impl_->analysedIndex.find(headword);
    if (it == impl_->analysedIndex.end()) return {};
    const Analysis& a = impl_->stats[it->second];
    return {a.recognisablePrefix, a.prefixCarried, a.recognisableSuffix, a.suffixCarried};
}

std::vector<RootEntry> Etymologist::rootSection() const {
    std::vector<RootEntry> out;
    // The curated tree comes first, in document order, followed by the used generated roots as
    // top-level entries in the order they were first recorded.
    for (const auto& r : impl_->roots.entries()) out.push_back(r.entry);
    for (const auto& g : impl_->generated)
        if (g.used) out.push_back(g.entry);
    return out;
}

std::vector<Affix> Etymologist::affixSection() const { return impl_->affixes.section(); }

std::vector<std::string> Etymologist::selfCheck() const {
    return checkEtymology(rootSection(), affixSection(), impl_->analysed);
}

std::string Etymologist::report() const {
    const auto& s = impl_->stats;
    size_t n = s.size(), root = 0, root2 = 0, curated = 0, prefix = 0, suffix = 0, entry = 0, etym = 0, recog = 0,
           recogCarried = 0, suffixShown = 0, suffixCarried = 0, corrected = 0, chain = 0, core = 0;
    for (const auto& a : s) {
        root += a.e.hasRoot();
        root2 += !a.e.root2Form.empty();
        curated += a.e.hasRoot() && a.curatedRoot;
        prefix += !a.e.prefix.empty();
        suffix += !a.e.suffix.empty();
        entry += a.gcideEntry;
        etym += a.gcideEtymology;
        corrected += a.corrected;
        chain += !a.e.meaningChain.empty();
        core += !a.e.rootCore.empty();
        if (a.recognisablePrefix) {
            ++recog;
            recogCarried += a.prefixCarried;
        }
        if (a.recognisableSuffix) {
            ++suffixShown;
            suffixCarried += a.suffixCarried;
        }
    }
    // Depth counting resets derivatives at each top-level root and forms at each derivative,
    // keeping the largest counts seen.
    auto tree = rootSection();
    size_t top = 0, maxDer = 0, maxForms = 0, der = 0, forms = 0;
    for (const auto& r : tree) {
        if (r.depth == 1) top++, der = 0;
        if (r.depth == 2) der++, forms = 0, maxDer = std::max(maxDer, der);
        if (r.depth == 3) forms++, maxForms = std::max(maxForms, forms);
    }
    auto affixes = affixSection();
    size_t variants = 0;
    // A variant is a table entry whose main key differs from its own key.
    for (const auto& a : impl_->affixes.entries()) variants += a.mainKey != a.key;
    auto pct = [n](size_t k) {
        std::ostringstream o;
        o.setf(std::ios::fixed);
        o.precision(1);
        // With no words analysed every percentage reads 0.0.
        o << (n ? 100.0 * static_cast<double>(k) / static_cast<double>(n) : 0.0) << " %";
        return o.str();
    };
    auto problems = selfCheck();
    std::ostringstream o;
    o << "etymology\n";
    o << "  words analysed             " << n << "\n";
    o << "  dictionary entry           " << entry << " (" << pct(entry) << ")"
      << (impl_->gcide.ok() ? "" : "  DICTIONARY NOT FOUND") << "\n";
    o << "  parseable etymology        " << etym << " (" << pct(etym) << ")\n";
    o << "  with a root pair           " << root << " (" << pct(root) << "), from the curated tree " << curated << "\n";
    o << "  with a root core meaning   " << core << " (" << pct(core) << ")\n";
    o << "  with a second root         " << root2 << "\n";
    o << "  with a prefix              " << prefix << " (" << pct(prefix) << ")\n";
    o << "  with a suffix              " << suffix << " (" << pct(suffix) << ")\n";
    o << "  dictionary-named Latin/Greek/French prefix carried  " << recogCarried << " of " << recog;
    // Integer percent, truncated: 2 carried of 3 prints 66 %.
    if (recog) o << " (" << (100 * recogCarried / recog) << " %)";
    o << "\n";
    o << "  dictionary-shown Latin/Greek/French suffix carried  " << suffixCarried << " of " << suffixShown;
    if (suffixShown) o << " (" << (100 * suffixCarried / suffixShown) << " %)";
    o << "\n";
    o << "  meaning chains             " << chain << "\n";
    o << "  corrected by hand          " << corrected << "\n";
    o << "  root tree: top-level roots " << top << " (curated " << impl_->roots.entries().size() << " entries), entries "
      << tree.size() << ", most derivatives " << maxDer << ", most forms " << maxForms << "\n";
    o << "  affix table                " << affixes.size() << " entries, " << variants << " variant spellings\n";
    o << "  word list for evidence     " << (impl_->wordListLoaded ? "loaded" : "NOT FOUND") << "\n";
    o << "  check problems             " << problems.size() << "\n";
    // At most the first 20 problems are listed; the count above includes them all.
    for (size_t i = 0; i < problems.size() && i < 20; ++i) o << "    " << problems[i] << "\n";
    return o.str();
}

}  // namespace dbbuilder::etym
