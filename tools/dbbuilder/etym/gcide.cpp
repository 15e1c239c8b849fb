// The GCIDE dictionary (dictd format) and its etymology brackets.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "internal.h"

namespace dbbuilder::etym {

namespace {

// Reads a dictd index number: each character is one base-64 digit, most significant first, so "BA"
// gives 1*64+0 = 64. Any character outside the alphabet makes the whole value 0, and an empty
// string also gives 0.
size_t decode64(const std::string& s) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t v = 0;
    for (char c : s) {
        size_t d = alphabet.find(c);
        if (d == std::string::npos) return 0;
        v = v * 64 + d;
    }
    return v;
}

// Appends the whole decompressed file to out through zlib's gzip reader. It returns false if the
// file cannot be opened or a read fails, and true only when reading stopped at end of file.
bool readGzip(const std::string& path, std::string& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    gzclose(f);
    // gzread returns 0 at end of file and a negative value on error, so only a clean end counts as
    // success.
    return n == 0;
}

// The cast to unsigned char keeps std::isalpha defined for bytes above 127, which are negative
// when char is signed.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Builds index_, which maps each lower-cased headword to its (offset, length) slices of the
// decompressed text in data_. If the index file cannot be opened or the .dict.dz cannot be read,
// the constructor returns early and ok_ is not assigned here.
Gcide::Gcide(const std::string& packageDir) {
    const std::string base = packageDir + "/usr/share/dictd/gcide";
    std::ifstream idx(base + ".index");
    if (!idx || !readGzip(base + ".dict.dz", data_)) return;
    std::string line;
    while (std::getline(idx, line)) {
        auto f = splitTabs(line);
        if (f.size() < 3) continue;
        size_t off = decode64(f[1]), len = decode64(f[2]);
        // Slices that would run past the end of data_ are dropped, so the later substr calls in
        // entries() stay in range.
        if (off + len > data_.size()) continue;
        // Keys are lower-cased, so has() and entries() ignore case, and headwords that differ only
        // in case share one list.
        auto& list = index_[lower(f[0])];
        std::pair<size_t, size_t> p{off, len};
        // Skips a slice that is already in the list with the same offset and length, so an index
        // that repeats a line yields each entry once.
        bool seen = false;
        for (const auto& q : list) seen = seen || q == p;
        if (!seen) list.push_back(p);
    }
    // ok_ is true only if at least one index line survived the checks above.
    ok_ = !index_.empty();
}

bool Gcide::has(const std::string& headword) const { return index_.count(lower(headword)) != 0; }

std::vector<std::string> Gcide::entries(const std::string& headword) const {
    std::vector<std::string> out;
    auto it = index_.find(lower(headword));
    if (it == index_.end()) return out;
    // Copies the list and sorts it by offset, so entries come back in the order they appear in the
    // dictionary text. An unknown headword gives an empty vector.
    auto list = it->second;
    std::sort(list.begin(), list.end());
    for (const auto& [off, len] : list) out.push_back(data_.substr(off, len));
    return out;
}

// Returns the bracket text of the first entry, in text order, that entryEtymology accepts, or an
// empty string if none does.
std::string Gcide::etymology(const std::string& headword) const {
    for (const auto& e : entries(headword))
        if (auto t = entryEtymology(e); !t.empty()) return t;
    return {};
}

// A markup token is a short bracket without spaces ("[ae]", "[=o]", "[root]").
static size_t markupLength(const std::string& s, size_t i) {
    // Returns the length of a short token including both brackets, or 0. The body may hold 1 to 10
    // characters with no space, '[' or newline. For example, "[ae]" gives 3+1 = 4, while "[]" and
    // "[1913 Webster]" give 0.
    if (s[i] != '[') return 0;
    for (size_t j = i + 1; j < s.size() && j < i + 12; ++j) {
        if (s[j] == ']') return j > i + 1 ? j - i + 1 : 0;
        if (s[j] == ' ' || s[j] == '[' || s[j] == '\n') return 0;
    }
    return 0;
}

// Scans the text after the second backslash, which ends the "\Head\" part. If there are fewer than
// two backslashes, it starts at 0. It returns the first top-level bracket that holds a space and
// is not a grammar or usage label, with newlines turned into spaces. It returns an empty string if
// the definitions, a source tag, a blank line or the 1500-character limit comes first.
std::string entryEtymology(const std::string& entry) {
    // Skip the headword line's "\Head\" part, then read top-level brackets
    // until the definitions begin.
    size_t i = entry.find('\\');
    if (i != std::string::npos) i = entry.find('\\', i + 1);
    i = (i == std::string::npos) ? 0 : i + 1;
    // Caps the scan at 1500 characters past the headword, so a long entry with no etymology is not
    // read to its end.
    const size_t limit = std::min(entry.size(), i + 1500);
    while (i < limit) {
        if (entry.compare(i, 2, "\n\n") == 0) break;
        if (entry[i] == '\n') {
            size_t j = i + 1;
            while (j < limit && entry[j] == ' ') ++j;
            // Of the line starts tested here, only a digit directly followed by '.' after any
            // leading spaces, as in "\n  1. ", ends the scan.
            if (j < limit && (std::isdigit(static_cast<unsigned char>(entry[j])) || entry[j] == '(')) {
                // a numbered sense or a subject label starts the definitions
                if (std::isdigit(static_cast<unsigned char>(entry[j])) && j + 1 < limit && entry[j + 1] == '.') break;
            }
        }
        // Markup tokens outside a bracket are stepped over whole, so their '[' is never taken as
        // the start of an etymology bracket.
        if (size_t m = markupLength(entry, i)) {
            if (entry.compare(i, m, "[1913 Webster]") == 0) break;
            i += m;
            continue;
        }
        // A long bracket begins here. A source tag marks the end of the headword block, so the
        // scan stops at it.
        if (entry[i] == '[') {
            if (entry.compare(i, 14, "[1913 Webster]") == 0 || entry.compare(i, 9, "[Webster ") == 0 ||
                entry.compare(i, 6, "[PJC]") == 0)
                break;
            // Finds the matching ']' by counting depth. Markup tokens inside are skipped whole, so
            // "[L. C[ae]sar]" closes at its last ']' with depth back at 0.
            int depth = 0;
            size_t j = i;
            for (; j < entry.size(); ++j) {
                if (size_t m = markupLength(entry, j)) {
                    j += m - 1;
                    continue;
                }
                if (entry[j] == '[') ++depth;
                if (entry[j] == ']' && --depth == 0) break;
            }
            // An unclosed bracket ends the scan with no result.
            if (j >= entry.size()) break;
            std::string text = entry.substr(i + 1, j - i - 1);
            std::string t = trim(text);
            // Inflection, usage and spelling labels can contain spaces, so they are rejected by
            // their opening word. For example, "[imp. & p. p. Began]" is passed over.
            bool grammar = startsWith(t, "imp.") || startsWith(t, "p. p.") || startsWith(t, "pl.") ||
                           startsWith(t, "p. pr.") || startsWith(t, "sing.") || startsWith(t, "Obs") ||
                           startsWith(t, "R.") || startsWith(t, "Colloq") || startsWith(t, "Archaic") ||
                           startsWith(t, "Written also") || startsWith(t, "Also") || startsWith(t, "Eng.") ||
                           startsWith(t, "U. S.") || startsWith(t, "Prov. Eng") || startsWith(t, "Poetic") ||
                           startsWith(t, "Slang") || startsWith(t, "Law") || startsWith(t, "Scot.") ||
                           startsWith(t, "Rare") || startsWith(t, "Vulgar") || startsWith(t, "Local") ||
                           startsWith(t, "Compar.") || startsWith(t, "superl.") || startsWith(t, "Superl.") ||
                           startsWith(t, "Sing.") || startsWith(t, "pres.") || startsWith(t, "inf.");
            // A bracket without a space, a single word, is never taken as an etymology.
            if (!grammar && t.find(' ') != std::string::npos) {
                std::string flat;
                for (char c : text) flat += (c == '\n') ? ' ' : c;
                return flat;
            }
            // Resumes after the closing bracket, so brackets nested inside a skipped label are not
            // examined again.
            i = j + 1;
            continue;
        }
        ++i;
    }
    return {};
}

// Maps a dictionary language abbreviation, matched exactly with its period and case, to a short
// code. Older and later stages share a code: "OHG.", "MHG." and "G." all give "G", and "AS." and
// "OE." give "E". An unknown abbreviation gives an empty string.
std::string languageCode(const std::string& abbrev) {
    static const std::map<std::string, std::string> codes = {
        {"AS.", "E"},   {"As.", "E"},    {"OE.", "E"},    {"L.", "L"},     {"LL.", "L"},     {"ML.", "L"},    {"NL.", "L"},
        {"OL.", "L"},   {"Lat.", "L"},   {"Gr.", "Gk"},   {"F.", "F"},      {"OF.", "F"},    {"Fr.", "F"},
        {"NF.", "F"},   {"LF.", "F"},    {"OFr.", "F"},   {"Norm.", "F"},   {"Icel.", "ON"}, {"ON.", "ON"},
        {"OIcel.", "ON"}, {"D.", "Du"},  {"OD.", "Du"},   {"LG.", "Du"},    {"It.", "It"},   {"Sp.", "Sp"},
        {"Ar.", "Arab"}, {"Arab.", "Arab"}, {"Heb.", "Heb"}, {"G.", "G"},    {"OHG.", "G"},   {"MHG.", "G"},
        {"Ger.", "G"},  {"Dan.", "Sw"},  {"Sw.", "Sw"},   {"W.", "W"},      {"Ir.", "Ir"},   {"Gael.", "Ir"},
        {"Per.", "P"},  {"Pers.", "P"},  {"Jap.", "J"},   {"Malay.", "M"},  {"Armor.", "C"}, {"Corn.", "C"},
        {"Celt.", "Celt"}, {"Scot.", "Sc"}, {"Fries.", "Fris"}, {"OFries.", "Fris"},
    };
    auto it = codes.find(abbrev);
    return it == codes.end() ? std::string() : it->second;
}

// Rewrites each markup token. A token in the table uses its fixed replacement, and any other keeps
// the first letter of its body. So "[=a]" becomes "a", "['e]" becomes "e", and "[root]" vanishes.
// Brackets that markupLength rejects, such as ones with spaces, are copied as they stand.
std::string normaliseMarkup(const std::string& s) {
    static const std::map<std::string, std::string> special = {
        {"ae", "[ae]"}, {"=ae", "[ae]"}, {"aelig", "[ae]"}, {"eth", "[th]"}, {"thorn", "[th]"}, {"th", "[th]"},
        {"oe", "oe"},   {"=oe", "oe"},   {"=oo", "oo"},     {"oo^", "oo"},   {"ng", "ng"},      {"yogh", "g"},
        {"imac", "i"},  {"root", ""},    {"deg", ""},       {"sect", ""},
    };
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (size_t m = markupLength(s, i)) {
            std::string body = s.substr(i + 1, m - 2);
            auto it = special.find(body);
            if (it != special.end()) {
                out += it->second;
            } else {
                std::string letters;
                for (char c : body)
                    if (isLetter(c)) letters += c;
                // accented letters: the first letter is the base letter ("=a", "'e", "imac")
                out += letters.empty() ? std::string() : letters.substr(0, 1);
            }
            i += m;
            continue;
        }
        out += s[i++];
    }
    return out;
}

