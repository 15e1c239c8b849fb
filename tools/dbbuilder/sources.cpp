/*
 * Loads the builder's raw sources into in-memory tables: a SUBTLEX frequency array, a FreeDict
 * dictd dictionary, EDICT, the WordNet database files and a plain word list. Each loader reads a
 * whole file, splits it into lines and hands each record to a parser here. WordNet keeps one
 * index, synset map and exception map per part of speech, stored at the position given by the Pos
 * value, plus sense counts from cntlist.rev; its query methods only read those tables, so they
 * give results only after loadWordNet has filled them. Some malformed records throw
 * std::runtime_error naming the record, others are skipped.
 */
#include "sources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <stdexcept>

#include "util.h"

namespace dbbuilder {

// ---- SUBTLEX -------------------------------------------------------------------

std::vector<FormCount> parseSubtlex(const std::string& json) {
    // The file is a flat array of objects with a string "word" and a number
    // "count"; a tiny scanner is enough and keeps the builder free of a JSON library.
    std::vector<FormCount> out;
    // p moves past each count's value, so each "word" key is paired with the first "count" key
    // after its value.
    size_t p = 0;
    for (;;) {
        size_t w = json.find("\"word\"", p);
        if (w == std::string::npos) break;
        size_t q1 = json.find('"', json.find(':', w) + 1);
        std::string word;
        size_t i = q1 + 1;
        for (; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] == '\\' && i + 1 < json.size()) ++i;
            word += json[i];
        }
        size_t c = json.find("\"count\"", i);
        if (c == std::string::npos) throw std::runtime_error("word list: \"count\" missing after " + word);
        size_t d = json.find(':', c) + 1;
        while (d < json.size() && std::isspace(static_cast<unsigned char>(json[d]))) ++d;
        // strtoll reads the leading digits after the colon and any spaces; "count": 42 gives 42,
        // and a value that is not a number gives 0.
        out.push_back({word, std::strtoll(json.c_str() + d, nullptr, 10)});
        p = d;
    }
    return out;
}

// ---- FreeDict ------------------------------------------------------------------

namespace {

// Tells a translation line from an English gloss line: one hiragana, katakana or kanji code point
// is enough.
bool hasJapanese(std::string_view s) {
    for (char32_t c : codePoints(s))
        if (isHiragana(c) || isKatakana(c) || isKanji(c)) return true;
    return false;
}

// "12. rest" -> 12 and rest; 0 when the line does not start with a number and a dot.
int senseNumber(std::string_view line, std::string_view& rest) {
    // Traces: "12. rest" returns 12 with rest "rest"; "3." returns 3 with an empty rest; "1.5" and
    // "12" return 0. A line "0. x" also returns 0 and so reads as unnumbered.
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0 || i >= line.size() || line[i] != '.') return 0;
    if (i + 1 < line.size() && line[i + 1] != ' ') return 0;
    rest = trim(line.substr(i + 1));
    return std::atoi(std::string(line.substr(0, i)).c_str());
}

std::vector<std::string> splitTranslations(std::string_view s) {
    // A trailing " 2." is the marker of a sub-sense that follows.
    std::string t(trim(s));
    // Strips any number of trailing markers: "港, 港町 2." becomes "港, 港町". A tail without a space
    // before it is the whole string, which then becomes empty.
    for (;;) {
        size_t sp = t.rfind(' ');
        std::string_view tail = sp == std::string::npos ? std::string_view(t) : std::string_view(t).substr(sp + 1);
        std::string_view dummy;
        if (!tail.empty() && senseNumber(tail, dummy) > 0 && tail.back() == '.') {
            t = sp == std::string::npos ? std::string() : std::string(trim(std::string_view(t).substr(0, sp)));
            continue;
        }
        break;
    }
    std::vector<std::string> out;
    // Only the ASCII comma separates translations, and empty pieces are dropped: "港,, 港町" gives 港
    // and 港町.
    for (auto& part : split(t, ',')) {
        std::string v(trim(part));
        if (!v.empty()) out.push_back(v);
    }
    return out;
}

}  // namespace

