// Phones, spelling alignment and the spelled cues shared by code and reading.
#include <algorithm>
#include <array>
#include <limits>

#include "pron/detail.h"
#include "pron/pron.h"

namespace dbbuilder::pron::detail {

namespace {

// Pairs an ARPAbet name with its Ph value; parsePhones searches the table linearly by name.
struct PhoneName {
    std::string_view name;
    Ph ph;
};

// The 15 vowel names followed by the 24 consonant names.
constexpr std::array<PhoneName, 39> kPhoneNames{{
    {"AA", Ph::AA}, {"AE", Ph::AE}, {"AH", Ph::AH}, {"AO", Ph::AO}, {"AW", Ph::AW}, {"AY", Ph::AY},
    {"EH", Ph::EH}, {"ER", Ph::ER}, {"EY", Ph::EY}, {"IH", Ph::IH}, {"IY", Ph::IY}, {"OW", Ph::OW},
    {"OY", Ph::OY}, {"UH", Ph::UH}, {"UW", Ph::UW}, {"B", Ph::B},   {"CH", Ph::CH}, {"D", Ph::D},
    {"DH", Ph::DH}, {"F", Ph::F},   {"G", Ph::G},   {"HH", Ph::HH}, {"JH", Ph::JH}, {"K", Ph::K},
    {"L", Ph::L},   {"M", Ph::M},   {"N", Ph::N},   {"NG", Ph::NG}, {"P", Ph::P},   {"R", Ph::R},
    {"S", Ph::S},   {"SH", Ph::SH}, {"T", Ph::T},   {"TH", Ph::TH}, {"V", Ph::V},   {"W", Ph::W},
    {"Y", Ph::Y},   {"Z", Ph::Z},   {"ZH", Ph::ZH},
}};

// Counts y as a vowel letter; vowelCost and silentCost rely on this.
bool isVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

// ---- alignment -------------------------------------------------------------

struct Spelling {
    // The letter group that spells the phone; it is matched literally against the word at the
    // current position.
    std::string_view letters;
    // Added to the path cost in align; 0 marks the usual spelling, and higher values mark rarer
    // ones.
    double cost;
};

// How each consonant is written, cheapest first. Vowels are scored by shape
// (vowelCost) since almost any vowel letter group can spell almost any vowel.
std::vector<Spelling> consonantSpellings(Ph p) {
    // Returns an empty list for vowels (the default case); vowels are priced by vowelCost instead.
    // Y alone has an empty spelling, at cost 1.0, so it can be matched by no letters.
    switch (p) {
    case Ph::B: return {{"b", 0}, {"bb", 0}};
    case Ph::CH: return {{"ch", 0}, {"tch", 0}, {"t", 0.3}, {"c", 0.5}, {"tsch", 0.5}};
    case Ph::D: return {{"d", 0}, {"dd", 0}, {"ed", 0.2}};
    case Ph::DH: return {{"th", 0}};
    case Ph::F: return {{"f", 0}, {"ff", 0}, {"ph", 0}, {"gh", 0.3}};
    case Ph::G: return {{"g", 0}, {"gg", 0}, {"gu", 0.3}, {"gh", 0.3}};
    case Ph::HH: return {{"h", 0}, {"wh", 0.2}, {"j", 1.0}};
    case Ph::JH: return {{"j", 0}, {"g", 0}, {"dg", 0}, {"gg", 0.3}, {"d", 0.5}, {"dj", 0.2}};
    case Ph::K: return {{"k", 0}, {"c", 0}, {"ck", 0}, {"cc", 0.2}, {"ch", 0.2}, {"q", 0.2}, {"kk", 0}, {"cq", 0.3}, {"qu", 0.4}};
    case Ph::L: return {{"l", 0}, {"ll", 0}};
    case Ph::M: return {{"m", 0}, {"mm", 0}, {"mb", 0.3}, {"mn", 0.3}};
    case Ph::N: return {{"n", 0}, {"nn", 0}, {"kn", 0.2}, {"gn", 0.2}, {"pn", 0.5}};
    case Ph::NG: return {{"ng", 0}, {"n", 0.1}};
    case Ph::P: return {{"p", 0}, {"pp", 0}};
    case Ph::R: return {{"r", 0}, {"rr", 0}, {"wr", 0.2}, {"rh", 0.2}};
    case Ph::S: return {{"s", 0}, {"ss", 0}, {"c", 0}, {"sc", 0.2}, {"ps", 0.3}, {"st", 0.5}, {"z", 0.5}};
    case Ph::SH: return {{"sh", 0}, {"ti", 0}, {"ci", 0}, {"si", 0}, {"ssi", 0}, {"ch", 0.2}, {"s", 0.3}, {"ss", 0.3}, {"sch", 0.5}, {"sci", 0.2}, {"c", 0.4}};
    case Ph::T: return {{"t", 0}, {"tt", 0}, {"ed", 0.2}, {"th", 0.3}, {"pt", 0.5}};
    case Ph::TH: return {{"th", 0}};
    case Ph::V: return {{"v", 0}, {"vv", 0}, {"f", 0.5}, {"ph", 0.5}};
    case Ph::W: return {{"w", 0}, {"u", 0.2}, {"wh", 0}, {"o", 0.8}};
    case Ph::Y: return {{"y", 0}, {"i", 0.5}, {"j", 1.0}, {"", 1.0}};
    case Ph::Z: return {{"z", 0}, {"zz", 0}, {"s", 0}, {"ss", 0.2}, {"x", 0.5}};
    case Ph::ZH: return {{"s", 0}, {"si", 0}, {"z", 0.2}, {"g", 0.2}, {"ge", 0.3}, {"ti", 0.3}, {"zi", 0.2}, {"j", 0.5}};
    default: return {};
    }
}

// Cost of a vowel phone spelled by `g` (any length), or infinity.
double vowelCost(Ph p, std::string_view g) {
    // Infinity rejects the spelling outright; align skips any candidate whose cost is not below
    // infinity.
    constexpr double kNo = std::numeric_limits<double>::infinity();
    // A vowel written by no letters is allowed but costs 2.0, more than any spelling accepted
    // below.
    if (g.empty()) return 2.0;
    if (g.size() > 4) return kNo;
    // ER also accepts r-groups: "er" or "ir" cost 0, "ear" costs 0.1 (one extra vowel letter),
    // "re" costs 0.2, "r" alone costs 0.3, and vowel letters without r cost 0.8.
    if (p == Ph::ER) {
        if (g == "r") return 0.3;
        if (g == "re") return 0.2;
        std::size_t n = 0;
        while (n < g.size() && isVowelLetter(g[n])) ++n;
        if (n == 0) return kNo;
        std::string_view rest = g.substr(n);
        if (rest == "r" || rest == "rr") return 0.1 * static_cast<double>(n - 1);
        if (rest == "re") return 0.2;
        if (rest.empty()) return 0.8;
        return kNo;
    }
    if (!isVowelLetter(g[0])) return kNo;
    // Each letter beyond the first costs 0.1; e.g. "augh" costs 0.3 for length plus 0.1 for the gh
    // pair, 0.4 in total.
    double cost = 0.1 * static_cast<double>(g.size() - 1);
    // y before a vowel letter is a consonant (loyal, beyond).
    if (g[0] == 'y' && g.size() > 1 && isVowelLetter(g[1])) cost += 0.5;
    for (std::size_t k = 1; k < g.size(); ++k) {
        char c = g[k];
        if (isVowelLetter(c)) continue;
        // A final w or h may close a vowel group (ow, ah); a g is accepted only as part of "gh",
        // and both letters are skipped together. Any other consonant rejects the group.
        if (c == 'w' && k == g.size() - 1) { cost += 0.1; continue; }
        if (c == 'h' && k == g.size() - 1) { cost += 0.3; continue; }
        if (c == 'g' && k + 1 < g.size() && g[k + 1] == 'h') { cost += 0.1; ++k; continue; }
        return kNo;
    }
    return cost;
}

// Cost of leaving letter j unspoken.
double silentCost(std::string_view s, std::size_t j) {
    // Precondition: j < s.size(). s[j+1] is read only when j+2 equals the size, so it stays in
    // range.
    char c = s[j];
    bool last = j + 1 == s.size();
    bool beforeEnding = j + 2 == s.size() && (s[j + 1] == 's' || s[j + 1] == 'd');
    switch (c) {
    // A final e, or an e before a final s or d, is cheap to leave silent: in "makes" the e costs
    // 0.1, in "lately" 0.5.
    case 'e': return (last || beforeEnding) ? 0.1 : 0.5;
    case 'h': return 0.6;
    case 'u': return 0.6;
    case 'b': case 'k': case 'l': return 0.6;
    case 'w': case 'g': case 't': case 'p': return 0.8;
    // Unlisted vowel letters cost 0.8; unlisted consonants cost 1.5, so align prefers to give them
    // a phone.
    default: return isVowelLetter(c) ? 0.8 : 1.5;
    }
}

// Two phones written by one letter group ("x" for K S, "qu" for K W, "u" for
// Y UW).
struct PairSpelling {
    // The phone that the letter group starts with.
    Ph first;
    // When true, the second phone is matched by the vowel sets in pairMatches, and `second` only
    // selects which set.
    bool secondVowel;  // second phone: any vowel of the list below
    Ph second;
    std::vector<Spelling> spellings;
};

const std::vector<PairSpelling>& pairSpellings() {
    // Built once on first call and shared by every align run.
    static const std::vector<PairSpelling> pairs = {
        {Ph::K, false, Ph::S, {{"x", 0}, {"xc", 0.2}}},
        {Ph::G, false, Ph::Z, {{"x", 0}}},
        {Ph::K, false, Ph::SH, {{"x", 0}, {"xi", 0.2}}},
        {Ph::K, false, Ph::W, {{"qu", 0}, {"cqu", 0.1}}},
        {Ph::W, true, Ph::AH, {{"o", 0.3}}},
        {Ph::Y, true, Ph::UW, {{"u", 0}, {"eu", 0}, {"ew", 0}, {"iew", 0}, {"ue", 0}, {"eau", 0.2}, {"ou", 0.5}}},
    };
    return pairs;
}

bool pairMatches(const PairSpelling& ps, const Phone& a, const Phone& b) {
    // For vowel pairs, the W row accepts only AH, and the Y row accepts UW, UH, AH or ER after Y.
    if (a.ph != ps.first) return false;
    if (!ps.secondVowel) return b.ph == ps.second;
    if (ps.second == Ph::AH) return b.ph == Ph::AH;
    // Y + a u-like vowel: use, cure, regular, failure.
    return b.ph == Ph::UW || b.ph == Ph::UH || b.ph == Ph::AH || b.ph == Ph::ER;
}

}  // namespace

// Treats every enumerator up to and including UW as a vowel, so the enum must declare all vowels
// first.
bool isVowel(Ph p) { return static_cast<int>(p) <= static_cast<int>(Ph::UW); }

bool isStop(Ph p) {
    return p == Ph::P || p == Ph::B || p == Ph::T || p == Ph::D || p == Ph::K || p == Ph::G || p == Ph::CH ||
           p == Ph::JH;
}

// Turns ARPAbet strings into Phones, stripping a trailing stress digit 0-2: "AH0" gives AH with
// stress 0, and "K" gives K with stress -1. An unknown name (including one with digit 3) throws,
// and so does a vowel without a digit or a consonant with one.
std::vector<Phone> parsePhones(const std::vector<std::string>& phones) {
    std::vector<Phone> out;
    out.reserve(phones.size());
    for (const auto& s : phones) {
        std::string_view name = s;
        int stress = -1;
        if (!name.empty() && name.back() >= '0' && name.back() <= '2') {
            stress = name.back() - '0';
            name.remove_suffix(1);
        }
        auto it = std::find_if(kPhoneNames.begin(), kPhoneNames.end(), [&](const PhoneName& n) { return n.name == name; });
        if (it == kPhoneNames.end()) throw PronError("not an ARPAbet phone: \"" + s + "\"");
        if (isVowel(it->ph) != (stress >= 0)) throw PronError("stress digit belongs on vowels only: \"" + s + "\"");
        out.push_back({it->ph, stress});
    }
    return out;
}

// Lower-cases ASCII letters and drops every other character, so "Don't" becomes "dont"; align and
// the spans index into this string.
std::string lettersOf(std::string_view spelling) {
    std::string out;
    for (char c : spelling) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') out.push_back(c);
    }
    return out;
}

