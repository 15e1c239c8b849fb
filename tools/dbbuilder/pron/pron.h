// Pronunciation code and katakana reading of a word, made from the CMU
// pronouncing dictionary (ARPAbet with stress digits).
//
// The code is ASCII: plain letters for the symbols of the same shape and
// bracketed tokens for the others ("k[A2!]m" for come). The reading is UTF-8
// half-width katakana with one ';' before the stressed syllable of each
// variant (";ｶﾑ", "ﾄ;ﾗｲﾌﾞ", "ｱﾄﾘ;ﾋﾞｭｰｼｮﾝ"). A word whose noun and verb differ
// in stress gets both: "[k[n]]<noun> [k[v]]<verb>" and "n<noun> v<verb>".
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dbbuilder::pron {

struct PronError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Result {
    std::string code;  // ASCII pronunciation code
    std::string kana;  // UTF-8 half-width katakana reading
};

struct CmuVariant {
    std::vector<std::string> phones;  // "K", "AH1", "M"
    std::string comment;              // text after '#' in the dictionary ("old", "name, irish"), usually empty
};

// A word whose noun and verb are stressed differently. Empty phone lists mean
// "take the variants from the dictionary"; `single` says the dictionary's
// stress variants are free variation, not a noun/verb pair.
struct StressPair {
    std::vector<std::string> noun, verb;
    bool single = false;
};

struct Cmu {
    // Lower-case spelling -> variants in dictionary order ("word", "word(2)", ...).
    std::map<std::string, std::vector<CmuVariant>, std::less<>> words;
    std::size_t entries = 0;  // variants read, comments included
    // Curated corrections (data/pron): whole results by headword (homograph
    // digit included when it matters), and the noun/verb stress pair list.
    std::map<std::string, Result, std::less<>> overrides;
    // Headword -> the variant to use instead of the dictionary's first one
    // (read: R IY1 D, not the past tense R EH1 D).
    std::map<std::string, std::vector<std::string>, std::less<>> overridePhones;
    std::map<std::string, StressPair, std::less<>> stressPairs;
};

// Reads the dictionary as the npm package ships it (index.js, a JS object of
// "word": "PHONES # comment" lines) or in the classic text layout
// ("WORD  PH PH", ";;;" comments). Then reads the curated lists of
// `curatedDir` (overrides.tsv, stress_pairs.tsv) when that folder is not
// empty; it defaults to the project's data/pron. Throws PronError when a file
// cannot be read or holds no entry.
Cmu loadCmu(const std::string& path);
Cmu loadCmu(const std::string& path, const std::string& curatedDir);
Cmu parseCmu(std::string_view text);
std::string defaultCuratedDir();

// overrides.tsv: headword TAB code TAB reading, or headword TAB =PHONES (the
// ARPAbet to convert instead of the dictionary's). stress_pairs.tsv: headword,
// then either "-" (not a pair) or noun phones TAB verb phones, or nothing (the
// dictionary has both). '#' starts a comment line. Both throw PronError on a
// malformed line, naming it.
void loadCurated(Cmu& cmu, const std::string& dir);
void parseOverrides(Cmu& cmu, std::string_view text);
void parseStressPairs(Cmu& cmu, std::string_view text);

// The word's code and reading; nullopt when the dictionary has no usable
// entry. A trailing homograph digit 1-9 ("port1") is ignored for the look-up.
// With `nounVerbCandidate` set, a word on the stress pair list, or one whose
// dictionary variants put the main stress on different syllables, gets the
// noun variant (earlier stress) and the verb variant (later stress).
// A headword of several words or a hyphenated one that the dictionary lacks
// ("ice cream", "T-shirt") is made from its parts: the first part keeps the
// main stress, a hyphen is kept ("[k7]" in the code, "-" in the reading).
std::optional<Result> pronounce(const Cmu& cmu, const std::string& headword, bool nounVerbCandidate);
std::optional<Result> compound(const Cmu& cmu, std::string_view headword);

// One variant. `spelling` (the headword, any case) decides reduced vowels and
// a few spelled cues; an empty spelling gives the plain defaults. Throws
// PronError on a phone that is not ARPAbet.
std::string arpabetToCode(const std::vector<std::string>& phones, std::string_view spelling);
std::string arpabetToKana(const std::vector<std::string>& phones, std::string_view spelling);

// "K AH1 M" -> {"K", "AH1", "M"}.
std::vector<std::string> splitPhones(std::string_view text);

// Cuts a code into tokens: a character, or '[' up to the first ']' that is not
// followed by another ']'. An unclosed '[' makes the rest one token.
std::vector<std::string> tokenizeCode(std::string_view code);
// True when every token of `code` is in the glyph token table and the code is
// not empty.
bool isValidCode(std::string_view code);
bool isTokenInTable(std::string_view token);

// True when `kana` is a reading we can store: variants separated by single
// spaces, each an optional part-of-speech prefix (n, v, a, adv...) then
// half-width katakana (and '-') with exactly one ';' directly before a kana.
bool isValidReading(std::string_view kana);

// Full-width katakana (and ー) to half-width; other characters pass through.
std::string toHalfWidthKatakana(std::string_view utf8);

}  // namespace dbbuilder::pron