FdEntry parseFreeDictArticle(const std::string& article) {
    FdEntry e;
    auto lines = splitLines(article);
    if (lines.empty()) return e;
    const std::string& head = lines[0];
    size_t lt = head.rfind('<'), gt = head.rfind('>');
    if (lt != std::string::npos && gt != std::string::npos && gt > lt) e.pos = head.substr(lt + 1, gt - lt - 1);
    FdSense* cur = nullptr;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (trim(line).empty()) continue;
        std::string_view rest;
        // A numbered line at column 0 opens a new sense, and its rest is that sense's translation
        // list.
        if (line[0] != ' ' && senseNumber(line, rest) > 0) {
            e.senses.emplace_back();
            cur = &e.senses.back();
            cur->ja = splitTranslations(rest);
            continue;
        }
        std::string_view t = trim(line);
        std::string_view r2;
        // An indented bare number such as " 3." is only a marker and adds nothing.
        if (senseNumber(t, r2) > 0 && r2.empty()) continue;  // " 3." sub-sense marker
        // An article without numbered senses gets one implicit sense from its first content line,
        // which becomes the translations when it holds Japanese.
        if (!cur) {
            e.senses.emplace_back();
            cur = &e.senses.back();
            if (hasJapanese(t)) {
                cur->ja = splitTranslations(t);
                continue;
            }
        }
        // Only the first Japanese line of a sense becomes its translations. Later Japanese lines
        // and all other lines are kept as glosses.
        if (cur->ja.empty() && hasJapanese(t)) {
            cur->ja = splitTranslations(t);
            continue;
        }
        cur->glosses.emplace_back(t);
    }
    return e;
}

// The whole decompressed data file is held in memory, and each index line gives headword, offset
// and length through dictdNumber. Articles are keyed by the lower-cased headword, so "Port" and
// "port" collect under one key.
FreeDict loadFreeDict(const std::string& indexPath, const std::string& dictDzPath) {
    std::string dict = readGzipFile(dictDzPath);
    std::string index = readFile(indexPath);
    FreeDict fd;
    for (const auto& line : splitLines(index)) {
        auto f = split(line, '\t');
        if (f.size() < 3 || startsWith(f[0], "00database")) continue;
        uint64_t off = dictdNumber(f[1]), len = dictdNumber(f[2]);
        // An offset and length beyond the data throw, naming the headword.
        if (off + len > dict.size()) throw std::runtime_error("dictionary index points past the data: " + f[0]);
        FdEntry e = parseFreeDictArticle(dict.substr(off, len));
        fd[toLower(f[0])].push_back(std::move(e));
    }
    return fd;
}

// ---- EDICT -----------------------------------------------------------------------

std::string normaliseGloss(std::string_view gloss) {
    // Trace: "(vt) To  Run (fast)" loses both parenthesised parts (nesting is counted and a stray
    // ')' is dropped), then trims and lower-cases to "to  run". Runs of spaces collapse to "to
    // run", and the leading "to " goes, leaving "run".
    std::string out;
    int depth = 0;
    for (char c : gloss) {
        if (c == '(') ++depth;
        else if (c == ')') { if (depth > 0) --depth; }
        else if (depth == 0) out += c;
    }
    std::string t = toLower(trim(out));
    std::string collapsed;
    for (char c : t) {
        if (c == ' ' && (!collapsed.empty() && collapsed.back() == ' ')) continue;
        collapsed += c;
    }
    if (startsWith(collapsed, "to ")) collapsed = collapsed.substr(3);
    return std::string(trim(collapsed));
}

