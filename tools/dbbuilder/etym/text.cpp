/*
 * Provides string helpers for reading tab-separated data files and for classifying Japanese
 * meaning text in etymology records. readTsv opens a file and turns each non-blank line that does
 * not start with '#' into a row of fields with splitTabs. The other helpers work on single strings
 * and share no state: they trim and split text, find the final character of a meaning to pick a
 * class letter or spot a negation, convert between word keys and hyphenated affix keys, and join a
 * WordEtymology into one tab-separated line.
 */
#include <fstream>
#include <stdexcept>

#include "internal.h"

namespace dbbuilder::etym {

// Always returns at least one field, and tabs are never merged: "a\t\tb" gives {"a", "", "b"}, and
// a trailing tab adds an empty last field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

// A string of only spaces, tabs, CR and LF trims to empty instead of going through substr.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Every character of seps is a separator on its own. Pieces are trimmed, and empty ones are
// dropped, so "a, ,b" with seps "," gives {"a", "b"}.
std::vector<std::string> splitList(const std::string& s, const std::string& seps) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (seps.find(c) != std::string::npos) {
            if (auto t = trim(cur); !t.empty()) out.push_back(t);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (auto t = trim(cur); !t.empty()) out.push_back(t);
    return out;
}

// Only ASCII A-Z are changed, so bytes of multi-byte UTF-8 characters pass through untouched.
std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool startsWith(const std::string& s, const std::string& p) { return s.size() >= p.size() && s.compare(0, p.size(), p) == 0; }
bool endsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Removes one trailing digit from 1 to 9: "bank2" gives "bank". A trailing '0', or a second digit
// before the last, is kept.
std::string stripDigit(const std::string& headword) {
    if (!headword.empty() && headword.back() >= '1' && headword.back() <= '9') return headword.substr(0, headword.size() - 1);
    return headword;
}

// Throws when the file cannot be opened. A CR is dropped before the checks so CRLF files split the
// same way. A line counts as a comment only when '#' is its very first byte.
std::vector<std::vector<std::string>> readTsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trim(line).empty() || line[0] == '#') continue;
        rows.push_back(splitTabs(line));
    }
    return rows;
}

namespace {

// The last UTF-8 character of s (after dropping a trailing parenthetical remark).
std::string lastCharacter(std::string s) {
    // Full-width brackets are checked before ASCII ones. The at > 0 test keeps a string that is
    // only a parenthetical, so "走る（古）" becomes "走る" but "（古）" stays as it is.
    s = trim(s);
    for (const char* close : {"）", ")"}) {
        if (endsWith(s, close)) {
            const char* open = std::string(close) == ")" ? "(" : "（";
            size_t at = s.rfind(open);
            if (at != std::string::npos && at > 0) s = trim(s.substr(0, at));
        }
    }
    if (s.empty()) return {};
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(i);
}

bool oneOf(const std::string& c, std::initializer_list<const char*> set) {
    for (const char* x : set)
        if (c == x) return true;
    return false;
}

}  // namespace

// Checks the final character in a fixed order, so く is settled before the verb endings: "速く" with
// English "quickly" gives 'r', while "書く" with "write" gives 'v'. An empty meaning, or any
// character not listed, gives 'n'.
char japaneseClass(const std::string& meaning, const std::string& english) {
    std::string c = lastCharacter(meaning);
    if (c.empty()) return 'n';
    if (oneOf(c, {"人", "者", "家", "手", "員", "官", "師", "士", "屋", "器", "機", "係", "主", "長", "女", "夫", "客", "家", "匠", "王", "将"})) return 'p';
    if (oneOf(c, {"な", "い", "の", "的"})) return 'a';
    if (oneOf(c, {"に", "て", "で", "と", "ら"})) return 'r';
    if (c == "く") return endsWith(english, "ly") ? 'r' : 'v';
    if (oneOf(c, {"る", "す", "む", "ぶ", "つ", "う", "ぬ", "ぐ"})) return 'v';
    return 'n';
}

// A leading 不, 非, 無, 未 or 反 counts as a negation. So does an ending ない, or ない followed by 、
// anywhere in the text, as in "できない、…".
bool japaneseNegation(const std::string& meaning) {
    std::string m = trim(meaning);
    for (const char* p : {"不", "非", "無", "未", "反"})
        if (startsWith(m, p)) return true;
    for (const char* p : {"ない", "できない", "でない"})
        if (endsWith(m, p) || m.find(std::string(p) + "、") != std::string::npos) return true;
    return false;
}

std::string removeBrackets(const std::string& key) {
    std::string out;
    for (char c : key)
        if (c != '[' && c != ']') out += c;
    return out;
}

// Adds a hyphen after the key and moves a trailing homograph digit behind it: "un" gives "un-" and
// "re2" gives "re-2". An empty key stays empty.
std::string prefixAffixKey(const std::string& wordKey) {
    if (wordKey.empty()) return {};
    char last = wordKey.back();
    if (last >= '1' && last <= '9') return wordKey.substr(0, wordKey.size() - 1) + "-" + last;
    return wordKey + "-";
}

std::string suffixAffixKey(const std::string& wordKey) { return wordKey.empty() ? std::string() : "-" + wordKey; }

// Removes brackets and every hyphen, turning affix keys back into word keys: "re-2" gives "re2"
// and "-ness" gives "ness".
std::string wordKeyOf(const std::string& affixKey) {
    std::string k = removeBrackets(affixKey);
    std::string out;
    for (char c : k)
        if (c != '-') out += c;
    return out;
}

// Writes exactly fifteen fields in this fixed order, with fields copied byte for byte and an empty
// field still adding its tab, so the column count never changes.
std::string formatLine(const WordEtymology& e) {
    const std::string* f[] = {&e.prefix,     &e.prefixMeaning, &e.prefixGloss, &e.rootLang,     &e.rootForm,
                              &e.rootCore,   &e.rootSense,     &e.root2Lang,   &e.root2Form,    &e.root2Sense,
                              &e.suffix,     &e.suffixMeaning, &e.meaningChain, &e.note,        &e.treeFlag};
    std::string out;
    for (size_t i = 0; i < std::size(f); ++i) {
        if (i) out += '\t';
        out += *f[i];
    }
    return out;
}

}  // namespace dbbuilder::etym
