// The relation step: homograph senses as records, bases of derived words and
// compounds, see-also links, thematic groups, and the relative records (levels
// above 50) that bases, homograph senses and closed groups bring in.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "steps.h"
#include "util.h"

namespace dbbuilder {

namespace {

// Builds the relation fields of the model: it first gathers relative records into pending_
// (homograph senses, closed-group members, listed relatives), then gives records a base from
// curated rules, derivation, compounds or string rules, which can add more relatives. It then
// links see-also pairs and gives each record up to three groups, appends the pending relatives to
// the model above the study levels ordered by score, writes a review listing and reports. Until
// layOutRelatives moves them, a headword is found either in the model or in pending_; ensure
// throws when a needed record cannot be made, which stops the build. loadRelationLists reads and
// checks the TSV lists the builder uses.
void say(BuildContext& ctx, const std::string& line) { ctx.report.push_back(line); }

bool isLowerLetters(const std::string& s) {
    // An empty string is rejected; only a to z pass.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

class RelationBuilder {
public:
    // A lemma ranked twice keeps its last score; byLower_ keeps the first headword for each
    // lower-case form.
    explicit RelationBuilder(BuildContext& ctx)
        : ctx_(ctx), m_(ctx.model), hl_(ctx.relations.homographs), wn_(ctx.src.wordnet),
          ms_{ctx.src.freedict, ctx.src.edict, ctx.src.wordnet} {
        for (const auto& lf : ctx.ranked) score_[lf.lemma] = lf.score;
        for (const auto& r : m_.records) byLower_.emplace(toLower(r.word), r.word);
    }

    // The order matters: relatives must be pending before bases and groups are resolved, groups
    // are assigned before layOutRelatives so relatives get them, and the link list and report run
    // last because they read only the model.
    void run() {
        addHomographRelatives();
        addClosedGroupMembers();
        addListedRelatives();
        linkBases();
        linkSeeAlso();
        assignGroups();
        layOutRelatives();
        writeLinkList();
        report();
    }

private:
    BuildContext& ctx_;
    Model& m_;
    const HomographList& hl_;
    const WordNet& wn_;
    MeaningSources ms_;
    std::map<std::string, double> score_;
    std::map<std::string, std::string> byLower_;  // lower-case headword -> headword
    std::map<std::string, Record> pending_;       // relative records not laid out yet
    std::vector<std::string> pendingOrder_;       // in the order they were found
    std::map<std::string, std::string> whyRelative_;  // headword -> what brought it in
    std::map<BaseSource, int> baseCount_;
    std::map<std::string, BaseSource> baseSource_;
    int seeAlsoLinked_ = 0;
    std::vector<std::string> seeAlsoMissing_;
    std::map<std::string, std::vector<std::string>> groupMembers_;
    std::map<std::string, std::vector<std::string>> groupDropped_;
    std::vector<std::string> groupMissing_;  // closed-group members no record can be made for
    int relativeMeaningsByHand_ = 0;
    int homographReviewed_ = 0, homographFromList_ = 0;

    bool exists(const std::string& h) const { return m_.find(h) >= 0 || pending_.count(h); }

    // Model records come first; a headword in neither place makes pending_.at throw
    // std::out_of_range.
    Record& record(const std::string& h) {
        int i = m_.find(h);
        if (i >= 0) return m_.records[static_cast<size_t>(i)];
        return pending_.at(h);
    }

    // Meanings are chosen once and cached in ctx_.choices; a cached entry with no ranked list and
    // no source counts as not chosen and is computed again.
    const MeaningChoice& choice(const std::string& w) {
        auto& c = ctx_.choices[w];
        if (c.ranked.empty() && c.source.empty()) c = chooseMeanings(ms_, w);
        return c;
    }

    // The record a base or member name stands for: the record itself, the
    // study sense of a homograph (port -> port1), or a capitalised record
    // (japan -> Japan). Empty when there is none yet.
    std::string recordFor(const std::string& name) const {
        // Tried in order: an existing record, a homograph's study sense or else its first sense
        // (returned whether or not that sense has a record), a lower-case match, then the word
        // list's spelling if that has a record.
        if (exists(name)) return name;
        if (auto it = hl_.byWord.find(name); it != hl_.byWord.end()) {
            const HomographSense* s = hl_.studySlot(name);
            return s ? s->headword() : it->second.front().headword();
        }
        if (auto it = byLower_.find(name); it != byLower_.end()) return it->second;
        if (std::string sp = spelled(name); sp != name && exists(sp)) return sp;
        return "";
    }

    // A name as the word list spells it: india -> India.
    std::string spelled(const std::string& name) const {
        // The name stays as it is when the word list has it in lower case or has no capital-only
        // spelling for it.
        if (ctx_.src.words.hasLowerCase(name)) return name;
        auto it = ctx_.src.words.capitalOnly.find(name);
        return it == ctx_.src.words.capitalOnly.end() ? name : it->second;
    }

    // A word that has a record or can have one as a relative: a WordNet lemma
    // of plain letters with a meaning from the dictionaries, not on our
    // exclusion list.
    bool usable(const std::string& w) {
        // Checked in order: a record already resolves, else lower-case letters only, at least two
        // letters, not excluded, a WordNet lemma and a non-empty first chosen meaning; choosing a
        // meaning caches it.
        if (!recordFor(w).empty()) return true;
        if (!isLowerLetters(w) || w.size() < 2 || ctx_.curated.exclude.count(w) || !wn_.hasLemma(w)) return false;
        return !choice(w).meaning[0].empty();
    }

    // The record for a name, made a relative record when it has none.
    std::string ensure(const std::string& name, const std::string& why) {
        // The new record is keyed by the word list's spelling, so "india" becomes "India"; a
        // reviewed row's meanings win over chosen ones, and the first reason is the one kept.
        if (std::string existing = recordFor(name); !existing.empty()) return existing;
        if (!usable(name)) throw std::runtime_error("no record can be made for " + name + " (" + why + ")");
        Record r;
        r.word = spelled(name);
        auto rv = ctx_.curated.reviewed.find(r.word);  // a reviewed row of a word that left the study list
        r.meaning = rv != ctx_.curated.reviewed.end() ? rv->second.meaning : choice(name).meaning;
        std::string h = r.word;
        pending_.emplace(h, std::move(r));
        pendingOrder_.push_back(h);
        whyRelative_[h] = why;
        return h;
    }

    // Every sense without a record becomes a pending relative labelled "homograph"; the
    // reviewed/list counters count only these new senses here.
    void addHomographRelatives() {
        for (const auto& [plain, senses] : hl_.byWord)
            for (const auto& s : senses) {
                bool review = false;
                auto meanings = homographMeanings(s, hl_, ctx_.curated.reviewed, &review);
                if (exists(s.headword())) continue;  // a study word; its meanings were set with the others
                Record r;
                r.word = s.headword();
                r.meaning = meanings;
                homographReviewed_ += review;
                homographFromList_ += !review;
                pending_.emplace(r.word, r);
                pendingOrder_.push_back(r.word);
                whyRelative_[r.word] = "homograph";
            }
        // Senses that are study words already exist; this loop counts where their meanings came
        // from.
        for (const auto& r : m_.records)
            if (hl_.find(r.word)) {
                // Study senses: count where their meanings came from.
                bool review = reviewedRowFor(r.word, ctx_.curated.reviewed, hl_) != nullptr;
                homographReviewed_ += review;
                homographFromList_ += !review;
            }
    }

    // Only closed groups create records; a member that cannot be made is logged rather than
    // thrown, so the build goes on.
    void addClosedGroupMembers() {
        for (const auto& g : ctx_.relations.groups.groups)
            if (g.closed())
                for (const auto& w : g.members) {
                    if (recordFor(w).empty() && !usable(w)) groupMissing_.push_back(w + " (" + g.name + ")");
                    else ensure(w, "member of " + g.name);
                }
    }

    // Words outside the study list that the word panels and the etymology
    // chart show as members of a family (attribution beside attribute).
    void addListedRelatives() {
        // A listed relative that cannot be made throws and stops the build.
        for (const auto& w : ctx_.relations.listedRelatives) ensure(w, "listed relative");
    }

    // A homograph part of a compound: the sense whose sound fits (tear1 in teardrop).
    std::string compoundPart(const std::string& word, const std::string& part, const std::string& other, bool first) {
        // A part that is not a homograph goes through ensure. For a homograph, each sense with
        // phones is tried with its own phones standing in for the part, and the first whose sounds
        // join with the other part wins; first says whether part is the front half. When no sense
        // fits, recordFor falls back to the study or first sense.
        auto it = hl_.byWord.find(part);
        if (it == hl_.byWord.end()) return ensure(part, "part of " + word);
        for (const auto& s : it->second) {
            if (s.phones.empty()) continue;
            PhonesOf ph = [&](const std::string& w) {
                if (w == part) return std::vector<std::vector<std::string>>{s.phones};
                return ctx_.pronouncer.phonesOf(w);
            };
            if (first ? soundsJoined(ph, word, part, other) : soundsJoined(ph, word, other, part)) return s.headword();
        }
        return recordFor(part);
    }

    void findBases(const std::string& h) {
        // A record that already has a first base is left alone, so each record gets its base once.
        // A curated rule is looked up by headword, and for a homograph's study sense also by the
        // plain word.
        if (!record(h).base[0].empty()) return;
        const BaseRules& rules = ctx_.relations.bases;
        const HomographSense* hs = hl_.find(h);
        std::string plain = hs ? hs->word : h;
        std::string lower = toLower(plain);
        std::array<std::string, 2> base;
        BaseSource src = BaseSource::None;
        auto cur = rules.curated.find(h);
        if (cur == rules.curated.end() && hs && hl_.studySlot(hs->word) == hs) cur = rules.curated.find(plain);
        if (cur != rules.curated.end()) {
            for (size_t k = 0; k < 2; ++k)
                if (!cur->second[k].empty()) base[k] = ensure(cur->second[k], "curated base of " + h);
            src = BaseSource::Curated;
        } else if (!hs || hl_.studySlot(hs->word) == hs) {
            // Automatic links only for plain words and a homograph's study sense.
            BaseUsable ok = [&](const std::string& b) {
                // A base is refused when it is the word itself, forbidden for the headword or its
                // lower-case form, unusable, or resolves back to this same record (e.g. through a
                // capitalised headword).
                return b != lower && !rules.forbids(h, b) && !rules.forbids(lower, b) && usable(b) && recordFor(b) != h;
            };
            // Derivation links first: friendship is friend + -ship, not two words.
            std::optional<std::array<std::string, 2>> parts;
            std::string d = derivationBase(wn_, lower, ok);
            // Compounds are tried only when no derivation base was found and a phone lookup
            // exists; the string rules come last.
            if (d.empty() && ctx_.pronouncer.phonesOf) parts = compoundParts(lower, ok, ctx_.pronouncer.phonesOf);
            if (!d.empty()) {
                base[0] = ensure(d, "base of " + h);
                src = BaseSource::Derivation;
            } else if (parts) {
                base[0] = compoundPart(lower, (*parts)[0], (*parts)[1], true);
                base[1] = compoundPart(lower, (*parts)[1], (*parts)[0], false);
                src = BaseSource::Compound;
            } else if (auto s = stringRuleBase(wn_, lower, ok); !s.empty()) {
                base[0] = ensure(s, "base of " + h);
                src = BaseSource::StringRule;
            }
        }
        // With no base found the record stays unbased and uncounted.
        if (src == BaseSource::None) return;
        record(h).base = base;
        ++baseCount_[src];
        baseSource_[h] = src;
    }

    void linkBases() {
        std::vector<std::string> todo;
        for (const auto& r : m_.records) todo.push_back(r.word);
        // The study headwords are copied first; the relatives loop re-reads pendingOrder_.size()
        // each turn, so relatives added while finding bases also get processed.
        for (size_t i = 0; i < todo.size(); ++i) findBases(todo[i]);
        // Relatives found on the way get bases too (one record leads to the next).
        for (size_t i = 0; i < pendingOrder_.size(); ++i) findBases(pendingOrder_[i]);
    }

    // Each side keeps its first see-also link; a later pair never overwrites it, so one pair adds
    // 0, 1 or 2 to seeAlsoLinked_. A pair with a side lacking a record is logged as "a-b".
    void linkSeeAlso() {
        for (const auto& [a, b] : ctx_.relations.seeAlso) {
            std::string ra = recordFor(a), rb = recordFor(b);
            if (ra.empty() || rb.empty()) {
                seeAlsoMissing_.push_back(a + "-" + b);
                continue;
            }
            Record& x = record(ra);
            Record& y = record(rb);
            if (x.seeAlso.empty()) {
                x.seeAlso = rb;
                ++seeAlsoLinked_;
            }
            if (y.seeAlso.empty()) {
                y.seeAlso = ra;
                ++seeAlsoLinked_;
            }
        }
    }

    void assignGroups() {
        const GroupRules& rules = ctx_.relations.groups;
        // Hand membership is taken from every group, open or closed, resolved to records, with
        // each group name kept once per record.
        auto anchors = resolveAnchors(wn_, rules.groups);
        std::map<std::string, std::vector<std::string>> handMembers;  // headword -> groups by hand
        for (const auto& g : rules.groups)
            for (const auto& w : g.members) {
                std::string h = recordFor(w);
                if (h.empty()) continue;  // open groups list only words that have records
                auto& v = handMembers[h];
                if (std::find(v.begin(), v.end(), g.name) == v.end()) v.push_back(g.name);
            }
        auto assign = [&](Record& r) {
            std::vector<std::string> gs;
            if (auto it = handMembers.find(r.word); it != handMembers.end()) gs = it->second;
            // Hand groups come first; a plain word then adds its WordNet-anchored groups that are
            // not yet listed.
            const HomographSense* hs = hl_.find(r.word);
            // A homograph's WordNet senses mix its entries: its groups are written by hand.
            if (!hs)
                for (const auto& g : anchoredGroups(wn_, toLower(r.word), anchors))
                    if (std::find(gs.begin(), gs.end(), g) == gs.end()) gs.push_back(g);
            std::string plain = hs ? hs->word : r.word;
            // An exclusion on either the headword or the plain word removes the group.
            gs.erase(std::remove_if(gs.begin(), gs.end(), [&](const std::string& g) { return rules.excludes(g, r.word) || rules.excludes(g, plain); }),
                     gs.end());
            // Only the first three groups are kept; any further ones are dropped without a report.
            for (size_t k = 0; k < 3; ++k) r.group[k] = k < gs.size() ? gs[k] : "";
        };
        for (auto& r : m_.records) assign(r);
        for (auto& [h, r] : pending_) assign(r);
        // A group lists at most 100 words (the category panel's list): the
        // study words by number keep their place, relatives come after.
        std::vector<Record*> all;
        for (auto& r : m_.records) all.push_back(&r);
        for (const auto& h : pendingOrder_) all.push_back(&pending_.at(h));
        // Model records are visited before relatives, in their order, so a group already holding
        // 100 words drops each later member, which is listed in groupDropped_.
        for (Record* r : all)
            for (auto& g : r->group) {
                if (g.empty()) continue;
                auto& members = groupMembers_[g];
                if (members.size() >= 100) {
                    groupDropped_[g].push_back(r->word);
                    g.clear();
                } else {
                    members.push_back(r->word);
                }
            }
        // Remaining groups move forward, e.g. {a, "", c} becomes {a, c, ""}.
        for (Record* r : all) {  // no gaps after a dropped group
            std::vector<std::string> gs;
            for (auto& g : r->group)
                if (!g.empty()) gs.push_back(g);
            for (size_t k = 0; k < 3; ++k) r->group[k] = k < gs.size() ? gs[k] : "";
        }
    }

    void layOutRelatives() {
        std::vector<std::string> order = pendingOrder_;
        // Scores are looked up by the lower-case word without its homograph digit; an unranked
        // relative scores 0.
        auto scoreOf = [&](const std::string& h) {
            auto it = score_.find(toLower(stripHomographDigit(h)));
            return it == score_.end() ? 0.0 : it->second;
        };
        // Highest score first, ties by headword, so the layout does not depend on the order
        // relatives were found.
        std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
            double sa = scoreOf(a), sb = scoreOf(b);
            return sa != sb ? sa > sb : a < b;
        });
        for (size_t i = 0; i < order.size(); ++i) {
            // The first kPerLevel relatives get level kLevels + 1, the next kPerLevel kLevels + 2,
            // and so on.
            int level = kLevels + 1 + static_cast<int>(i) / kPerLevel;
            // Copied out of pending_ so the map can be cleared once every relative is placed.
            Record r = pending_.at(order[i]);
            if (auto it = ctx_.relations.relativeMeanings.find(r.word); it != ctx_.relations.relativeMeanings.end()) {
                r.meaning = it->second;
                ++relativeMeaningsByHand_;
            }
            // addRelative returns the new slot's index; the slot is then overwritten with the
            // finished record, level and pronunciation included.
            int idx = m_.addRelative(r.word, level);
            r.level = level;
            if (ctx_.pronouncer.pronounce) {
                const HomographSense* hs = hl_.find(r.word);
                std::string lemma = toLower(hs ? hs->word : r.word);
                // True when WordNet has the lemma both as a noun and as a verb; the study sense's
                // phones are passed for a homograph. A failed pronunciation leaves pron empty,
                // which the report counts.
                bool nounVerb = wn_.hasLemma(lemma, Pos::Noun) && wn_.hasLemma(lemma, Pos::Verb);
                std::string code, kana;
                if (ctx_.pronouncer.pronounce(r.word, nounVerb, hs ? hs->phones : std::vector<std::string>{}, code, kana)) {
                    r.pron = code;
                    r.kana = kana;
                }
            }
            m_.records[static_cast<size_t>(idx)] = std::move(r);
        }
        // From here exists and record see only the model.
        pending_.clear();
    }

