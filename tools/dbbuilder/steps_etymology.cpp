// The etymology step: every record's prefix, root and suffix fields, the
// root tree and the affix table, from the etymology module (etym/), and the
// quality figures of the result. The root pairs are checked with the
// program's own loader and look-up, so a pair the program would not find
// stops the build.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "database/database.h"
#include "database/sjis.h"
#include "etym/etym.h"
#include "steps.h"
#include "util.h"

namespace dbbuilder {

namespace {

// Runs the etymology analyser over every record, base words before their derivatives, and copies
// each result into the record. It then replaces the model's root and affix tables with the
// analyser's sections and forwards the analyser's report lines. The build throws if the analyser's
// self-check fails, or if the program's own Database cannot find a root pair at its own entry
// after loading the written text. Last, measureEtymology counts the affix table, the study words
// and the tree shape, and each quality bar is reported as met or not; an unmet bar does not stop
// the build.
void say(BuildContext& ctx, const std::string& line) { ctx.report.push_back(line); }

std::string pct(double part, double whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", whole > 0 ? 100.0 * part / whole : 0.0);
    return buf;
}

// Copies every etymology field onto the record; fields outside the etymology, such as word,
// meaning, base and level, keep their values.
void apply(Record& r, const etym::WordEtymology& e) {
    r.prefix = e.prefix;
    r.prefixMeaning = e.prefixMeaning;
    r.prefixGloss = e.prefixGloss;
    r.rootLang = e.rootLang;
    r.rootForm = e.rootForm;
    r.rootCore = e.rootCore;
    r.rootSense = e.rootSense;
    r.root2Lang = e.root2Lang;
    r.root2Form = e.root2Form;
    r.root2Sense = e.root2Sense;
    r.suffix = e.suffix;
    r.suffixMeaning = e.suffixMeaning;
    r.meaningChain = e.meaningChain;
    r.note = e.note;
    r.treeFlag = e.treeFlag;
}

// A variant spelling's meaning is its main entry's key: ASCII letters, digits,
// brackets and a hyphen; a description is Japanese.
bool isVariant(const AffixEntry& a) {
    // An entry with a language, an empty meaning or a meaning without a hyphen is a main entry;
    // after that, every byte must pass the test below, so any upper-case letter or any byte of a
    // multibyte character makes it a main entry.
    if (!a.lang.empty() || a.meaning.empty() || a.meaning.find('-') == std::string::npos) return false;
    for (unsigned char c : a.meaning)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '[' || c == ']')) return false;
    return true;
}

// One quality line: its label, the figure printed beside it and whether the threshold holds.
struct Bar {
    std::string what;
    std::string figure;
    bool met = false;
};

}  // namespace

// shownOf tells, for one study word, whether the dictionary shows a prefix or suffix and whether
// the word's key carries it; all affix keys are compared after bracket removal.
EtymologyFigures measureEtymology(const Model& m, const std::function<AffixShown(const std::string&)>& shownOf) {
    EtymologyFigures f;
    // affix table
    f.affixEntries = static_cast<int>(m.affixes.size());
    // keys holds every stripped key and mains only those of non-variant entries; each repeat of a
    // stripped key adds one duplicate, so three entries with the same key add 2.
    std::set<std::string> keys, mains;
    for (const auto& a : m.affixes) {
        std::string k = etym::removeBrackets(a.key);
        if (!keys.insert(k).second) ++f.duplicateAffixKeys;
        if (!isVariant(a)) mains.insert(k);
    }
    // A second pass, because a variant may come before its main entry in the table.
    for (const auto& a : m.affixes)
        if (isVariant(a)) {
            ++f.variants;
            if (!mains.count(etym::removeBrackets(a.meaning))) f.variantsWithoutMain.push_back(a.key);
        }
    // Each non-empty prefix or suffix field counts once toward wordKeys and is mapped to its table
    // key; an unmapped one is listed as "word key".
    for (const auto& r : m.records) {
        if (!r.prefix.empty()) {
            ++f.wordKeys;
            if (!keys.count(etym::prefixAffixKey(r.prefix))) f.unmappedKeys.push_back(r.word + " " + r.prefix);
        }
        if (!r.suffix.empty()) {
            ++f.wordKeys;
            if (!keys.count(etym::suffixAffixKey(r.suffix))) f.unmappedKeys.push_back(r.word + " " + r.suffix);
        }
    }
    // study words
    for (const auto& r : m.records) {
        // Only levels 1 to kLevels are study words; level 0 and relatives above kLevels are
        // skipped.
        if (r.level < 1 || r.level > kLevels) continue;
        ++f.studyWords;
        // A root pair counts only when both its language and its form are set.
        f.studyWithRoot += !r.rootLang.empty() && !r.rootForm.empty();
        AffixShown s = shownOf(r.word);
        if (s.prefixShown || s.suffixShown) {
            ++f.affixShown;
            // all is true when every shown side is carried; a word whose prefix is carried but
            // whose shown suffix is not counts as shown and not carried.
            bool all = (!s.prefixShown || s.prefixCarried) && (!s.suffixShown || s.suffixCarried);
            f.affixCarried += all;
            if (!all) f.affixNotCarried.push_back(r.word);
        }
        f.prefixShown += s.prefixShown;
        f.prefixCarried += s.prefixShown && s.prefixCarried;
        f.suffixShown += s.suffixShown;
        f.suffixCarried += s.suffixShown && s.suffixCarried;
    }
    // root tree shape
    int derivatives = 0, forms = 0;
    // roots is a flat list in tree order: marker 1 starts a top-level root and resets both
    // counters, 2 starts a derivative and resets the form count, 3 is a form of the current
    // derivative; other markers are ignored. Example: markers 1,2,3,3,2,3 give mostDerivatives 2
    // and mostForms 2.
    for (const auto& e : m.roots) {
        if (e.marker == 1) {
            ++f.topLevelRoots;
            derivatives = forms = 0;
        } else if (e.marker == 2) {
            forms = 0;
            f.mostDerivatives = std::max(f.mostDerivatives, ++derivatives);
        } else if (e.marker == 3) {
            f.mostForms = std::max(f.mostForms, ++forms);
        }
    }
    return f;
}