// Expects "HEAD [READING] /field/field/". A line without " /" gives an entry with an empty head,
// which loadEdict skips.
EdictEntry parseEdictLine(const std::string& line) {
    EdictEntry e;
    size_t slash = line.find(" /");
    if (slash == std::string::npos) return e;
    std::string head(trim(std::string_view(line).substr(0, slash)));
    size_t br = head.find(" [");
    if (br != std::string::npos) {
        // The reading is the text between " [" and the next ']'.
        e.reading = head.substr(br + 2, head.find(']', br) - br - 2);
        head = head.substr(0, br);
    }
    e.head = head;
    auto fields = split(std::string_view(line).substr(slash + 2), '/');
    for (auto& f : fields) {
        std::string_view s = trim(f);
        if (s.empty()) continue;
        // "(P)" marks the whole entry common and adds no gloss.
        if (s == "(P)") { e.common = true; continue; }
        std::vector<std::string> tags;
        // A field opens a new sense when it is the first field or carries a numeric group such as
        // "(2)". In "/(n) (1) harbour/(2) port/" the first field gives one sense tagged n with
        // "harbour", and the second opens a sense with "port". A field without a number adds its
        // gloss to the current sense.
        bool newSense = e.senses.empty();
        while (!s.empty() && s.front() == '(') {
            size_t close = s.find(')');
            // An unclosed '(' ends tag reading, and the rest of the field stays as the gloss.
            if (close == std::string_view::npos) break;
            std::string_view inner = s.substr(1, close - 1);
            bool numeric = !inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            if (numeric) newSense = true;
            else for (auto& t : split(inner, ',')) tags.emplace_back(trim(t));
            s = trim(s.substr(close + 1));
        }
        if (newSense || e.senses.empty()) e.senses.emplace_back();
        auto& sense = e.senses.back();
        for (auto& t : tags) sense.tags.push_back(t);
        if (!s.empty()) sense.glosses.emplace_back(s);
    }
    return e;
}

Edict loadEdict(const std::string& path) {
    std::string text = eucJpToUtf8(readFile(path));
    Edict ed;
    auto lines = splitLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {  // line 0 is the file's own header
        EdictEntry e = parseEdictLine(lines[i]);
        if (e.head.empty() || e.senses.empty()) continue;
        // The id is the position the entry gets when it is pushed at the end of the loop. It is
        // listed under both the head and the reading, so a kana lookup finds kanji entries.
        uint32_t id = static_cast<uint32_t>(ed.entries.size());
        ed.byHead[e.head].push_back(id);
        if (!e.reading.empty()) ed.byHead[e.reading].push_back(id);
        // When two glosses of one entry normalise to the same key, seen keeps the entry from being
        // listed twice under that key.
        std::set<std::string> seen;
        for (const auto& s : e.senses)
            for (const auto& g : s.glosses) {
                std::string key = normaliseGloss(g);
                if (!key.empty() && seen.insert(key).second) ed.byGloss[key].push_back(id);
            }
        ed.entries.push_back(std::move(e));
    }
    return ed;
}

// ---- WordNet ------------------------------------------------------------------------

const char* posName(Pos p) {
    switch (p) {
        case Pos::Noun: return "n";
        case Pos::Verb: return "v";
        case Pos::Adj: return "adj";
        case Pos::Adv: return "adv";
    }
    return "?";
}

namespace {

// Position p names the files whose tables are stored at position p, which the query methods reach
// via static_cast<int>(Pos).
const char* kPosFile[kPosCount] = {"noun", "verb", "adj", "adv"};

Pos posFromChar(char c) {
    switch (c) {
        case 'n': return Pos::Noun;
        case 'v': return Pos::Verb;
        // Satellite adjectives ('s') count as adjectives.
        case 'a': case 's': return Pos::Adj;
        case 'r': return Pos::Adv;
    }
    throw std::runtime_error(std::string("unknown WordNet part of speech ") + c);
}

}  // namespace

bool WordNet::hasLemma(const std::string& lemma) const {
    for (int p = 0; p < kPosCount; ++p)
        if (index[p].count(lemma)) return true;
    return false;
}