namespace {

// Splits on any run of whitespace, so newlines and repeated spaces never produce empty words.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A word counts as an abbreviation when it has at least 2 characters, ends in '.', and, after one
// leading '(' is dropped, is either in languageCode's table or in the extra list. So "(L."
// qualifies. Words from the extra list, such as "Goth.", qualify but get an empty lang.
bool isAbbrev(const std::string& w) {
    if (w.size() < 2 || w.back() != '.') return false;
    std::string b = w;
    if (b.front() == '(') b.erase(0, 1);
    return !languageCode(b).empty() || b == "Goth." || b == "OS." || b == "Skr." || b == "Russ." || b == "Pg." ||
           b == "Prov." || b == "Turk." || b == "Hind." || b == "Chin." || b == "Pol." || b == "Bohem." || b == "Arm.";
}

// Removes at most one leading '(', matching how isAbbrev tested the word.
std::string cleanAbbrev(std::string w) {
    if (!w.empty() && w.front() == '(') w.erase(0, 1);
    return w;
}

// A usable form: letters (with our bracket letters), optionally a trailing hyphen.
std::string cleanForm(std::string w) {
    while (!w.empty() && (w.back() == ',' || w.back() == ';' || w.back() == ':' || w.back() == '.' || w.back() == ')'))
        w.pop_back();
    while (!w.empty() && (w.front() == '(' || w.front() == '"')) w.erase(0, 1);
    if (w.empty()) return {};
    std::string plain;
    for (size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        if (c == '[') {
            size_t close = w.find(']', i);
            if (close == std::string::npos) return {};
            plain += w.substr(i, close - i + 1);
            i = close;
        } else if (isLetter(c) || c == '-') {
            plain += c;
        } else {
            return {};  // '?', digits, quotes: unusable
        }
    }
    if (plain.empty() || plain == "-") return {};
    return plain;
}

// The dictionary's Greek letters: "mh`thr" -> "meter", "'a`nqrwpos" -> "anthropos"; empty when unusable.
std::string greekForm(const std::string& w) {
    std::string out;
    for (char c : w) {
        if (c == '`' || c == '\'' || c == '^' || c == '~' || c == '"') continue;
        if (c == ',' || c == ';' || c == ':' || c == '.' || c == ')') break;
        if (!(c >= 'a' && c <= 'z')) return {};
        switch (c) {
            case 'h': out += 'e'; break;
            case 'w': out += 'o'; break;
            case 'q': out += "th"; break;
            case 'f': out += "ph"; break;
            case 'c': out += "ch"; break;
            case 'j': out += "ps"; break;
            case 'y': out += (!out.empty() && std::string("aeo").find(out.back()) != std::string::npos) ? "u" : "y"; break;
            default: out += c;
        }
    }
    if (!out.empty() && out[0] == 'y') out = "h" + out;
    return out.size() >= 2 ? out : std::string();
}

bool formLike(const std::string& w) {
    // A form is lower case (dictionary forms of nouns and verbs are), not a link word.
    static const std::set<std::string> glue = {"and", "or", "the", "a", "an", "of", "to", "fr.", "from", "in", "with",
                                               "as", "for", "orig.", "prob.", "perh.", "p.", "pr.", "which", "is",
                                               "also", "same", "see", "dim.", "fem.", "pl.", "aug.", "n.", "v.", "a.",
                                               "adj.", "adv.", "prep.", "pref.", "akin", "cf.", "not", "by", "on",
                                               "root", "stem", "base", "an", "assumed", "old", "word", "uncertain",
                                               "unknown", "doubtful", "obscure", "origin", "unexplained"};
    // The glue list is checked against both the raw and the cleaned word, so "Fr." and "fr" are
    // both refused. A word passes only if its cleaned form starts with a lower-case letter or a
    // bracket letter such as "[ae]", so "natio," passes and "Natio" does not.
    std::string c = cleanForm(w);
    if (c.empty() || glue.count(lower(w)) || glue.count(lower(c))) return false;
    return std::islower(static_cast<unsigned char>(c[0])) || c[0] == '[';
}

}  // namespace