// Finds the cheapest way to spell the phones with the letters by dynamic programming over (phones
// used, letters used). Each phone gets a [begin, end) span into `letters`; an empty span means it
// has no letters of its own. When there are no phones, no letters or no complete path, the spans
// stay default-constructed.
std::vector<Span> align(const std::vector<Phone>& phones, const std::string& letters) {
    const std::size_t n = phones.size(), m = letters.size();
    std::vector<Span> spans(n);
    if (m == 0 || n == 0) return spans;

    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Cell {
        double cost = kInf;
        int fromI = -1, fromJ = -1;  // previous cell
        bool pair = false;           // reached by a two-phone spelling
    };
    // Row-major grid of (n+1) × (m+1) cells, indexed by phones done and letters done.
    std::vector<Cell> dp((n + 1) * (m + 1));
    auto cell = [&](std::size_t i, std::size_t j) -> Cell& { return dp[i * (m + 1) + j]; };
    auto relax = [&](std::size_t i, std::size_t j, double c, std::size_t fi, std::size_t fj, bool pair) {
        Cell& t = cell(i, j);
        // Strict comparison, so on equal cost the path relaxed first is kept; the order of the
        // moves below therefore settles ties.
        if (c < t.cost) t = {c, static_cast<int>(fi), static_cast<int>(fj), pair};
    };
    std::string_view s = letters;
    cell(0, 0).cost = 0;
    // Every move goes to a larger i or a larger j, so each cell is final by the time this
    // row-major scan reaches it.
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = 0; j <= m; ++j) {
            double here = cell(i, j).cost;
            if (here == kInf) continue;
            // A letter may be skipped as silent even after all phones are placed, which lets
            // trailing letters such as a final e stay unspoken.
            if (j < m) relax(i, j + 1, here + silentCost(s, j), i, j, false);
            if (i == n) continue;
            const Phone& p = phones[i];
            if (isVowel(p)) {
                for (std::size_t k = 0; k <= 4 && j + k <= m; ++k) {
                    double c = vowelCost(p.ph, s.substr(j, k));
                    if (c < kInf) relax(i + 1, j + k, here + c, i, j, false);
                }
            } else {
                for (const auto& sp : consonantSpellings(p.ph)) {
                    if (s.substr(j, sp.letters.size()) == sp.letters)
                        relax(i + 1, j + sp.letters.size(), here + sp.cost, i, j, false);
                }
                // Y and W get no zero-letter move at 3.0; Y already has an empty spelling at 1.0,
                // and W must be written.
                if (p.ph != Ph::Y && p.ph != Ph::W) {
                    // A consonant with no letter of its own (rare: "twelfth").
                    relax(i + 1, j, here + 3.0, i, j, false);
                }
            }
            // A pair spelling consumes two phones with one letter group, e.g. "x" for K S; the
            // cell is marked as reached by a pair.
            if (i + 1 < n) {
                for (const auto& ps : pairSpellings()) {
                    if (!pairMatches(ps, p, phones[i + 1])) continue;
                    for (const auto& sp : ps.spellings) {
                        if (s.substr(j, sp.letters.size()) == sp.letters)
                            relax(i + 2, j + sp.letters.size(), here + sp.cost, i, j, true);
                    }
                }
            }
        }
    }
    // No complete path exists, e.g. a W with no letter that can spell it.
    if (cell(n, m).cost == kInf) return spans;
    std::size_t i = n, j = m;
    // Walks back from the end cell; steps that consumed phones (fi != i) write their letter span
    // to each consumed phone, so both phones of a pair share one span, while silent-letter steps
    // write nothing.
    while (i > 0 || j > 0) {
        const Cell& c = cell(i, j);
        auto fi = static_cast<std::size_t>(c.fromI), fj = static_cast<std::size_t>(c.fromJ);
        if (fi != i) {
            Span sp{static_cast<int>(fj), static_cast<int>(j)};
            for (std::size_t k = fi; k < i; ++k) spans[k] = sp;
        }
        i = fi;
        j = fj;
    }
    return spans;
}