// Adds the tagged uses of every sense of the lemma in this part of speech. A lemma missing from
// cntlist.rev gives 0.
int WordNet::posCount(const std::string& lemma, Pos p) const {
    auto it = senseCounts.find(lemma);
    if (it == senseCounts.end()) return 0;
    int sum = 0;
    for (int c : it->second[static_cast<int>(p)]) sum += c;
    return sum;
}

int WordNet::totalCount(const std::string& lemma) const {
    int sum = 0;
    for (int p = 0; p < kPosCount; ++p) sum += posCount(lemma, static_cast<Pos>(p));
    return sum;
}

int WordNet::senseCount(const std::string& lemma, Pos p, int sense) const {
    auto it = senseCounts.find(lemma);
    if (it == senseCounts.end()) return 0;
    const auto& v = it->second[static_cast<int>(p)];
    // The vector is indexed by the sense number as read from cntlist.rev, and a number outside it
    // gives 0.
    return sense >= 0 && static_cast<size_t>(sense) < v.size() ? v[static_cast<size_t>(sense)] : 0;
}

const Synset* WordNet::synset(Pos p, uint32_t offset) const {
    const auto& m = synsets[static_cast<int>(p)];
    auto it = m.find(offset);
    return it == m.end() ? nullptr : &it->second;
}

// Breadth-first climb from the lemma's first maxSenses noun senses through hypernym (@) and
// instance-hypernym (@i) pointers. seen stops shared ancestors from being walked twice, and the
// search returns true at the first anchor offset it meets.
bool WordNet::nounReaches(const std::string& lemma, const std::set<uint32_t>& anchors, int maxSenses) const {
    auto it = index[0].find(lemma);
    if (it == index[0].end()) return false;
    std::deque<uint32_t> todo;
    std::unordered_set<uint32_t> seen;
    for (size_t i = 0; i < it->second.size() && static_cast<int>(i) < maxSenses; ++i) todo.push_back(it->second[i]);
    while (!todo.empty()) {
        uint32_t o = todo.front();
        todo.pop_front();
        if (!seen.insert(o).second) continue;
        if (anchors.count(o)) return true;
        const Synset* s = synset(Pos::Noun, o);
        if (!s) continue;
        for (const auto& ptr : s->pointers)
            if ((ptr.symbol == "@" || ptr.symbol == "@i") && ptr.pos == Pos::Noun) todo.push_back(ptr.target);
    }
    return false;
}

