// Reading the dictionary and the curated lists, and choosing the variants of
// a headword.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "pron/detail.h"
#include "pron/pron.h"

#ifndef DBBUILDER_PRON_DATA_DIR
// An empty default makes the one-argument loadCmu() skip the curated lists.
#define DBBUILDER_PRON_DATA_DIR ""
#endif

namespace dbbuilder::pron {

namespace {

std::string readWholeFile(const std::string& path) {
    // Binary mode keeps CR bytes; trim() removes them later, line by line.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PronError("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    // bad() catches a read error in the middle of the file, which the open check above cannot see.
    if (in.bad()) throw PronError("cannot read " + path);
    return ss.str();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    // A final newline yields no trailing empty line: for "a\n" the loop stops at i == 2, and empty
    // text gives no lines.
    while (i < text.size()) {
        std::size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        out.push_back(trim(text.substr(i, j - i)));
        i = j + 1;
    }
    return out;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (true) {
        std::size_t j = line.find('\t', i);
        // Always returns at least one field; "a\t\tb" gives "a", "", "b", with each field trimmed.
        out.push_back(trim(line.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i)));
        if (j == std::string_view::npos) return out;
        i = j + 1;
    }
}

// Reads a JSON string starting at the opening quote s[i]; sets i past the
// closing quote. Returns false when the string is not closed.
bool readJsonString(std::string_view s, std::size_t& i, std::string& out) {
    out.clear();
    // Skips the opening quote, which the caller has already checked.
    ++i;
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) return false;
        char e = s[i++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'u': {
            if (i + 4 > s.size()) return false;
            unsigned v = std::stoul(std::string(s.substr(i, 4)), nullptr, 16);
            i += 4;
            // Only ASCII occurs in the dictionary; anything else is kept as '?'.
            out += v < 0x80 ? static_cast<char>(v) : '?';
            break;
        }
        default: out += e; break;
        }
    }
    return false;
}

// "word(2)" -> ("word", 2); "word" -> ("word", 1).
std::pair<std::string, std::size_t> splitVariantKey(std::string_view key) {
    // Needs at least one word character, "(", one digit and ")", hence more than three characters.
    if (key.size() > 3 && key.back() == ')') {
        std::size_t open = key.rfind('(');
        // open > 0 keeps "(2)" itself from parsing as an empty word; open + 2 < size requires at
        // least one digit inside.
        if (open != std::string_view::npos && open > 0 && open + 2 < key.size()) {
            std::string_view num = key.substr(open + 1, key.size() - open - 2);
            // Up to three digits only; "word(x)" or "word(1234)" fall through and stay whole keys
            // of variant 1.
            if (std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; }) && num.size() < 4) {
                return {lower(key.substr(0, open)), static_cast<std::size_t>(std::stoul(std::string(num)))};
            }
        }
    }
    return {lower(key), 1};
}

void addEntry(Cmu& cmu, const std::string& word, std::string_view value) {
    CmuVariant v;
    std::size_t hash = value.find('#');
    if (hash != std::string_view::npos) {
        // Text after '#' becomes the variant's comment, which pronounce() uses to push the variant
        // back behind the plain ones.
        v.comment = std::string(trim(value.substr(hash + 1)));
        value = value.substr(0, hash);
    }
    v.phones = splitPhones(value);
    // A value with no phones is dropped and not counted in entries.
    if (v.phones.empty()) return;
    cmu.words[word].push_back(std::move(v));
    ++cmu.entries;
}

bool isJsonLike(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return false;
    // The file counts as JSON when it opens with '{' or a comment, or contains "export const";
    // anything else is read as the plain dictionary format.
    return text[i] == '{' || text.substr(i, 2) == "/*" || text.substr(i, 2) == "//" ||
           text.find("export const") != std::string_view::npos;
}

std::vector<std::string> phonesOf(std::string_view text) { return splitPhones(text); }

// Index (0-based, counting vowels) of the syllable carrying the main stress.
int stressedSyllable(const std::vector<std::string>& phones) {
    // The spelling is empty because only stress positions matter here.
    const detail::Word w(phones, "");
    int syllable = 0;
    // Counts vowel phones before the main stress, giving its syllable number: for R IH0 K AO1 R D
    // the result is 1.
    for (int i = 0; i < w.mainStress(); ++i) syllable += w.vowelAt(i) ? 1 : 0;
    return syllable;
}

struct StressShape {
    int syllables = 0;
    int stressed = -1;  // syllable with primary stress, -1 when none
};