// ---- Word ------------------------------------------------------------------

Word::Word(const std::vector<std::string>& phones, std::string_view spelling)
    : ph_(parsePhones(phones)), letters_(lettersOf(spelling)), span_(align(ph_, letters_)) {
    // The main vowel is the last one with primary stress, else the first with secondary stress,
    // else the first vowel; it stays -1 when there is no vowel.
    int lastPrimary = -1, firstSecondary = -1, firstVowel = -1;
    for (int i = 0; i < size(); ++i) {
        if (!isVowel(at(i))) continue;
        if (firstVowel < 0) firstVowel = i;
        if (at(i).stress == 1) lastPrimary = i;
        if (at(i).stress == 2 && firstSecondary < 0) firstSecondary = i;
    }
    main_ = lastPrimary >= 0 ? lastPrimary : firstSecondary >= 0 ? firstSecondary : firstVowel;
    for (int i = 0; i < size(); ++i) {
        Ph& p = ph_[static_cast<std::size_t>(i)].ph;
        // Read from the alignment before the phone is changed; the span itself is not altered by
        // these rewrites.
        const std::string g = grapheme(i);
        // The dictionary merges the vowel of marry, Paris, character with that
        // of merry; a spelled a that is not the air of parent is [æ] to a learner.
        if (p == Ph::EH && is(i + 1, Ph::R) && g == "a" && !airSpelled(i)) p = Ph::AE;
        // And writes [ɑ] for the [ɔ] of fall, cause, law, bought in some words.
        const std::string_view g2 = std::string_view(g).substr(0, 2);
        // AA becomes AO when its letters start with au, aw or ou, or when it is a lone a not after
        // W and followed by an L spelled l ("fall", "bald").
        if (p == Ph::AA && (g2 == "au" || g2 == "aw" || g2 == "ou" ||
                            (g == "a" && !is(i - 1, Ph::W) && is(i + 1, Ph::L) && lettersAfter(i).substr(0, 1) == "l")))
            p = Ph::AO;
    }
    // -ual, -uine after ch, j, sh, zh, y: the dictionary's "AH0 W AH0" is the
    // [u] of actually, usually, manual, genuine.
    for (int i = 1; i + 2 < size(); ++i) {
        const Ph before = ph_[static_cast<std::size_t>(i - 1)].ph;
        if (!(before == Ph::CH || before == Ph::JH || before == Ph::SH || before == Ph::ZH || before == Ph::Y)) continue;
        if (!is(i, Ph::AH) || at(i).stress != 0 || !is(i + 1, Ph::W) || !vowelAt(i + 2)) continue;
        // Requires the W to be spelled "u" and the AH to have no letters of its own, so an AH with
        // its own vowel letter keeps its reading.
        if (!hasSpelling() || grapheme(i + 1) != "u" || !grapheme(i).empty()) continue;
        // The UW takes the slot and span of the W; erasing the AH and its span keeps ph_ and span_
        // parallel, and main_ is shifted if it pointed past the removed phone.
        ph_[static_cast<std::size_t>(i + 1)] = {Ph::UW, 0};
        ph_.erase(ph_.begin() + i);
        span_.erase(span_.begin() + i);
        if (main_ > i) --main_;
    }
}

