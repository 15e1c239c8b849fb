// The pronunciation legend's content: one card per symbol of the notation
// that the vocabulary uses, with an example word, the part of it that makes
// the sound, and a short Japanese description.
//
// Plain C++; the picture is painted by hanreigen, and the tests check that
// every symbol of the vocabulary is explained here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvelia {
class Database;
}

namespace morvelia::hanrei {

enum class Section { Vowel, Consonant, Mark };

struct LegendEntry {
    Section section;
    std::vector<std::string_view> symbols;  // tokens drawn large, in order
    std::string_view word;                  // example word; empty for none
    std::string_view marked;                // the letters of `word` that make the sound
    int markedAt;                           // where they start in `word`
    std::string_view code;                  // the example's pronunciation code
    int markedToken;                        // index of the token in `code` to mark; -1 none
    std::string_view description;           // Japanese, UTF-8
    std::vector<std::string_view> explains; // notation symbols this card explains
    std::vector<std::string_view> labels = {};  // a Japanese word beside each symbol, if any
};

// The cards, in reading order (vowels, consonants, marks).
const std::vector<LegendEntry>& LegendEntries();

// The symbols a token is made of: its base symbol ("[A_k0]" for "[A!2_k0]",
// "a" for "[a!]") and its stress mark ("!" primary, "!2" secondary) if any.
// The part-of-speech boxes and the signs are symbols of their own.
std::vector<std::string> SymbolsOfToken(std::string_view token);

// The card that explains a symbol, or nullptr.
const LegendEntry* EntryExplaining(std::string_view symbol);

// The tokens of the database's pronunciation codes (in first-use order) of
// which some symbol has no card.
std::vector<std::string> UnexplainedTokens(const Database& db);

// Every distinct token of the database's pronunciation codes, most used first.
std::vector<std::pair<std::string, int>> TokenUse(const Database& db);

}  // namespace morvelia::hanrei