StressShape shapeOf(const std::vector<std::string>& phones) {
    StressShape s;
    // Syllables are vowel phones; stressed is the first vowel with stress 1, so B IH0 K AH1 Z
    // gives 2 syllables, stressed 1.
    for (const auto& p : detail::parsePhones(phones)) {
        if (!detail::isVowel(p)) continue;
        if (p.stress == 1 && s.stressed < 0) s.stressed = s.syllables;
        ++s.syllables;
    }
    return s;
}

bool parses(const std::vector<std::string>& phones) {
    try {
        // Parsing serves only as a check here; the parsed phones are discarded.
        detail::parsePhones(phones);
        return true;
    } catch (const PronError&) {
        return false;
    }
}

Result convert(const std::vector<std::string>& phones, std::string_view spelling) {
    // Converts the phones twice, once into each notation, with the spelling passed to both.
    return {arpabetToCode(phones, spelling), arpabetToKana(phones, spelling)};
}

// Secondary stress for every primary one: "[a!]" -> "[a!2]".
std::string demoteStress(std::string_view code) {
    std::string out;
    for (const auto& t : tokenizeCode(code)) {
        const std::size_t bang = t.find('!');
        // Only bracketed tokens with a '!' not already followed by '2' change, so "[k7!]" becomes
        // "[k7!2]" and "[a!2]" stays as it is.
        if (t.size() > 2 && t[0] == '[' && bang != std::string::npos && t[bang + 1] != '2')
            out += t.substr(0, bang + 1) + "2" + t.substr(bang + 1);
        else
            out += t;
    }
    return out;
}

// Drops every ';' from the kana, so parts after the first add no marks of their own to a compound
// reading.
std::string withoutMarks(std::string_view kana) {
    std::string out;
    for (char c : kana)
        if (c != ';') out += c;
    return out;
}

}  // namespace

// A headword of several words the dictionary lacks ("ice cream", "T-shirt"):
// its parts joined, the first part carrying the stress; a hyphen stays a
// hyphen in both notations.
std::optional<Result> compound(const Cmu& cmu, std::string_view headword) {
    std::vector<std::pair<std::string, char>> parts;  // part, separator after it
    std::size_t i = 0;
    while (i < headword.size()) {
        std::size_t j = headword.find_first_of(" -", i);
        if (j == std::string_view::npos) j = headword.size();
        // Two separators in a row, or a leading one, make an empty part and reject the headword.
        if (j == i) return std::nullopt;  // empty part
        parts.emplace_back(std::string(headword.substr(i, j - i)), j < headword.size() ? headword[j] : '\0');
        i = j + 1;
        // "ice-" or "ice " end in a separator and are rejected.
        if (j + 1 == headword.size()) return std::nullopt;  // trailing separator
    }
    // A single word is rejected; this also stops endless recursion, since pronounce() calls
    // compound() on the same bare word when the dictionary has no usable variant.
    if (parts.size() < 2) return std::nullopt;
    Result out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // Parts are never offered as noun/verb pairs, because the pair flag is false here.
        auto r = pronounce(cmu, parts[k].first, false);
        // A part's result containing a space is a noun/verb pair ("[k[n]]... [k[v]]...") and
        // cannot be joined, so the whole compound fails.
        if (!r || r->code.find(' ') != std::string::npos) return std::nullopt;
        // A space separator adds nothing, so "ice cream" becomes code(ice) followed by code(cream)
        // with cream's stresses made secondary.
        out.code += k == 0 ? r->code : demoteStress(r->code);
        out.kana += k == 0 ? r->kana : withoutMarks(r->kana);
        // Only hyphens show in the result, as "[k7]" in the code and '-' in the reading.
        if (parts[k].second == '-') {
            out.code += "[k7]";
            out.kana += '-';
        }
    }
    return out;
}

Cmu parseCmu(std::string_view text) {
    Cmu cmu;
    // (word, variant number, value) in file order, sorted by number per word below.
    struct Raw {
        std::string word;
        std::size_t number;
        std::string value;
    };
    std::vector<Raw> raw;
    // Splits "word(2)" into a lower-cased word and its variant number before storing the raw
    // value.
    auto add = [&](std::string_view key, std::string value) {
        auto [word, number] = splitVariantKey(key);
        raw.push_back({std::move(word), number, std::move(value)});
    };
    if (isJsonLike(text)) {
        std::string key, value;
        for (std::string_view line : lines(text)) {
            // Only lines that begin with a quoted key are read, so braces, comments and code lines
            // are skipped.
            if (line.empty() || line[0] != '"') continue;
            std::size_t i = 0;
            if (!readJsonString(line, i, key)) continue;
            while (i < line.size() && (line[i] == ' ' || line[i] == ':')) ++i;
            if (i >= line.size() || line[i] != '"' || !readJsonString(line, i, value)) continue;
            add(key, value);
        }
    } else {
        for (std::string_view line : lines(text)) {
            // Lines starting ";;;" are comments in the plain format.
            if (line.empty() || line.substr(0, 3) == ";;;") continue;
            std::size_t sp = line.find_first_of(" \t");
            if (sp == std::string_view::npos) continue;
            // The key runs to the first space or tab, and the rest of the line, trimmed, is the
            // phone string.
            add(line.substr(0, sp), std::string(trim(line.substr(sp))));
        }
    }
    // Variants in the order of their numbers, whatever the file order.
    std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) {
        if (a.word != b.word) return a.word < b.word;
        return a.number < b.number;
    });
    // addEntry() appends, so each word's variants end up ordered by number.
    for (const auto& r : raw) addEntry(cmu, r.word, r.value);
    // Thrown also when lines were read but every value held no phones.
    if (cmu.words.empty()) throw PronError("no dictionary entries found");
    return cmu;
}