ParsedEtymology parseEtymology(const std::string& bracketText) {
    ParsedEtymology p;
    // The padding spaces let cut markers that begin with a space match at the very start, and the
    // trailing one lets " origin unknown" match at the very end.
    std::string t = " " + normaliseMarkup(bracketText) + " ";
    // References to other entries before anything is cut: "See {Tribute}".
    for (size_t i = t.find('{'); i != std::string::npos; i = t.find('{', i + 1)) {
        size_t j = t.find('}', i);
        if (j == std::string::npos) break;
        std::string ref = lower(trim(t.substr(i + 1, j - i - 1)));
        if (!ref.empty() && ref.find(' ') == std::string::npos) p.references.push_back(ref);
    }
    {
        std::string head = trim(t);
        // Decided on the full text, before cognates and tails are removed.
        p.fromEnglish = startsWith(head, "From {") || startsWith(head, "From ") || startsWith(head, "Pref. ") ||
                        (head.find('{') != std::string::npos && head.find('{') < 3);
    }
    // Parenthesised cognate lists go first: "beginnan (akin to OS. biginnan, …); pref. be- + …"
    for (size_t at = t.find("(akin"); at != std::string::npos; at = t.find("(akin")) {
        size_t close = t.find(')', at);
        t.erase(at, close == std::string::npos ? std::string::npos : close - at + 1);
    }
    // Cut cognates and doubtful or cross-reference tails.
    static const char* cuts[] = {" akin to ", " Akin to ", "; cf. ", " cf. ", " Cf. ", " See ", " see {",
                                 " Compare ", " perh. ", " Perh. ", " prob. ", " Prob. ", " probably ", " perhaps ",
                                 " of uncertain ", " Of uncertain ", " origin unknown", " Origin unknown",
                                 " of unknown ", " Of unknown ", " Etym:", " -- "};
    // Cuts at the earliest of all the markers, whichever comes first in the text.
    size_t cut = t.size();
    for (const char* c : cuts)
        if (size_t at = t.find(c); at != std::string::npos) cut = std::min(cut, at);
    t = t.substr(0, cut);
    // Braces name English words, not source forms.
    std::string flat;
    for (char c : t)
        if (c != '{' && c != '}') flat += c;
    p.text = trim(flat);

    // Clauses: ';' and ':' separate them.
    for (const auto& clause : splitList(p.text, ";:")) {
        auto w = words(clause);
        // A clause with a " + " is read as a composition instead of a chain. "ad + tribuere to
        // bestow" splits into "ad" and "tribuere to bestow".
        if (clause.find(" + ") != std::string::npos || startsWith(clause, "+ ")) {
            // composition: "ad + tribuere to bestow", "pref. re- re- + memorare"
            std::vector<std::string> parts;
            std::string cur;
            for (const auto& x : w) {
                if (x == "+") {
                    parts.push_back(cur);
                    cur.clear();
                } else {
                    cur += (cur.empty() ? "" : " ") + x;
                }
            }
            parts.push_back(cur);
            for (size_t k = 0; k < parts.size(); ++k) {
                auto pw = words(parts[k]);
                Etymon e;
                size_t q = 0;
                // Leading filler words are skipped, so "pref. re- + memorare" takes "re-" as the
                // form.
                while (q < pw.size() && (pw[q] == "pref." || pw[q] == "Pref." || pw[q] == "the" || pw[q] == "E." ||
                                          pw[q] == "an" || pw[q] == "a" || pw[q] == "assumed" || pw[q] == "root"))
                    ++q;
                if (q < pw.size() && isAbbrev(pw[q])) {
                    e.source = cleanAbbrev(pw[q]);
                    e.lang = languageCode(e.source);
                    ++q;
                }
                if (q < pw.size()) e.form = cleanForm(pw[q]);
                std::string gloss;
                // The gloss is the rest of the part up to a parenthesis, so "to bestow" becomes
                // tribuere's gloss.
                for (size_t r = q + 1; r < pw.size(); ++r) {
                    if (startsWith(pw[r], "(")) break;
                    gloss += (gloss.empty() ? "" : " ") + pw[r];
                }
                while (!gloss.empty() && (gloss.back() == ',' || gloss.back() == '.')) gloss.pop_back();
                e.gloss = gloss;
                // Every part except the last, and any part whose form ends in '-', gives a prefix
                // token, lower-cased with its hyphens removed. So "ad" is recorded. The other
                // cleaned words of up to 5 letters in the part are recorded too.
                if (k + 1 < parts.size() || endsWith(e.form, "-")) {
                    std::string tok = lower(e.form);
                    while (!tok.empty() && tok.back() == '-') tok.pop_back();
                    if (!tok.empty()) p.prefixTokens.push_back(tok);
                    // "des- (L. dis-)" names the prefix twice
                    for (size_t r = q + 1; r < pw.size(); ++r) {
                        std::string x = lower(cleanForm(pw[r]));
                        while (!x.empty() && x.back() == '-') x.pop_back();
                        if (!x.empty() && x.size() <= 5) p.prefixTokens.push_back(x);
                    }
                }
                // A part with no usable form adds no etymon, though its prefix tokens are already
                // recorded.
                if (!e.form.empty()) p.composition.push_back(e);
            }
            continue;
        }
        // chain: "OE. cumen, comen, AS. cuman", "L. natio nation, race, orig., a being born, fr. natus, p. p. of nasci"
        std::string lang, source;
        // lang and source carry over between words within a clause and start empty in each new
        // clause. A link opens at a language abbreviation, or at "fr.", "from" or "of" followed by
        // a form once a source is known. "pref." only records a prefix token.
        for (size_t k = 0; k < w.size(); ++k) {
            bool link = false;
            if (isAbbrev(w[k]) && k + 1 < w.size()) {
                source = cleanAbbrev(w[k]);
                lang = languageCode(source);
                ++k;
                link = true;
            } else if ((w[k] == "fr." || w[k] == "from" || w[k] == "of") && k + 1 < w.size() && !source.empty() &&
                       formLike(w[k + 1]) && !isAbbrev(w[k + 1])) {
                // "fr. natus", "p. p. of nasci": a further form of the same language
                ++k;
                link = true;
                if (w[k] == "the" || w[k] == "a") continue;
            } else if (w[k] == "pref." && k + 1 < w.size()) {
                std::string tok = lower(cleanForm(w[k + 1]));
                while (!tok.empty() && tok.back() == '-') tok.pop_back();
                if (!tok.empty()) p.prefixTokens.push_back(tok);
                continue;
            }
            if (!link) continue;
            Etymon e;
            e.source = source;
            e.lang = lang;
            // A word starting with '-' is kept as a suffix form. A source of exactly "Gr."
            // replaces the form with its transliteration, and that result may be empty.
            e.form = formLike(w[k]) || w[k][0] == '-' ? cleanForm(w[k]) : std::string();
            if (e.source == "Gr.") e.form = greekForm(w[k]);
            // Falls back to a capitalised word, such as a proper name, when no lower-case form was
            // found.
            if (e.form.empty() && k < w.size() && !w[k].empty() && std::isupper(static_cast<unsigned char>(w[k][0])) &&
                cleanForm(w[k]).size() > 1 && !isAbbrev(w[k]))
                e.form = cleanForm(w[k]);  // proper names keep their capital
            if (endsWith(e.form, "-")) {
                std::string tok = lower(e.form);
                while (!tok.empty() && tok.back() == '-') tok.pop_back();
                if (!tok.empty()) p.prefixTokens.push_back(tok);
            }
            // gloss: the words after the form and its alternative forms, up to a comma clause of links
            bool comma = !w[k].empty() && w[k].back() == ',';
            size_t r = k + 1;
            if (comma) {
                // alternative forms of the same language: "cumen, comen,"
                while (r < w.size() && formLike(w[r]) && !isAbbrev(w[r]) && w[r].back() == ',' &&
                       (r + 1 >= w.size() || isAbbrev(w[r + 1]) || w[r + 1] == "fr." || formLike(w[r + 1])))
                    ++r;
            } else {
                // The gloss stops before the next link word or parenthesis, or after the first
                // word ending in ',' or '.'. So "L. natio nation, race" gives "nation".
                std::string gloss;
                for (; r < w.size(); ++r) {
                    if (isAbbrev(w[r]) || w[r] == "fr." || w[r] == "from" || w[r] == "orig." || w[r] == "p." ||
                        startsWith(w[r], "("))
                        break;
                    gloss += (gloss.empty() ? "" : " ") + w[r];
                    if (w[r].back() == ',' || w[r].back() == '.') break;
                }
                while (!gloss.empty() && (gloss.back() == ',' || gloss.back() == '.')) gloss.pop_back();
                // Gloss runs longer than six words are dropped, since they run on past a single
                // meaning.
                if (words(gloss).size() <= 6) e.gloss = gloss;
            }
            // k resumes just before r, so the loop's own ++k lands on the first unread word.
            k = r - 1;
            if (!e.form.empty()) p.chain.push_back(e);
        }
    }
    return p;
}

}  // namespace dbbuilder::etym