// A pair is missing when FindRoot throws DatabaseFault or when the entry at FoundRoot holds a
// different language or form; both strings are converted to CP932 before the search and the
// comparison.
std::vector<std::string> findRootPairs(const Model& m, morvelia::Database& db, int* pairsChecked) {
    std::vector<std::string> missing;
    int checked = 0;
    auto check = [&](const Record& r, const std::string& lang, const std::string& form) {
        // Only a pair with both sides empty is skipped; a pair with one side set is still
        // searched.
        if (lang.empty() && form.empty()) return;
        ++checked;
        std::string l = morvelia::utf8ToCp932(lang), f = morvelia::utf8ToCp932(form);
        try {
            db.FindRoot(l, f);
            const morvelia::RootPosition& p = db.FoundRoot;
            const morvelia::TTri& t = db.RootTable[p.r][p.d][p.k];
            if (t.Lang != l || t.Form != f) missing.push_back(r.word + ": " + lang + " " + form + " found at a different entry");
        } catch (const morvelia::DatabaseFault&) {
            missing.push_back(r.word + ": " + lang + " " + form);
        }
    };
    for (const auto& r : m.records) {
        check(r, r.rootLang, r.rootForm);
        check(r, r.root2Lang, r.root2Form);
    }
    // pairsChecked is optional; with a null pointer the count is dropped.
    if (pairsChecked) *pairsChecked = checked;
    return missing;
}