std::string defaultCuratedDir() { return DBBUILDER_PRON_DATA_DIR; }

Cmu loadCmu(const std::string& path) { return loadCmu(path, defaultCuratedDir()); }

Cmu loadCmu(const std::string& path, const std::string& curatedDir) {
    Cmu cmu;
    try {
        cmu = parseCmu(readWholeFile(path));
    } catch (const PronError& e) {
        // Prefixes the path so the message names the file that failed.
        throw PronError(path + ": " + e.what());
    }
    // Once a curated directory is given, both overrides.tsv and stress_pairs.tsv must exist.
    if (!curatedDir.empty()) loadCurated(cmu, curatedDir);
    return cmu;
}

void loadCurated(Cmu& cmu, const std::string& dir) {
    try {
        parseOverrides(cmu, readWholeFile(dir + "/overrides.tsv"));
    } catch (const PronError& e) {
        throw PronError(dir + "/overrides.tsv: " + e.what());
    }
    try {
        parseStressPairs(cmu, readWholeFile(dir + "/stress_pairs.tsv"));
    } catch (const PronError& e) {
        throw PronError(dir + "/stress_pairs.tsv: " + e.what());
    }
}

void parseOverrides(Cmu& cmu, std::string_view text) {
    // Counts every line, blank and comment lines included, so messages give the 1-based line of
    // the file.
    int number = 0;
    for (std::string_view line : lines(text)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        auto f = fields(line);
        const std::string where = "line " + std::to_string(number) + ": ";
        // "head<TAB>=PHONES" stores phones to be converted later; a later line with the same
        // headword replaces an earlier one.
        if (f.size() == 2 && !f[0].empty() && !f[1].empty() && f[1][0] == '=') {
            auto phones = phonesOf(f[1].substr(1));
            if (phones.empty() || !parses(phones)) throw PronError(where + "\"" + std::string(f[1]) + "\" is not ARPAbet");
            // Keys are stored as written, not lower-cased, so pronounce() matches them against the
            // exact headword or the headword without its digit.
            cmu.overridePhones[std::string(f[0])] = std::move(phones);
            continue;
        }
        if (f.size() != 3 || f[0].empty()) throw PronError(where + "expected headword, code and reading");
        if (!isValidCode(f[1])) throw PronError(where + "code \"" + std::string(f[1]) + "\" has a token the glyphs cannot draw");
        if (!isValidReading(f[2])) throw PronError(where + "reading \"" + std::string(f[2]) + "\" needs half-width katakana and one ';' per variant");
        // Three fields store a finished code and reading, used as they are without conversion.
        cmu.overrides[std::string(f[0])] = {std::string(f[1]), std::string(f[2])};
    }
}

void parseStressPairs(Cmu& cmu, std::string_view text) {
    int number = 0;
    for (std::string_view line : lines(text)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        auto f = fields(line);
        const std::string where = "line " + std::to_string(number) + ": ";
        StressPair sp;
        // "head<TAB>-" marks a word never shown as a noun/verb pair.
        if (f.size() == 2 && f[1] == "-") {
            sp.single = true;
        } else if (f.size() == 3) {
            sp.noun = phonesOf(f[1]);
            sp.verb = phonesOf(f[2]);
            if (!parses(sp.noun) || !parses(sp.verb) || sp.noun.empty() || sp.verb.empty())
                throw PronError(where + "noun and verb must be ARPAbet phones");
            // The noun must be stressed earlier: for "record", R EH1 K ER0 D gives 0 and R IH0 K
            // AO1 R D gives 1, and 0 < 1 passes.
            if (stressedSyllable(sp.noun) >= stressedSyllable(sp.verb))
                throw PronError(where + "the noun must be stressed before the verb");
        } else if (f.size() != 1) {
            throw PronError(where + "expected a headword, then \"-\" or noun and verb phones");
        }
        // fields() always returns at least one element, so f[0] exists here.
        if (f[0].empty()) throw PronError(where + "empty headword");
        cmu.stressPairs[lower(f[0])] = std::move(sp);
    }
}