std::string Word::grapheme(int i) const {
    // Empty for an index out of range, for a word with no letters, and for a phone whose span is
    // empty.
    if (i < 0 || i >= size() || letters_.empty()) return {};
    const Span& s = span_[static_cast<std::size_t>(i)];
    return letters_.substr(static_cast<std::size_t>(s.begin), static_cast<std::size_t>(s.end - s.begin));
}

std::string_view Word::lettersAfter(int i) const {
    if (i < 0 || i >= size() || letters_.empty()) return {};
    // The letters after the phone's span, e.g. "le" after the B of "table".
    return std::string_view(letters_).substr(static_cast<std::size_t>(span_[static_cast<std::size_t>(i)].end));
}

std::string_view Word::lettersBefore(int i) const {
    if (i < 0 || i >= size() || letters_.empty()) return {};
    // The letters before the phone's span starts.
    return std::string_view(letters_).substr(0, static_cast<std::size_t>(span_[static_cast<std::size_t>(i)].begin));
}

// Returns 0 for consonants and unstressed vowels, 1 only for the main vowel, and 2 for every other
// stressed vowel, including other vowels marked primary.
int Word::stressOf(int i) const {
    if (!vowelAt(i)) return 0;
    if (i == main_) return at(i).stress == 0 ? 0 : 1;
    return at(i).stress == 0 ? 0 : 2;
}

