/*
 * Turns the loaded sources into the study list, its meanings and pronunciations, the checked
 * database text and the tab-separated side files. Every step shares one BuildContext. loadSources
 * fills ctx.src, ctx.curated and ctx.relations. stepStudyList fills ctx.ranked and ctx.study and
 * caches meaning choices in ctx.choices, which stepMeanings and stepReviewFiles reuse.
 * stepMeanings builds ctx.model.records, stepPronunciation adds codes and readings to them, and
 * stepWrite checks and writes the model. Each step appends its figures to ctx.report, which only
 * stepReport writes out, so it must come last.
 */
#include "steps.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "database/database.h"
#include "util.h"

#ifdef DBBUILDER_HAS_PRON
#include "pron/pron.h"
#endif

namespace dbbuilder {

namespace fs = std::filesystem;

namespace {

// Formats part/whole as a percentage with one decimal, e.g. pct(1, 3) gives "33.3 %"; a whole of
// zero or less yields "0.0 %" rather than a division by zero.
std::string pct(double part, double whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", whole > 0 ? 100.0 * part / whole : 0.0);
    return buf;
}

// Lines only collect in ctx.report; nothing is printed or written until stepReport runs.
void say(BuildContext& ctx, const std::string& line) { ctx.report.push_back(line); }

// Zero-pads to two digits so batch file names sort in order: 1 gives "01", 10 gives "10".
std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

// Every later step reads what this one loads, so it must run first; the figures it reports are
// plain sizes of the loaded structures.
void loadSources(BuildContext& ctx) {
    const Paths& p = ctx.paths;
    ctx.src.subtlex = parseSubtlex(readFile(p.subtlexJson()));
    ctx.src.freedict = loadFreeDict(p.freedictIndex(), p.freedictData());
    ctx.src.edict = loadEdict(p.edict());
    ctx.src.wordnet = loadWordNet(p.wordnetDir());
    ctx.src.words = loadWordList(p.wordList());
    ctx.curated = loadCurated(p.data);
    ctx.relations = loadRelationLists(p.data);
    size_t common = 0;
    // The bool adds as 0 or 1, so this counts the entries marked (P).
    for (const auto& e : ctx.src.edict.entries) common += e.common;
    say(ctx, "sources");
    say(ctx, "  subtitle word forms        " + std::to_string(ctx.src.subtlex.size()));
    say(ctx, "  English-Japanese headwords " + std::to_string(ctx.src.freedict.size()));
    say(ctx, "  Japanese-English entries   " + std::to_string(ctx.src.edict.entries.size()) + " (" + std::to_string(common) + " common)");
    size_t lemmas = 0;
    // Sums over the four part-of-speech maps, so a lemma listed as both noun and verb counts
    // twice.
    for (const auto& m : ctx.src.wordnet.index) lemmas += m.size();
    say(ctx, "  WordNet lemma entries      " + std::to_string(lemmas));
    say(ctx, "  word list entries          " + std::to_string(ctx.src.words.exact.size()));
    say(ctx, "curated");
    say(ctx, "  excluded " + std::to_string(ctx.curated.exclude.size()) + ", included " + std::to_string(ctx.curated.include.size()) +
                 ", forced levels " + std::to_string(ctx.curated.forced.size()) + ", contraction parts " +
                 std::to_string(ctx.curated.formLemma.size()) + ", reviewed meaning rows " + std::to_string(ctx.curated.reviewed.size()));
}

// Ranks lemmas, classifies them, builds the study list, hands homograph words their study sense
// and measures how much of the subtitle text the list covers.
void stepStudyList(BuildContext& ctx) {
    ctx.ranked = rankLemmas(ctx.src.subtlex, ctx.src.wordnet, ctx.curated.formLemma);
    const HomographList& hl = ctx.relations.homographs;
    // A homograph sense that is a study word beside the plain word's own
    // (bear1 耐える, bear2 熊) joins the study list like an included spelling.
    Curated curated = ctx.curated;
    // Only study senses other than the plain word's own study slot are added; the slot itself
    // takes the plain word's place after the list is built.
    for (const auto& [plain, senses] : hl.byWord)
        for (const auto& s : senses)
            if (s.study && &s != hl.studySlot(plain)) curated.include.push_back(s.headword());
    // The classifier gets the local copy, so the extra homograph spellings count as included here
    // without changing ctx.curated for later steps.
    Classifier cls(ctx.src.wordnet, ctx.src.words, curated);
    cls.setScores(ctx.ranked);
    MeaningSources ms{ctx.src.freedict, ctx.src.edict, ctx.src.wordnet};
    // Homograph headwords and words with a reviewed row count as having a meaning without a
    // look-up; any other headword gets chooseMeanings once, cached in ctx.choices, and counts only
    // when its first meaning is non-empty.
    auto hasMeaning = [&](const std::string& head, const std::string& lemma) {
        if (hl.find(head) || ctx.curated.reviewed.count(head)) return true;
        auto it = ctx.choices.find(head);
        if (it == ctx.choices.end()) it = ctx.choices.emplace(head, chooseMeanings(ms, head)).first;
        return !it->second.meaning[0].empty();
    };
    StudyListStats stats;
    ctx.study = buildStudyList(ctx.ranked, cls, curated, hasMeaning, stats);
    // The plain word's place goes to its study sense: port -> port1.
    for (auto& w : ctx.study) {
        if (!hl.byWord.count(w.headword)) continue;
        const HomographSense* s = hl.studySlot(w.headword);
        // A plain word listed in the homograph list but without a study sense stops the build
        // here.
        if (!s) throw std::runtime_error("homographs.tsv: the study word " + w.headword + " needs a study sense");
        w.headword = s->headword();
    }

    // Coverage: the share of running words that are a study word or one of its forms.
    std::set<std::string> lemmas;
    for (const auto& w : ctx.study) lemmas.insert(w.lemma);
    std::map<std::string, const LemmaFreq*> freqOf;
    // The pointers point into ctx.ranked and stay valid only while ctx.ranked is not changed
    // during this step.
    for (const auto& lf : ctx.ranked) freqOf[lf.lemma] = &lf;
    auto lemmasOfForm = [&](const std::string& f) {
        std::vector<std::string> out;
        // lemmasOf also returns a share per lemma; coverage needs only the lemma names.
        for (const auto& [lemma, share] : lemmasOf(f, ctx.src.wordnet, ctx.curated.formLemma)) out.push_back(lemma);
        return out;
    };
    auto nameLike = [&](const std::string& f) {
        auto it = freqOf.find(f);
        std::string head;
        // The form is classified as if it were a lemma, with its ranked entry when it has one, so
        // name and abbreviation tokens can be left out of the second coverage figure.
        Verdict v = cls.classify(f, head, it == freqOf.end() ? nullptr : it->second);
        return v == Verdict::Name || v == Verdict::Abbreviation;
    };
    Coverage cov = measureCoverage(ctx.src.subtlex, lemmas, lemmasOfForm, nameLike);
    double total = cov.total, covered = cov.covered, names = cov.namesAndAbbreviations;
    const auto& uncovered = cov.uncovered;
    say(ctx, "study list");
    say(ctx, "  lemmas ranked              " + std::to_string(ctx.ranked.size()));
    say(ctx, "  study words                " + std::to_string(ctx.study.size()));
    int lastRank = 0;
    // The highest rank number among study words, i.e. the least frequent ranked lemma that made it
    // into the list.
    for (const auto& w : ctx.study) lastRank = std::max(lastRank, w.rank);
    say(ctx, "  lowest frequency rank used " + std::to_string(lastRank));
    for (const auto& [v, n] : stats.dropped) say(ctx, std::string("  left out: ") + verdictName(v) + " " + std::to_string(n));
    for (const auto& [v, words] : stats.droppedWords) {
        // At most 60 words per verdict are shown, in the order the stats hold them.
        std::vector<std::string> some(words.begin(), words.begin() + static_cast<long>(std::min<size_t>(words.size(), 60)));
        say(ctx, std::string("    ") + verdictName(v) + ": " + join(some, ", "));
    }
    say(ctx, "  left out: no meaning from any source " + std::to_string(stats.droppedNoMeaning));
    {
        // At most 80 words without a meaning are listed.
        std::vector<std::string> some(stats.noMeaning.begin(), stats.noMeaning.begin() + static_cast<long>(std::min<size_t>(stats.noMeaning.size(), 80)));
        say(ctx, "    " + join(some, ", "));
    }
    say(ctx, "  names left in the study list " + std::to_string(stats.namesLeft.size()) +
                 (stats.namesLeft.empty() ? "" : " (" + join(stats.namesLeft, ", ") + ")"));
    char precise[32];
    std::snprintf(precise, sizeof precise, "%.2f %%", total > 0 ? 100.0 * covered / total : 0.0);
    // The second figure drops names from the whole: with 1000 tokens, 900 covered and 50 names,
    // the line reads 90.00 % and 94.7 %.
    say(ctx, "  coverage of running words  " + std::string(precise) + " of all subtitle tokens, " + pct(covered, total - names) +
                 " of the tokens that are not names or abbreviations");
    say(ctx, "    (a form counts when it is a study word or may be one of its inflections; contraction parts count with their word)");
    {
        std::vector<std::string> top;
        // Lists the first 50 uncovered forms in the order measureCoverage returns them, each with
        // its share of all tokens.
        for (size_t i = 0; i < uncovered.size() && i < 50; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " %.2f%%", 100.0 * uncovered[i].first / total);
            top.push_back(uncovered[i].second + buf);
        }
        say(ctx, "    most frequent uncovered forms: " + join(top, ", "));
    }
    std::vector<std::string> first;
    for (size_t i = 0; i < 30 && i < ctx.study.size(); ++i) first.push_back(ctx.study[i].headword);
    say(ctx, "  level 1 begins: " + join(first, ", "));
    std::vector<std::string> last;
    // The last ten headwords of the study list.
    for (size_t i = ctx.study.size() - 10; i < ctx.study.size(); ++i) last.push_back(ctx.study[i].headword);
    say(ctx, "  level 50 ends: " + join(last, ", "));
}

// Builds one record per study word, in study-list order. The meaning comes from the homograph list
// for homograph senses, else from a reviewed row, else from the automatic choice. The
// automatic-source figures are counted for every word, even when a reviewed row replaces the
// meaning.
void stepMeanings(BuildContext& ctx) {
    MeaningSources ms{ctx.src.freedict, ctx.src.edict, ctx.src.wordnet};
    int reviewed = 0, dictionary = 0, confirmed = 0, fromDict = 0, reverse = 0, borrowed = 0, katakanaFirst = 0;
    ctx.model.records.clear();
    std::set<std::string> studyWords;
    for (const auto& w : ctx.study) studyWords.insert(w.headword);
    auto isStudyWord = [&](const std::string& h) { return studyWords.count(h) != 0; };
    for (const auto& w : ctx.study) {
        Record r;
        r.level = w.level;
        r.word = w.headword;
        const HomographSense* hs = ctx.relations.homographs.find(w.headword);
        // Homograph senses share the plain word's choice (port1 and port2 use port's); operator[]
        // creates an empty entry when none is cached, which the next line recognises by its empty
        // ranked list and source and fills.
        auto& choice = ctx.choices[hs ? hs->word : w.headword];
        if (choice.ranked.empty() && choice.source.empty()) choice = chooseMeanings(ms, hs ? hs->word : w.headword);
        const MeaningRow* rv = reviewedRowFor(w.headword, ctx.curated.reviewed, ctx.relations.homographs, isStudyWord);
        if (hs) {
            // Homograph senses: the reviewed row of the plain word, less the
            // other senses' meanings, or the homograph list's meanings.
            bool fromReview = false;
            r.meaning = homographMeanings(*hs, ctx.relations.homographs, ctx.curated.reviewed, &fromReview);
            // homographMeanings reports through fromReview whether the plain word's reviewed row
            // supplied the meanings.
            reviewed += fromReview;
        } else if (rv) {
            r.meaning = rv->meaning;
            ++reviewed;
        } else {
            r.meaning = choice.meaning;
        }
        dictionary += choice.hasDictionaryEntry;
        confirmed += choice.firstConfirmed;
        if (choice.source == "dictionary") ++fromDict;
        else if (choice.source == "reverse") ++reverse;
        else if (startsWith(choice.source, "base:")) ++borrowed;
        if (isKatakanaWord(r.meaning[0])) ++katakanaFirst;
        ctx.model.records.push_back(std::move(r));
    }
    // Called once, after every record has been pushed.
    ctx.model.reindex();
    double n = static_cast<double>(ctx.study.size());
    int withMeaning = 0;
    // A record counts as having a meaning when its first meaning is non-empty.
    for (const auto& r : ctx.model.records) withMeaning += !r.meaning[0].empty();
    say(ctx, "meanings");
    say(ctx, "  with a meaning             " + pct(withMeaning, n));
    say(ctx, "  with a dictionary translation " + pct(dictionary, n));
    say(ctx, "  automatic source: dictionary " + std::to_string(fromDict) + ", reverse look-up " + std::to_string(reverse) +
                 ", borrowed from the base " + std::to_string(borrowed));
    say(ctx, "  first automatic meaning confirmed by a common Japanese word " + pct(confirmed, n));
    say(ctx, "  reviewed rows applied      " + std::to_string(reviewed));
    say(ctx, "  katakana first meanings    " + std::to_string(katakanaFirst));
}

// Without DBBUILDER_HAS_PRON this step only reports. With it, the CMU data is loaded once and held
// by a shared_ptr captured by value in both lambdas stored on ctx.pronouncer, so it stays alive
// after this function returns.
void stepPronunciation(BuildContext& ctx) {
    say(ctx, "pronunciation");
#ifdef DBBUILDER_HAS_PRON
    auto cmu = std::make_shared<pron::Cmu>(pron::loadCmu(ctx.paths.cmuScript()));
    // Returns every listed pronunciation of the exact spelling, or an empty list when the word is
    // not listed.
    ctx.pronouncer.phonesOf = [cmu](const std::string& w) {
        std::vector<std::vector<std::string>> out;
        if (auto it = cmu->words.find(w); it != cmu->words.end())
            for (const auto& v : it->second) out.push_back(v.phones);
        return out;
    };
    // Phones given with a homograph sense take precedence over the dictionary look-up; when
    // neither yields a result the lambda returns false and leaves code and kana untouched.
    ctx.pronouncer.pronounce = [cmu](const std::string& headword, bool nounVerb, const std::vector<std::string>& phones,
                                     std::string& code, std::string& kana) {
        if (!phones.empty()) {
            // A homograph sense with its own sound (tear1 [tɪr], tear2 [ter]).
            std::string spelling = stripHomographDigit(headword);
            code = pron::arpabetToCode(phones, spelling);
            kana = pron::arpabetToKana(phones, spelling);
        } else if (auto res = pron::pronounce(*cmu, headword, nounVerb)) {
            code = res->code;
            kana = res->kana;
        } else {
            return false;
        }
        // A code without a well-formed reading is left out with it.
        if (!pron::isValidCode(code) || !pron::isValidReading(kana)) code.clear(), kana.clear();
        return !code.empty();
    };
    int coded = 0;
    for (auto& r : ctx.model.records) {
        // Records whose level lies outside 1..kLevels get no code or reading.
        if (r.level < 1 || r.level > kLevels) continue;
        const HomographSense* hs = ctx.relations.homographs.find(r.word);
        std::string lemma = toLower(hs ? hs->word : r.word);
        // True only when WordNet lists the lemma both as noun and as verb; it is passed on to
        // pron::pronounce.
        bool nounVerb = ctx.src.wordnet.hasLemma(lemma, Pos::Noun) && ctx.src.wordnet.hasLemma(lemma, Pos::Verb);
        // The bool result adds 0 or 1, so coded counts the records that received a code.
        coded += ctx.pronouncer.pronounce(r.word, nounVerb, hs ? hs->phones : std::vector<std::string>{}, r.pron, r.kana);
    }
    // The share is taken over the study list, which has one record per study word.
    say(ctx, "  study words with a code and a reading " + pct(coded, static_cast<double>(ctx.study.size())));
#else
    say(ctx, "  pronunciation module not built: codes and readings left empty");
#endif
}

// Validates first and throws with at most 40 problems listed. The text is then read back with the
// program's own loader and entry 1 of MainTable is compared with the first record. The output file
// is written only after all of these checks pass, so a failed build leaves the existing file as it
// was.
void stepWrite(BuildContext& ctx) {
    auto problems = validate(ctx.model);
    if (!problems.empty()) {
        std::string msg = "the database does not pass its checks:\n";
        for (size_t i = 0; i < problems.size() && i < 40; ++i) msg += "  " + problems[i] + "\n";
        throw std::runtime_error(msg);
    }
    std::string text = writeText(ctx.model);
    morvelia::Database db;
    db.LoadDatabase(text);  // throws DatabaseError on a text the program cannot read
    if (std::string(db.MainTable[1].Word) != ctx.model.records.front().word)
        throw std::runtime_error("word 1 read back differs");
    writeFile(ctx.paths.output, text);
    size_t lines = 0;
    // Counts newline characters, so a last line without one is not counted.
    for (char c : text) lines += c == '\n';
    say(ctx, "text");
    say(ctx, "  " + fs::path(ctx.paths.output).filename().string() + ": " + std::to_string(text.size()) + " bytes, " + std::to_string(lines) + " lines, " +
                 std::to_string(ctx.model.records.size()) + " records; loads with the program's loader");
}

// Writes one row per study word; byRank finds the frequency figures by rank. When a rank is not
// found, buf keeps its "\t\t" and the three figure columns stay empty.
void stepStudyListFile(BuildContext& ctx) {
    std::map<int, const LemmaFreq*> byRank;
    for (const auto& lf : ctx.ranked) byRank[lf.rank] = &lf;
    std::string out = "# number\tlevel\theadword\tlemma\tfrequency rank\tblended per million\tsubtitles per million\ttagged corpus per million\n";
    for (const auto& w : ctx.study) {
        char buf[96] = "\t\t";
        if (auto it = byRank.find(w.rank); it != byRank.end())
            std::snprintf(buf, sizeof buf, "%.2f\t%.2f\t%.2f", it->second->score, it->second->subtitlePm, it->second->corpusPm);
        out += std::to_string(w.number) + "\t" + std::to_string(w.level) + "\t" + w.headword + "\t" + w.lemma + "\t" +
               std::to_string(w.rank) + "\t" + buf + "\n";
    }
    writeFile(ctx.paths.data + "/study-list.tsv", out);
}

void stepReviewFiles(BuildContext& ctx) {
    std::string dir = ctx.paths.data + "/meanings";
    fs::create_directories(dir + "/context");
    MeaningSources ms{ctx.src.freedict, ctx.src.edict, ctx.src.wordnet};
    std::set<std::string> studyWords, consumed;  // consumed: reviewed rows applied to a study word
    for (const auto& w : ctx.study) studyWords.insert(w.headword);
    constexpr int kLevelsPerBatch = 5;
    // Each batch holds five levels: level 7 gives (7 - 1) / 5 = 1, so it lands in batch-02. Every
    // batch pass scans the whole study list.
    for (int b = 0; b < kLevels / kLevelsPerBatch; ++b) {
        std::string rows = "# number\theadword\tmeaning 1\tmeaning 2\tmeaning 3\tmeaning 4\tstatus (auto|reviewed); see README.md\n";
        std::string context = "Evidence for the meanings of batch " + twoDigits(b + 1) + " (levels " +
                              std::to_string(b * kLevelsPerBatch + 1) + "-" + std::to_string((b + 1) * kLevelsPerBatch) +
                              "). Generated; the builder does not read this file.\n\n";
        for (const auto& w : ctx.study) {
            if ((w.level - 1) / kLevelsPerBatch != b) continue;
            MeaningRow row;
            row.number = w.number;
            row.headword = w.headword;
            const HomographSense* hs = ctx.relations.homographs.find(w.headword);
            const MeaningRow* rv = reviewedRowFor(w.headword, ctx.curated.reviewed, ctx.relations.homographs,
                                                  [&](const std::string& h) { return studyWords.count(h) != 0; });
            // For a homograph sense this can be the plain word's row, which then counts as used
            // and is not retired.
            if (rv) consumed.insert(rv->headword);
            // A homograph sense with a reviewed row gets the meanings left over for it from the
            // plain word's row.
            if (hs && rv) {
                // The plain word's reviewed row moves to the sense's headword (port -> port1).
                row.meaning = homographMeanings(*hs, ctx.relations.homographs, ctx.curated.reviewed);
                row.status = "reviewed";
            } else if (rv) {
                row.meaning = rv->meaning;
                row.status = "reviewed";
            } else {
                // Words without a reviewed row get the automatic choice cached under their
                // headword and are marked auto.
                row.meaning = ctx.choices[w.headword].meaning;
                row.status = "auto";
            }
            rows += formatMeaningRow(row);
            context += std::to_string(w.number) + " " + w.headword + " (level " + std::to_string(w.level) + ")  now: " +
                       join(std::vector<std::string>(row.meaning.begin(), row.meaning.end()), " / ") + "\n";
            // The context file holds the meanings now in force and the evidence behind the
            // automatic choice.
            context += describeEvidence(ms, w.headword, ctx.choices[w.headword]) + "\n";
        }
        writeFile(dir + "/batch-" + twoDigits(b + 1) + ".tsv", rows);
        writeFile(dir + "/context/batch-" + twoDigits(b + 1) + ".txt", context);
    }
    // Reviewed rows of words that left the study list are kept, so a reviewer's
    // work comes back if the word does.
    std::string retired;
    int nRetired = 0;
    for (const auto& [head, row] : ctx.curated.reviewed)
        if (!studyWords.count(head) && !consumed.count(head) && !endsWith(row.file, "seed.tsv")) {
            MeaningRow r = row;
            r.number = 0;
            retired += formatMeaningRow(r);
            ++nRetired;
        }
    std::string retiredPath = dir + "/retired.tsv";
    // When no rows are retired, an earlier retired.tsv is removed so it never lists rows from a
    // previous run.
    if (nRetired > 0)
        writeFile(retiredPath, "# reviewed rows of words that are no longer study words\n" + retired);
    else if (fs::exists(retiredPath))
        fs::remove(retiredPath);
    say(ctx, "review files");
    say(ctx, "  meanings/batch-01..10.tsv written; reviewed rows kept for words no longer studied: " + std::to_string(nRetired));
}

// Used in place of stepReviewFiles; it touches no file and only reports the number of reviewed
// rows read.
void stepReviewFilesKept(BuildContext& ctx) {
    say(ctx, "review files");
    say(ctx, "  meanings/ read only (kept as the reviewers left them); reviewed rows read " +
                 std::to_string(ctx.curated.reviewed.size()));
}

// Joins every collected line, writes them to the report path and echoes the same text to standard
// output.
void stepReport(BuildContext& ctx) {
    std::string text;
    for (const auto& l : ctx.report) text += l + "\n";
    writeFile(ctx.paths.report, text);
    std::fputs(text.c_str(), stdout);
}

}  // namespace dbbuilder
