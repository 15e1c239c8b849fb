/*
 * Holds the legend cards as a fixed table and answers which card explains a notation symbol.
 * SymbolsOfToken splits a pronunciation token into its base symbol and stress mark, and
 * EntryExplaining looks each symbol up in the cards' explains lists. TokenUse counts the tokens of
 * both pronunciation codes of every word in the database. UnexplainedTokens joins these to list
 * the tokens that have at least one symbol without a card.
 */
#include "legend_entries.h"

#include <algorithm>
#include <map>
#include <set>

#include "database/database.h"
#include "presentation/pron_tokens.h"

namespace morvelia::hanrei {

namespace {

using S = Section;

// A card's explains list, not its symbols, decides what it covers: the stress cards draw "[a!]"
// but explain "!", and the "often" card draws one symbol yet explains six. markedAt is a position
// in the word ("cat" has "a" at 1). An empty word with markedToken -1 means no example. Only the
// last card has labels, one per symbol.
const std::vector<LegendEntry> kEntries = {
    // ---- vowels
    {S::Vowel, {"[ae]"}, "cat", "a", 1, "k[ae!]t", 1, "「エ」の口のまま「ア」と言う", {"[ae]"}},
    {S::Vowel, {"[A]"}, "hot", "o", 1, "h[A!]t", 1, "口を大きく開け、奥から「ア」", {"[A]"}},
    {S::Vowel, {"[A_k0]"}, "box", "o", 1, "b[A!_k0]ks", 1, "「ア」とも「アー」とも", {"[A_k0]"}},
    {S::Vowel, {"[A2]"}, "cup", "u", 1, "k[A2!]p", 1, "口を小さめに、短く強く「ア」", {"[A2]"}},
    {S::Vowel, {"[E]"}, "about", "a", 0, "[E]b[a!][U]t", 0, "力を抜いた、あいまいな「ア」", {"[E]"}},
    {S::Vowel, {"[E2]"}, "teacher", "er", 5, "t[i!][k0][ts][E2]", 4, "舌を丸めた、こもった「アー」", {"[E2]"}},
    {S::Vowel, {"[I]"}, "happy", "y", 4, "h[ae!]p[I]", 3, "「エ」に近い、短い「イ」", {"[I]"}},
    {S::Vowel, {"[E_I]"}, "private", "a", 4, "pr[a!][I]v[E_I]t", 5, "「イ」とも弱い「ア」とも", {"[E_I]"}},
    {S::Vowel, {"[O]"}, "all", "a", 0, "[O!][k0]l", 0, "唇を丸め、縦に開けて「オ」", {"[O]"}},
    {S::Vowel, {"[O_A]"}, "office", "o", 0, "[O_A!]f[I]s", 0, "「オ」とも「ア」とも", {"[O_A]"}},
    {S::Vowel, {"[O_A_k0]"}, "dog", "o", 1, "d[O_A!_k0]g", 1, "「オ(ー)」とも「ア(ー)」とも", {"[O_A_k0]"}},
    {S::Vowel, {"[U]"}, "book", "oo", 1, "b[U!]k", 1, "唇を少し丸めて、短く「ウ」", {"[U]"}},
    {S::Vowel, {"a"}, "ice", "i", 0, "[a!][I]s", 0, "「ア」（アイ・アウのア）", {"a"}},
    {S::Vowel, {"e"}, "bed", "e", 1, "b[e!]d", 1, "「エ」（エイのエ）", {"e"}},
    {S::Vowel, {"i"}, "see", "ee", 1, "s[i!][k0]", 1, "「イ」。のばすと「イー」", {"i"}},
    {S::Vowel, {"o"}, "go", "o", 1, "g[o!][U]", 1, "「オ」（オウのオ）", {"o"}},
    {S::Vowel, {"u"}, "food", "oo", 1, "f[u!][k0]d", 1, "唇を丸めて「ウ」", {"u"}},
    // ---- consonants
    {S::Consonant, {"[T]"}, "think", "th", 0, "[T][i!][N]k", 0, "舌先を歯に当て、息で「ス」", {"[T]"}},
    {S::Consonant, {"[D]"}, "this", "th", 0, "[D][i!]s", 0, "舌先を歯に当て、声で「ズ」", {"[D]"}},
    {S::Consonant, {"[S]"}, "she", "sh", 0, "[S][i!][k0]", 0, "唇を突き出して「シュ」", {"[S]"}},
    {S::Consonant, {"[Z]"}, "vision", "s", 2, "v[i!][Z][E]n", 2, "唇を突き出して「ジュ」", {"[Z]"}},
    {S::Consonant, {"[N]"}, "sing", "ng", 2, "s[i!][N]", 2, "鼻にぬける「ング」", {"[N]"}},
    {S::Consonant, {"[ts]"}, "chair", "ch", 0, "[ts][e!][E]r", 0, "唇を突き出して「チュ」", {"[ts]"}},
    {S::Consonant, {"[dz]"}, "judge", "j", 0, "[dz][A2!][dz]", 0, "唇を突き出して「ヂュ」", {"[dz]"}},
    {S::Consonant, {"j"}, "yes", "y", 0, "j[e!]s", 0, "ヤ行の「ヤ・ユ・ヨ」の音", {"j"}},
    {S::Consonant, {"r"}, "red", "r", 0, "r[e!]d", 0, "舌先を浮かせ、丸めて「ル」", {"r"}},
    {S::Consonant, {"l"}, "light", "l", 0, "l[a!][I]t", 0, "舌先を歯ぐきにつけて「ル」", {"l"}},
    {S::Consonant, {"f", "v"}, "five", "f", 0, "f[a!][I]v", 0, "下唇に歯を当てて「フ」「ヴ」", {"f", "v"}},
    {S::Consonant, {"[s_z]"}, "use", "s", 1, "j[u!][k0][s_z]", 3, "「ス」とも「ズ」とも", {"[s_z]"}},
    {S::Consonant,
     {"b", "d", "g", "h", "k", "m", "n", "p", "s", "t", "w", "y", "z"},
     "",
     "",
     0,
     "",
     -1,
     "ローマ字の子音とほぼ同じ音",
     {"b", "d", "g", "h", "k", "m", "n", "p", "s", "t", "w", "y", "z"}},
    // ---- marks
    {S::Mark, {"[a!]"}, "about", "ou", 2, "[E]b[a!][U]t", 2, "´ のついた音を最も強く読む", {"!"}},
    {S::Mark, {"[a!2]"}, "sixteen", "i", 1, "s[i!2]kst[i!][k0]n", 1, "` のついた音は2番目に強く", {"!2"}},
    {S::Mark, {"[k0]"}, "car", "ar", 1, "k[A!][k0]r", 2, "前の音を長くのばす", {"[k0]"}},
    {S::Mark, {"[k0()]"}, "long", "o", 1, "l[O!][k0()][N]", 2, "長くのばすこともある", {"[k0()]"}},
    {S::Mark,
     {"[E()]"},
     "often",
     "t",
     2,
     "[O!][k0()]f[t()][E]n",
     3,
     "( ) の中は読まないこともある",
     {"[E()]", "[t()]", "[j()]", "[h()]", "[k3]", "[k4]"}},
    {S::Mark, {"[k7]"}, "", "", 0, "", -1, "前の発音と同じ部分を省いた印", {"[k7]"}},
    {S::Mark, {"[k5]"}, "", "", 0, "", -1, "区切った発音のどれでもよい", {"[k5]"}},
    {S::Mark,
     {"[k[n]]", "[k[v]]", "[k[a]]", "[k[adv]]", "[k[p]]"},
     "",
     "",
     0,
     "",
     -1,
     "品詞によって発音が変わる語",
     {"[k[n]]", "[k[v]]", "[k[a]]", "[k[adv]]", "[k[p]]"},
     {"名詞", "動詞", "形容詞", "副詞", "過去形"}},
};

}  // namespace

// Returns the one static table, so the pointers EntryExplaining hands out stay valid for the whole
// run.
const std::vector<LegendEntry>& LegendEntries() { return kEntries; }

// "[A!2_k0]" gives "[A_k0]" then "!2", and "[a!]" gives "a" then "!". A token without a stress
// mark yields one symbol.
std::vector<std::string> SymbolsOfToken(std::string_view token) {
    // A token that is shorter than 3 or is not bracketed is its own single symbol, so "k" gives
    // {"k"}.
    if (token.size() < 3 || token.front() != '[' || token.back() != ']') return {std::string(token)};
    std::string inner(token.substr(1, token.size() - 2));
    // "[k[n]]" and its kin come back whole.
    if (inner.rfind("k[", 0) == 0) return {std::string(token)};  // part-of-speech box
    std::vector<std::string> out;
    std::string mark;
    // "!2" is searched before "!" because finding "!" first would remove only the '!' of "!2" and
    // leave the "2" in the base.
    if (size_t p = inner.find("!2"); p != std::string::npos) {
        inner.erase(p, 2);
        mark = "!2";
    } else if (size_t q = inner.find('!'); q != std::string::npos) {
        inner.erase(q, 1);
        mark = "!";
    }
    // Only a single lowercase letter loses its brackets. Every other base keeps them, so it
    // matches the bracketed forms in the cards' explains lists.
    if (inner.size() == 1 && inner[0] >= 'a' && inner[0] <= 'z')
        out.push_back(inner);
    else
        out.push_back("[" + inner + "]");
    if (!mark.empty()) out.push_back(mark);
    return out;
}

// A linear search in table order, so if two cards explain the same symbol the earlier one is
// returned.
const LegendEntry* EntryExplaining(std::string_view symbol) {
    for (const LegendEntry& e : kEntries)
        if (std::find(e.explains.begin(), e.explains.end(), symbol) != e.explains.end()) return &e;
    return nullptr;
}

std::vector<std::pair<std::string, int>> TokenUse(const Database& db) {
    std::map<std::string, int> count;
    // Word slots run from 1 to kWordCapacity inclusive. Slots with Level 0 are skipped, and both
    // pronunciation codes 0 and 1 of each word count.
    for (int n = 1; n <= kWordCapacity; ++n) {
        const TMainTable& w = db.MainTable[n];
        if (w.Level == 0) continue;
        for (int f : {0, 1})
            for (std::string_view t : TokenizePronunciation(w.Pron[f])) ++count[std::string(t)];
    }
    // The map orders tokens by their bytes. stable_sort by descending count keeps that order among
    // tokens used equally often.
    std::vector<std::pair<std::string, int>> out(count.begin(), count.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Follows TokenUse's order, most used first. The break lists a token once even when several of its
// symbols lack a card.
std::vector<std::string> UnexplainedTokens(const Database& db) {
    std::vector<std::string> out;
    for (const auto& [token, uses] : TokenUse(db)) {
        if (token == " ") continue;  // the blank between variants needs no card
        for (const std::string& s : SymbolsOfToken(token))
            if (!EntryExplaining(s)) {
                out.push_back(token);
                break;
            }
    }
    return out;
}

}  // namespace morvelia::hanrei