    void writeLinkList() {
        // A reviewer's listing of every link, next to the curated files.
        std::string out = "# Generated by the builder: every base, see-also link and group, for review.\n"
                          "# Fix a wrong link in base-exclude.tsv, bases.tsv, see-also.tsv or ../groups/.\n";
        out += "\n## bases (word <- base [+ second base]  source)\n";
        for (const auto& r : m_.records)
            if (!r.base[0].empty())
                out += r.word + "\t" + r.base[0] + (r.base[1].empty() ? "" : "\t+ " + r.base[1]) + "\t" +
                       baseSourceName(baseSource_[r.word]) + (r.level > kLevels ? "\t(relative)" : "") + "\n";
        out += "\n## see also\n";
        for (const auto& r : m_.records)
            if (!r.seeAlso.empty()) out += r.word + "\t" + r.seeAlso + "\n";
        out += "\n## groups\n";
        for (const auto& g : ctx_.relations.groups.groups) {
            out += g.name + "\t" + std::to_string(groupMembers_[g.name].size()) + "\t" + join(groupMembers_[g.name], " ") + "\n";
        }
        out += "\n## relative records (what brought them in)\n";
        for (const auto& r : m_.records)
            if (r.level > kLevels) out += r.word + "\t" + std::to_string(r.level) + "\t" + whyRelative_[r.word] + "\t" + r.meaning[0] + "\n";
        writeFile(ctx_.paths.data + "/relations/links.txt", out);
    }