std::optional<Result> pronounce(const Cmu& cmu, const std::string& headword, bool nounVerbCandidate) {
    std::string bare = headword;
    // Drops one homograph digit ("lead2" -> "lead"); a one-character headword such as "1" stays
    // whole.
    if (bare.size() > 1 && bare.back() >= '1' && bare.back() <= '9') bare.pop_back();
    // Finished overrides win over everything and skip validation, since parseOverrides() already
    // checked them.
    if (auto it = cmu.overrides.find(headword); it != cmu.overrides.end()) return it->second;
    if (auto it = cmu.overrides.find(bare); it != cmu.overrides.end()) return it->second;

    const std::string key = lower(bare);
    auto finish = [&](Result r) -> Result {
        if (!isValidCode(r.code) || !isValidReading(r.kana))
            throw PronError("\"" + headword + "\" converts to an invalid code or reading: " + r.code + " / " + r.kana);
        return r;
    };
    // The cast gives both pointers the same type, which the braced list needs in order to deduce
    // its element type.
    for (const std::string* k : {&headword, static_cast<const std::string*>(&bare)}) {
        if (auto it = cmu.overridePhones.find(*k); it != cmu.overridePhones.end())
            return finish(convert(it->second, key));
    }
    auto found = cmu.words.find(key);
    const StressPair* listed = nullptr;
    if (auto it = cmu.stressPairs.find(key); it != cmu.stressPairs.end()) listed = &it->second;

    // Variants we can read; those the dictionary marks with a comment (old,
    // foreign, names) only when nothing else is left.
    std::vector<const CmuVariant*> plain, all;
    if (found != cmu.words.end()) {
        for (const auto& v : found->second) {
            // Variants whose phones do not parse are dropped from both lists.
            if (!parses(v.phones)) continue;
            all.push_back(&v);
            if (v.comment.empty()) plain.push_back(&v);
        }
    }

    auto pairResult = [&](const std::vector<std::string>& noun, const std::vector<std::string>& verb) {
        Result n = convert(noun, key), v = convert(verb, key);
        // A pair is one result: code "[k[n]]<noun> [k[v]]<verb>" and reading "n<noun> v<verb>".
        return finish({"[k[n]]" + n.code + " [k[v]]" + v.code, "n" + n.kana + " v" + v.kana});
    };

    // Listed phones take precedence over any dictionary variants.
    if (listed && !listed->single && !listed->noun.empty()) return pairResult(listed->noun, listed->verb);
    // With no usable variant the word is tried as a compound, which returns nullopt for a single
    // word.
    if (all.empty()) return compound(cmu, bare);

    // The stress list decides when it names the word; otherwise the caller's flag does.
    const bool wantPair = listed ? !listed->single : nounVerbCandidate;
    if (wantPair && plain.size() > 1) {
        // Only variants of the first variant's length with a primary stress
        // count: "because" with an unstressed first variant is no pair.
        const CmuVariant *noun = nullptr, *verb = nullptr;
        int early = 0, late = 0;
        // Pairs use only variants with the same syllable count as the first plain variant.
        const int syllables = shapeOf(plain.front()->phones).syllables;
        for (const CmuVariant* v : plain) {
            const StressShape s = shapeOf(v->phones);
            if (s.stressed < 0 || s.syllables != syllables) continue;
            // Earliest stress becomes the noun and latest the verb; ties keep the earlier variant.
            if (!noun || s.stressed < early) noun = v, early = s.stressed;
            if (!verb || s.stressed > late) verb = v, late = s.stressed;
        }
        // A pair needs two distinct stress positions; if every variant stresses the same syllable,
        // one reading is returned.
        if (noun && early < late) return pairResult(noun->phones, verb->phones);
    }
    // The first variant with a main stress: the dictionary lists the weak
    // forms of function words first ("because" B IH0 K AH0 Z), a learner
    // looks for the full one.
    const auto& pool = plain.empty() ? all : plain;
    const CmuVariant* first = pool.front();
    // If no variant has a primary stress, the pool's first variant is used.
    for (const CmuVariant* v : pool) {
        if (shapeOf(v->phones).stressed >= 0) {
            first = v;
            break;
        }
    }
    return finish(convert(first->phones, key));
}

}  // namespace dbbuilder::pron
