// ARPAbet -> pronunciation code, and the token table every code is checked
// against.
#include <algorithm>
#include <iterator>

#include "pron/detail.h"
#include "pron/pron.h"

namespace dbbuilder::pron {

namespace {

using detail::Ph;
using detail::Word;

// Every token the glyph set can draw.
constexpr std::string_view kTokens[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "[a!]", "[e!]", "[i!]", "[o!]", "[u!]", "[a!2]", "[e!2]", "[i!2]", "[o!2]", "[u!2]",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", " ",
    "[A]", "[A!]", "[A!2]", "[A2]", "[A2!]", "[A2!2]", "[ae]", "[ae!]", "[ae!2]", "[E]", "[E!]", "[E!2]",
    "[E2]", "[E2!]", "[E2!2]", "[E3]", "[E3!]", "[E3!2]", "[O]", "[O!]", "[O!2]", "[oe]", "[oe!]", "[oe!2]",
    "[U]", "[U!]", "[U!2]", "[O_A]", "[O_A!]", "[O_A!2]", "[A_k0]", "[A!_k0]", "[A!2_k0]", "[O_A_k0]",
    "[O_A!_k0]", "[O_A!2_k0]", "[E_I]", "[I]", "[D]", "[T]", "[S]", "[Z]", "[N]", "[dz]", "[ts]", "[s_z]",
    "[Es]", "[W]", "[X]", "[k0]", "[k0()]", "[E()]", "[j()]", "[t()]", "[h()]", "[k[a]]", "[k[n]]", "[k[p]]",
    "[k[v]]", "[k[adv]]", "[k1]", "[k2]", "[k3]", "[k4]", "[k5]", "[k6]", "[k7]", "[k7!]", "[k7!2]", "[k8]",
    "[k9]", "[k10]", "[k11]", "[k12]", "[k13]", "[k15]", "[k16]", "[k17]", "[k18]", "[k19]",
};

// Stress suffix inside a bracket: "" / "!" / "!2".
std::string_view mark(int stress) { return stress == 1 ? "!" : stress == 2 ? "!2" : ""; }

// A bracketed vowel symbol with its stress: sym("A2", 1) -> "[A2!]".
std::string sym(std::string_view s, int stress) {
    // The bracket holds the symbol followed by its stress mark, so an unstressed symbol gets no
    // mark.
    std::string out = "[";
    out += s;
    out += mark(stress);
    out += ']';
    return out;
}

// A lower-case vowel letter: plain when unstressed, bracketed when stressed.
std::string letter(char c, int stress) {
    // Unstressed vowels are bare letters: letter('a', 0) gives "a" and letter('a', 1) gives
    // "[a!]".
    if (stress == 0) return std::string(1, c);
    return sym(std::string(1, c), stress);
}

// Maps each consonant phone to one table token; vowels never reach this, because arpabetToCode()
// sends them to vowelCode().
std::string consonant(Ph p) {
    switch (p) {
    case Ph::B: return "b";
    case Ph::CH: return "[ts]";
    case Ph::D: return "d";
    case Ph::DH: return "[D]";
    case Ph::F: return "f";
    case Ph::G: return "g";
    case Ph::HH: return "h";
    case Ph::JH: return "[dz]";
    case Ph::K: return "k";
    case Ph::L: return "l";
    case Ph::M: return "m";
    case Ph::N: return "n";
    case Ph::NG: return "[N]";
    case Ph::P: return "p";
    case Ph::R: return "r";
    case Ph::S: return "s";
    case Ph::SH: return "[S]";
    case Ph::T: return "t";
    case Ph::TH: return "[T]";
    case Ph::V: return "v";
    case Ph::W: return "w";
    case Ph::Y: return "j";
    case Ph::Z: return "z";
    case Ph::ZH: return "[Z]";
    default: return {};
    }
}

// The code of vowel i. `rAbsorbed` is set when the vowel's symbols already
// include the following r (ER before a vowel).
std::string vowelCode(const Word& w, int i) {
    // st is the stress used for symbols; the EH branch also checks the phone's own stress.
    const int st = w.stressOf(i);
    switch (w.at(i).ph) {
    // AA is "[A]" with its stress, plus "[k0]" where longAA() holds.
    case Ph::AA: return sym("A", st) + (w.longAA(i) ? "[k0]" : "");
    case Ph::AE: return sym("ae", st);
    case Ph::AH:
        // An unstressed AH that is a syllabic schwa writes nothing; otherwise it is "[E]".
        if (st == 0) return w.syllabicSchwa(i) ? "" : "[E]";
        return sym("A2", st);
    case Ph::AO:
        if (w.shortAO(i)) return sym("O", st) + "[k0()]";
        return sym("O", st) + "[k0]";
    // Diphthongs write the letter with the stress, then the glide: a stressed AW is "[a!][U]".
    case Ph::AW: return letter('a', st) + "[U]";
    case Ph::AY: return letter('a', st) + "[I]";
    case Ph::EH: {
        std::string out = letter('e', st);
        // air, care: the glide before a closing r; also parent, area (spelled with a).
        if (w.beforeFinalR(i)) return out + "[E]";
        if (w.beforeRVowel(i) && w.at(i).stress == 1 && w.airSpelled(i)) return out + "[E]";
        return out;
    }
    case Ph::ER: {
        const bool vowelNext = w.vowelAt(i + 1);
        // ER before a vowel writes the r itself, so the link to the next syllable shows:
        // unstressed is "[E]r", otherwise "[E2]".
        if (st == 0) return vowelNext ? "[E]r" : "[E2]";
        // B ER1 D gives "b[E2!][k0]d"; before a vowel a stressed ER uses "[E]" plus "[k0]r".
        return vowelNext ? sym("E", st) + "[k0]r" : sym("E2", st) + "[k0]";
    }
    case Ph::EY: return letter('e', st) + "[I]";
    case Ph::IH:
        if (st == 0) return "[I]";
        // A stressed IH gets "[E]" before a final r, otherwise nothing more.
        return letter('i', st) + (w.beforeFinalR(i) ? "[E]" : "");
    case Ph::IY:
        if (st == 0) return "i";
        return letter('i', st) + (w.beforeFinalR(i) ? "[E]" : "[k0]");
    case Ph::OW: return letter('o', st) + "[U]";
    case Ph::OY: return sym("O", st) + "[I]";
    case Ph::UH: return sym("U", st) + (st > 0 && w.beforeFinalR(i) ? "[E]" : "");
    case Ph::UW:
        // Unstressed u is short inside a word, long at its end (value, menu).
        if (st == 0) return i + 1 == w.size() ? "u[k0]" : "u";
        return letter('u', st) + "[k0]";
    default: return {};
    }
}

}  // namespace

std::string arpabetToCode(const std::vector<std::string>& phones, std::string_view spelling) {
    const Word w(phones, spelling);
    std::string out;
    // Each phone adds its own code in order: K AE1 T gives "k[ae!]t".
    for (int i = 0; i < w.size(); ++i) {
        out += detail::isVowel(w.at(i)) ? vowelCode(w, i) : consonant(w.at(i).ph);
    }
    return out;
}

std::vector<std::string> tokenizeCode(std::string_view code) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < code.size()) {
        if (code[i] != '[') {
            // Outside brackets every character is a token of its own, spaces included.
            out.emplace_back(1, code[i]);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < code.size() && !(code[j] == ']' && (j + 1 >= code.size() || code[j + 1] != ']'))) ++j;
        // j is the closing ']' or the end of an unclosed token.
        std::size_t end = j < code.size() ? j + 1 : code.size();
        out.emplace_back(code.substr(i, end - i));
        i = end;
    }
    return out;
}

// A linear search over the table; every token the glyph set can draw is listed there.
bool isTokenInTable(std::string_view token) {
    return std::find(std::begin(kTokens), std::end(kTokens), token) != std::end(kTokens);
}

bool isValidCode(std::string_view code) {
    // An empty code is invalid; otherwise every token, an unclosed bracket included, must appear
    // in the table.
    if (code.empty()) return false;
    const auto tokens = tokenizeCode(code);
    return std::all_of(tokens.begin(), tokens.end(), [](const std::string& t) { return isTokenInTable(t); });
}

std::vector<std::string> splitPhones(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        if (j > i) out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace dbbuilder::pron
