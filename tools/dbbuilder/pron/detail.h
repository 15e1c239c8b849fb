// Shared by the code and reading converters: parsed phones, the letters of
// the spelling aligned to them, and the few spelled cues both need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbbuilder::pron::detail {

enum class Ph : std::uint8_t {
    AA, AE, AH, AO, AW, AY, EH, ER, EY, IH, IY, OW, OY, UH, UW,  // vowels
    B, CH, D, DH, F, G, HH, JH, K, L, M, N, NG, P, R, S, SH, T, TH, V, W, Y, Z, ZH,
};

struct Phone {
    Ph ph;
    int stress = -1;  // 0, 1, 2 for vowels; -1 for consonants
};

bool isVowel(Ph p);
inline bool isVowel(const Phone& p) { return isVowel(p.ph); }
bool isStop(Ph p);  // P B T D K G and the affricates CH JH

// Throws PronError on an unknown phone or a vowel without its stress digit.
std::vector<Phone> parsePhones(const std::vector<std::string>& phones);

// Lower-case letters a-z of a spelling; everything else is dropped.
std::string lettersOf(std::string_view spelling);

struct Span {
    int begin = 0, end = 0;  // letters [begin, end) of the spelling
};

// Aligns every phone to the letters that spell it (possibly none), by least
// cost over a table of English spellings. Returns one span per phone; with no
// letters every span is empty.
std::vector<Span> align(const std::vector<Phone>& phones, const std::string& letters);

// One variant under analysis.
class Word {
public:
    Word(const std::vector<std::string>& phones, std::string_view spelling);

    const std::vector<Phone>& phones() const { return ph_; }
    int size() const { return static_cast<int>(ph_.size()); }
    const Phone& at(int i) const { return ph_[static_cast<std::size_t>(i)]; }
    bool is(int i, Ph p) const { return i >= 0 && i < size() && at(i).ph == p; }
    bool vowelAt(int i) const { return i >= 0 && i < size() && isVowel(at(i)); }
    bool hasSpelling() const { return !letters_.empty(); }

    // Letters aligned to phone i ("" when none or no spelling).
    std::string grapheme(int i) const;
    // Letters after phone i's letters (to the end of the word).
    std::string_view lettersAfter(int i) const;
    std::string_view lettersBefore(int i) const;
    const std::string& letters() const { return letters_; }

    // The vowel that carries the word's main stress: the last primary stress
    // (two-stress abbreviations and numerals stress the end), else the first
    // secondary, else the first vowel; -1 without a vowel.
    int mainStress() const { return main_; }
    // 1 for the main stress, 2 for every other stressed vowel, else 0.
    int stressOf(int i) const;

    // Phone i is followed by R that closes the syllable (no vowel after it).
    bool beforeFinalR(int i) const;
    // Phone i is followed by R and then a vowel.
    bool beforeRVowel(int i) const;

    // Unstressed AH at i is left out of the code: a syllabic l or n
    // ("little" l[i!]tl, "button" b[A2!]tn).
    bool syllabicSchwa(int i) const;
    // AA at i is long: before a closing r, or spelled with 'a' (car, father).
    bool longAA(int i) const;
    // AO at i spelled with a single 'o' and not before r: length optional
    // (dog, long).
    bool shortAO(int i) const;
    // EH at i is the [ɛə] of a spelled air, ear, are: fairy, wearing,
    // parent, area, various, caring (not Paris, character).
    bool airSpelled(int i) const;
    // The vowel letter a reduced vowel at i is spelled with: 'a','e','i','o',
    // 'u', or 0 when unknown.
    char reducedLetter(int i) const;

private:
    std::vector<Phone> ph_;
    std::string letters_;
    std::vector<Span> span_;
    int main_ = -1;
};

}  // namespace dbbuilder::pron::detail