    void report() {
        int relatives = 0, relNoMeaning = 0, relNoPron = 0, withBase = 0, withGroup = 0, studyWithBase = 0, studyWithGroup = 0;
        std::map<std::string, int> why;
        for (const auto& r : m_.records) {
            // Study words are levels 1 to kLevels; every other record, level 0 included, counts as
            // a relative.
            bool study = r.level >= 1 && r.level <= kLevels;
            withBase += !r.base[0].empty();
            withGroup += !r.group[0].empty();
            if (study) {
                studyWithBase += !r.base[0].empty();
                studyWithGroup += !r.group[0].empty();
                continue;
            }
            ++relatives;
            relNoMeaning += r.meaning[0].empty();
            relNoPron += r.pron.empty();
            std::string w = whyRelative_[r.word];
            // Reasons carrying a word name are merged into one count per kind; any other reason is
            // counted as it stands.
            why[startsWith(w, "member of") ? "closed group member" : startsWith(w, "curated") ? "curated base"
                : startsWith(w, "part of") ? "compound part" : startsWith(w, "base of") ? "base" : w]++;
        }
        say(ctx_, "relations");
        say(ctx_, "  bases: derivation links " + std::to_string(baseCount_[BaseSource::Derivation]) + ", string rules " +
                      std::to_string(baseCount_[BaseSource::StringRule]) + ", compounds " + std::to_string(baseCount_[BaseSource::Compound]) +
                      ", curated " + std::to_string(baseCount_[BaseSource::Curated]));
        say(ctx_, "  records with a base " + std::to_string(withBase) + " (study words " + std::to_string(studyWithBase) + ")");
        say(ctx_, "  base exclusions " + std::to_string(ctx_.relations.bases.wrong.size()) + " words");
        say(ctx_, "  see-also links " + std::to_string(seeAlsoLinked_) + " from " + std::to_string(ctx_.relations.seeAlso.size()) +
                      " curated pairs" + (seeAlsoMissing_.empty() ? "" : "; pairs without both records: " + join(seeAlsoMissing_, ", ")));
        say(ctx_, "  homographs: " + std::to_string(hl_.byWord.size()) + " words, " + std::to_string(hl_.senseCount()) +
                      " senses; meanings from reviewed rows " + std::to_string(homographReviewed_) + ", from the homograph list " +
                      std::to_string(homographFromList_));
        {
            std::vector<std::string> hs;
            for (const auto& [w, senses] : hl_.byWord)
                for (const auto& s : senses) hs.push_back(s.headword() + (s.study ? "" : "*"));
            say(ctx_, "    " + join(hs, " ") + "   (* relative record)");
        }
        std::vector<std::string> whyText;
        for (const auto& [k, n] : why) whyText.push_back(k + " " + std::to_string(n));
        say(ctx_, "  relative records " + std::to_string(relatives) + " (" + join(whyText, ", ") + "); meanings by hand " +
                      std::to_string(relativeMeaningsByHand_) + ", without a meaning " +
                      std::to_string(relNoMeaning) + ", without a pronunciation " + std::to_string(relNoPron));
        std::vector<std::string> levels;
        for (const auto& [lv, n] : m_.levelCounts())
            if (lv > kLevels) levels.push_back(std::to_string(lv) + ":" + std::to_string(n));
        say(ctx_, "    levels " + join(levels, " "));
        say(ctx_, "  groups " + std::to_string(ctx_.relations.groups.groups.size()) + "; records with a group " + std::to_string(withGroup) +
                      " (study words " + std::to_string(studyWithGroup) + ")");
        if (!groupMissing_.empty()) say(ctx_, "    closed-group members without a record: " + join(groupMissing_, ", "));
        for (const auto& g : ctx_.relations.groups.groups) {
            const auto& mem = groupMembers_[g.name];
            std::string line = "    " + g.name + " " + std::to_string(mem.size()) + (g.closed() ? " (closed)" : "");
            if (auto d = groupDropped_.find(g.name); d != groupDropped_.end())
                line += "; over 100, left out: " + join(d->second, " ");
            say(ctx_, line);
        }
    }
};

}  // namespace