void stepEtymology(BuildContext& ctx) {
    etym::Etymologist et(ctx.paths.unpacked, ctx.paths.data + "/etymology");
    Model& m = ctx.model;
    // The predicate answers whether the model has a record with that exact headword.
    et.useLowerCaseRows([&m](const std::string& w) { return m.find(w) >= 0; });

    // Base words before the words derived from them, so a derivative takes
    // the analysis its base got with the base's own meaning.
    std::vector<int> state(m.records.size(), 0);  // 0 waiting, 1 on the way, 2 done
    // Depth-first over base links: state 1 makes a base cycle return instead of recursing forever.
    // With A based on B and B on A, visiting A reaches B, B sees A on the way and is analysed
    // first, then A.
    std::function<void(int)> visit = [&](int i) {
        if (state[static_cast<size_t>(i)] != 0) return;
        state[static_cast<size_t>(i)] = 1;
        std::vector<std::string> bases;
        for (const auto& b : m.records[static_cast<size_t>(i)].base) {
            // Empty base slots are skipped; a base without a record is still passed to analyse by
            // name but is not visited.
            if (b.empty()) continue;
            bases.push_back(b);
            if (int j = m.find(b); j >= 0) visit(j);
        }
        Record& r = m.records[static_cast<size_t>(i)];
        // Only the first meaning goes to the analyser.
        apply(r, et.analyse(r.word, r.meaning[0], bases));
        state[static_cast<size_t>(i)] = 2;
    };
    for (size_t i = 0; i < m.records.size(); ++i) visit(static_cast<int>(i));

    // Both tables are rebuilt from the analyser's sections after every word has been analysed,
    // discarding anything the model held before.
    m.roots.clear();
    for (const auto& e : et.rootSection()) m.roots.push_back({e.depth, e.lang, e.form, e.gloss});
    m.affixes.clear();
    for (const auto& a : et.affixSection()) m.affixes.push_back({a.key, a.meaning, a.lang, a.origin});

    {
        std::istringstream lines(et.report());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) say(ctx, line);
    }
    if (auto problems = et.selfCheck(); !problems.empty()) {
        std::string msg = "the etymology does not pass its checks:\n";
        // Every problem causes the throw, but the message lists at most the first 40.
        for (size_t i = 0; i < problems.size() && i < 40; ++i) msg += "  " + problems[i] + "\n";
        throw std::runtime_error(msg);
    }

    // The program's loader reads the text back and finds every pair a word uses.
    morvelia::Database db;
    // A fresh Database loads the model's text form, so the check sees the tree exactly as the
    // program would.
    db.LoadDatabase(writeText(m));
    int pairs = 0;
    auto missing = findRootPairs(m, db, &pairs);
    // Any missing pair stops the build; the message again lists at most 40.
    if (!missing.empty()) {
        std::string msg = "root pairs the program would not find in the tree:\n";
        for (size_t i = 0; i < missing.size() && i < 40; ++i) msg += "  " + missing[i] + "\n";
        throw std::runtime_error(msg);
    }

    EtymologyFigures f = measureEtymology(m, [&](const std::string& w) {
        auto a = et.affixFiguresOf(w);
        return AffixShown{a.prefixShown, a.prefixCarried, a.suffixShown, a.suffixCarried};
    });
    auto count = [](int n) { return std::to_string(n); };
    // The percentage bars compare integers: studyWithRoot * 10 >= studyWords * 7 passes 700 of
    // 1000 and fails 699. The FindRoot bar is always met because a missing pair has already thrown
    // above.
    std::vector<Bar> bars = {
        {"affix table entries (at least 250)", count(f.affixEntries), f.affixEntries >= 250},
        {"duplicate affix keys after bracket removal (none)", count(f.duplicateAffixKeys), f.duplicateAffixKeys == 0},
        {"variant spellings naming an existing main key (all)",
         count(f.variants - static_cast<int>(f.variantsWithoutMain.size())) + " of " + count(f.variants), f.variantsWithoutMain.empty()},
        {"word prefix/suffix keys mapping to an affix key (all)",
         count(f.wordKeys - static_cast<int>(f.unmappedKeys.size())) + " of " + count(f.wordKeys), f.unmappedKeys.empty()},
        {"study words with a root pair (at least 70 %)", count(f.studyWithRoot) + " of " + count(f.studyWords) + " (" + pct(f.studyWithRoot, f.studyWords) + ")",
         f.studyWords > 0 && f.studyWithRoot * 10 >= f.studyWords * 7},
        {"top-level roots (at least 1000)", count(db.RootCount), db.RootCount >= 1000},
        {"word root pairs found by the program's FindRoot (all)", count(pairs) + " of " + count(pairs), true},
        {"capacities: roots <= 5000, derivatives <= 48, forms <= 5, affixes <= 800",
         "roots " + count(db.RootCount) + ", most derivatives " + count(f.mostDerivatives) + ", most forms " + count(f.mostForms) +
             ", affixes " + count(db.AffixCount),
         db.RootCount <= morvelia::kMaxRoots && f.mostDerivatives <= morvelia::kMaxDerivatives && f.mostForms <= morvelia::kMaxForms &&
             db.AffixCount <= morvelia::kAffixCapacity},
        {"study words whose Latin/Greek/French affix the dictionary shows and that carry its key (at least 90 %)",
         count(f.affixCarried) + " of " + count(f.affixShown) + " (" + pct(f.affixCarried, f.affixShown) + "; prefixes " +
             count(f.prefixCarried) + " of " + count(f.prefixShown) + ", suffixes " + count(f.suffixCarried) + " of " +
             count(f.suffixShown) + ")",
         f.affixShown > 0 && f.affixCarried * 10 >= f.affixShown * 9},
    };
    say(ctx, "etymology quality bars");
    // The status words are padded to one width so the labels line up.
    for (const auto& b : bars) say(ctx, "  " + std::string(b.met ? "met      " : "NOT MET  ") + b.what + ": " + b.figure);
    say(ctx, "    (a prefix shows when the word's dictionary etymology has a Latin, Greek or French source and names the prefix,");
    say(ctx, "     \"ad + tribuere\", and the word begins with one of its spellings; a suffix when the word ends in its letters, a Latin,");
    say(ctx, "     Greek or French source word of the etymology ends in its source ending and another source word begins with the rest,");
    say(ctx, "     \"nation\" - L. natio, fr. natus: -tion; a suffix the word's base ends in belongs to the base. Carried: the word's key");
    say(ctx, "     is that affix or one of its variant spellings)");
    if (!f.affixNotCarried.empty()) {
        // Lists at most the first 80 words that show an affix without carrying it.
        std::vector<std::string> some(f.affixNotCarried.begin(),
                                      f.affixNotCarried.begin() + static_cast<long>(std::min<size_t>(f.affixNotCarried.size(), 80)));
        say(ctx, "    shown but not carried: " + join(some, ", "));
    }
}

}  // namespace dbbuilder