WordNet loadWordNet(const std::string& dir) {
    WordNet wn;
    for (int p = 0; p < kPosCount; ++p) {
        for (const auto& line : splitLines(readFile(dir + "/index." + kPosFile[p]))) {
            if (line.empty() || line[0] == ' ') continue;
            auto f = split(line, ' ');
            if (f.size() < 6) continue;
            int synsetCount = std::atoi(f[2].c_str());
            int ptrCount = std::atoi(f[3].c_str());
            // An index line holds lemma, pos, synset_cnt, p_cnt, then p_cnt pointer symbols,
            // sense_cnt and tagsense_cnt, and then the offsets. With p_cnt 3 the first offset is
            // field 9.
            size_t first = 4 + static_cast<size_t>(ptrCount) + 2;
            std::vector<uint32_t> offs;
            // The loop stops at the end of the line even when synset_cnt promises more offsets.
            for (int i = 0; i < synsetCount && first + static_cast<size_t>(i) < f.size(); ++i)
                offs.push_back(static_cast<uint32_t>(std::strtoul(f[first + static_cast<size_t>(i)].c_str(), nullptr, 10)));
            wn.index[p][f[0]] = std::move(offs);
        }
        for (const auto& line : splitLines(readFile(dir + "/data." + kPosFile[p]))) {
            if (line.empty() || line[0] == ' ') continue;
            size_t bar = line.find(" | ");
            auto f = split(std::string_view(line).substr(0, bar), ' ');
            Synset s;
            s.offset = static_cast<uint32_t>(std::strtoul(f[0].c_str(), nullptr, 10));
            s.lexFile = std::atoi(f[1].c_str());
            s.pos = posFromChar(f[2][0]);
            // w_cnt is hexadecimal, and each word is followed by its lex_id, so words sit at every
            // second field. Markers such as "(a)" are cut from the word.
            int wcnt = static_cast<int>(std::strtol(f[3].c_str(), nullptr, 16));
            size_t i = 4;
            for (int w = 0; w < wcnt; ++w, i += 2) {
                std::string word = f[i];
                size_t paren = word.find('(');
                if (paren != std::string::npos) word = word.substr(0, paren);
                s.words.push_back(word);
            }
            // The pointer count is decimal, and each pointer takes four fields. In the hexadecimal
            // source/target field the high byte numbers the source word and the low byte the
            // target word, and 0 in both means the whole synset.
            int pcnt = std::atoi(f[i].c_str());
            ++i;
            for (int k = 0; k < pcnt; ++k, i += 4) {
                Synset::Pointer ptr;
                ptr.symbol = f[i];
                ptr.target = static_cast<uint32_t>(std::strtoul(f[i + 1].c_str(), nullptr, 10));
                ptr.pos = posFromChar(f[i + 2][0]);
                int st = static_cast<int>(std::strtol(f[i + 3].c_str(), nullptr, 16));
                ptr.sourceWord = st >> 8;
                ptr.targetWord = st & 0xFF;
                s.pointers.push_back(ptr);
            }
            if (bar != std::string::npos) s.gloss = std::string(trim(std::string_view(line).substr(bar + 3)));
            wn.synsets[p].emplace(s.offset, std::move(s));
        }
        // Each exception line is an inflected form followed by one or more base forms, and all of
        // them are kept.
        for (const auto& line : splitLines(readFile(dir + "/" + kPosFile[p] + ".exc"))) {
            auto f = split(line, ' ');
            if (f.size() < 2) continue;
            for (size_t i = 1; i < f.size(); ++i)
                if (!f[i].empty()) wn.exceptions[p][f[0]].push_back(f[i]);
        }
    }
    // The key is "lemma%ss_type:…", followed by the sense number and the tag count. ss_type 1, 2
    // and 4 map to noun, verb and adverb, and any other type counts as adjective. Counts for the
    // same lemma, part of speech and sense are added together.
    for (const auto& line : splitLines(readFile(dir + "/cntlist.rev"))) {
        auto f = split(line, ' ');
        if (f.size() < 3) continue;
        size_t pct = f[0].find('%');
        if (pct == std::string::npos || pct + 1 >= f[0].size()) continue;
        std::string lemma = toLower(f[0].substr(0, pct));
        int ssType = f[0][pct + 1] - '0';
        Pos p = ssType == 1 ? Pos::Noun : ssType == 2 ? Pos::Verb : ssType == 4 ? Pos::Adv : Pos::Adj;
        int sense = std::atoi(f[1].c_str());
        int count = std::atoi(f[2].c_str());
        auto& v = wn.senseCounts[lemma][static_cast<int>(p)];
        if (static_cast<int>(v.size()) <= sense) v.resize(static_cast<size_t>(sense) + 1, 0);
        v[static_cast<size_t>(sense)] += count;
    }
    return wn;
}

// ---- Word list ---------------------------------------------------------------------------

WordList loadWordList(const std::string& path) {
    // exact holds every non-empty line. capitalOnly maps a lower-case form to a capitalised
    // spelling only when the lower-case form is not itself listed. Between "JAPAN" and "Japan" the
    // byte comparison keeps "JAPAN".
    WordList wl;
    for (const auto& line : splitLines(readFile(path))) {
        if (line.empty()) continue;
        wl.exact.insert(line);
    }
    for (const auto& w : wl.exact) {
        std::string lower = toLower(w);
        if (lower != w && !wl.exact.count(lower)) {
            auto it = wl.capitalOnly.find(lower);
            // Keep the smallest spelling so the choice does not depend on hash order.
            if (it == wl.capitalOnly.end() || w < it->second) wl.capitalOnly[lower] = w;
        }
    }
    return wl;
}

}  // namespace dbbuilder