// relatives.tsv needs exactly one non-empty field per row; relative-meanings.tsv needs a headword
// and one to four meanings, the first non-empty. Unused meaning slots stay empty, a repeated
// headword keeps its last row, and any bad row throws with its line number.
RelationLists loadRelationLists(const std::string& dataDir) {
    RelationLists r;
    r.homographs = parseHomographs(readTsvFile(dataDir + "/homographs.tsv"), "homographs.tsv");
    r.bases = parseBaseRules(readTsvFile(dataDir + "/relations/bases.tsv"), readTsvFile(dataDir + "/relations/base-exclude.tsv"));
    r.seeAlso = parseSeeAlso(readTsvFile(dataDir + "/relations/see-also.tsv"));
    r.groups = parseGroupRules(readTsvFile(dataDir + "/groups/groups.tsv"), readTsvFile(dataDir + "/groups/group-exclude.tsv"));
    for (const auto& [line, f] : readTsvFile(dataDir + "/relations/relatives.tsv")) {
        if (f.size() != 1 || f[0].empty())
            throw std::runtime_error("relatives.tsv:" + std::to_string(line) + ": expected one headword");
        r.listedRelatives.push_back(f[0]);
    }
    for (const auto& [line, f] : readTsvFile(dataDir + "/relations/relative-meanings.tsv")) {
        if (f.size() < 2 || f.size() > 5 || f[1].empty())
            throw std::runtime_error("relative-meanings.tsv:" + std::to_string(line) + ": expected a headword and one to four meanings");
        std::array<std::string, 4> m;
        for (size_t k = 1; k < f.size(); ++k) m[k - 1] = f[k];
        r.relativeMeanings[f[0]] = m;
    }
    return r;
}

// The builder is temporary: all its counters and pending records go away after run; only the
// model, ctx_.choices, the report and links.txt keep results.
void stepRelations(BuildContext& ctx) { RelationBuilder(ctx).run(); }

}  // namespace dbbuilder