// R after the vowel with no vowel after the R ("car", "cart").
bool Word::beforeFinalR(int i) const { return is(i + 1, Ph::R) && !vowelAt(i + 2); }

// R after the vowel with a vowel after the R ("very", "parent").
bool Word::beforeRVowel(int i) const { return is(i + 1, Ph::R) && vowelAt(i + 2); }

bool Word::syllabicSchwa(int i) const {
    // Only an unstressed AH after a consonant, and never the first phone, can be a syllabic L or
    // N.
    if (!is(i, Ph::AH) || at(i).stress != 0 || i == 0) return false;
    const Ph prev = at(i - 1).ph;
    if (isVowel(prev)) return false;
    // The ending is the last syllable: only s, z, d, t may follow (tables, settled, didn't).
    const bool nextL = is(i + 1, Ph::L), nextN = is(i + 1, Ph::N);
    if (!nextL && !nextN) return false;
    // Every phone after the L or N must be S, Z, D or T, so "tables" qualifies but "tablet" does
    // not.
    for (int k = i + 2; k < size(); ++k) {
        Ph p = at(k).ph;
        if (p != Ph::S && p != Ph::Z && p != Ph::D && p != Ph::T) return false;
    }
    // The consonant follows a stressed vowel directly or through a cluster.
    auto stressedBefore = [&] {
        // Looks back to the nearest vowel and requires it to be stressed.
        for (int k = i - 1; k >= 0; --k)
            if (isVowel(at(k))) return at(k).stress > 0;
        return false;
    };
    const std::string g = grapheme(i);
    const std::string_view after = lettersAfter(i + 1);
    if (nextL) {
        if (prev == Ph::R || prev == Ph::L || prev == Ph::W || prev == Ph::Y || prev == Ph::SH || prev == Ph::ZH ||
            prev == Ph::CH || prev == Ph::JH)
            return false;
        // -le after a consonant letter: little, table, people.
        if (hasSpelling() && g.empty() && !after.empty() && after[0] == 'e') return true;
        const bool alveolar = prev == Ph::T || prev == Ph::D || prev == Ph::V || prev == Ph::Z || prev == Ph::S ||
                              prev == Ph::N;
        if (!alveolar || !stressedBefore()) return false;
        // Without a spelling, only T or D before the L qualifies.
        if (!hasSpelling()) return prev == Ph::T || prev == Ph::D;
        // -el after t d v z s n (model, level, vessel); -al after t d (total, medal).
        return g == "e" || (g == "a" && (prev == Ph::T || prev == Ph::D));
    }
    // syllabic n: button, sudden, lesson, season, seven, often, didn't; but
    // not inside a suffix (existence, student keep their vowel).
    const bool fits = prev == Ph::T || prev == Ph::D || prev == Ph::S || prev == Ph::Z || prev == Ph::V ||
                      prev == Ph::F;
    if (!fits || !stressedBefore()) return false;
    // Without a spelling, the N must end the word.
    if (!hasSpelling()) return i + 2 == size();
    // An AH with no letters before n, as in "didn't".
    if (g.empty()) return true;  // -n't
    if (i + 2 < size()) {
        // Only an inflection may follow: lessons, listened.
        const std::string_view rest = lettersAfter(i + 1);
        if (rest != "s" && rest != "ed" && rest != "d") return false;
    }
    return g == "e" || g == "o" || g == "ai" || g == "i";
}

// "car" is long because the R ends the syllable; otherwise AA must be stressed, not follow W, and
// be spelled starting with a ("father"), while "hot" spelled o stays short.
bool Word::longAA(int i) const {
    if (!is(i, Ph::AA)) return false;
    if (beforeFinalR(i)) return true;
    if (at(i).stress == 0 || is(i - 1, Ph::W)) return false;  // watch, want, quality stay short
    const std::string g = grapheme(i);
    return !g.empty() && g[0] == 'a';
}

bool Word::shortAO(int i) const {
    // AO spelled exactly "o" and not before R ("long", "dog").
    if (!is(i, Ph::AO) || is(i + 1, Ph::R)) return false;
    return grapheme(i) == "o";
}

bool Word::airSpelled(int i) const {
    if (!is(i, Ph::EH)) return false;
    const std::string g = grapheme(i);
    // Digraph spellings of the air vowel: "pair", "wear", "their", "Ayr".
    if (g == "ai" || g == "ea" || g == "ei" || g == "ay") return true;
    if (g != "a") return false;
    const std::string_view after = lettersAfter(i);
    // A lone a counts only before r followed by e or y ("parent", "Mary"), by i plus a vowel
    // letter ("various"), or by "ing" ("paring"); "marry" fails because a second r follows.
    if (after.size() < 2 || after[0] != 'r') return false;
    const std::string_view rest = after.substr(1);
    if (rest[0] == 'e' || rest[0] == 'y') return true;
    if (rest[0] != 'i') return false;
    return (rest.size() > 1 && isVowelLetter(rest[1])) || rest.substr(0, 3) == "ing";
}

// Maps the letters of a reduced vowel to one vowel letter: "ou", "iou" and "eou" give 'a', "io"
// and "eo" give 'o', and any other group falls back to its first letter. It returns 0 when there
// are no letters or the first letter is not a, e, i, o, u or y.
char Word::reducedLetter(int i) const {
    const std::string g = grapheme(i);
    if (g.empty()) return 0;
    // -ous, -ious: famous, delicious; -tion, -sion: o.
    if (g == "ou" || g == "iou" || g == "eou") return 'a';
    if (g == "io" || g == "eo") return 'o';
    if (g == "ia" || g == "ea" || g == "ai" || g == "a" || g == "au") return 'a';
    switch (g[0]) {
    case 'a': return 'a';
    case 'e': return 'e';
    case 'i': case 'y': return 'i';
    case 'o': return 'o';
    case 'u': return 'u';
    default: return 0;
    }
}

}  // namespace dbbuilder::pron::detail
