// A WordNet of a few hand-made synsets, for the rules that read links,
// hypernyms and tagged counts.
#pragma once

#include <string>
#include <vector>

#include "sources.h"
#include "util.h"

namespace dbbuilder::testing {

class MiniWordNet {
public:
    // Adds a synset; each word gets the synset as its next sense.
    uint32_t synset(Pos p, std::vector<std::string> words) {
        uint32_t off = next_++;
        Synset s;
        s.offset = off;
        s.pos = p;
        s.words = words;
        for (const auto& w : words) wn.index[static_cast<int>(p)][toLower(w)].push_back(off);
        wn.synsets[static_cast<int>(p)].emplace(off, std::move(s));
        return off;
    }
    // A lexical link from word `fromWord` (1-based) of one synset to word `toWord` of another.
    void link(Pos from, uint32_t a, int fromWord, const std::string& symbol, Pos to, uint32_t b, int toWord) {
        wn.synsets[static_cast<int>(from)].at(a).pointers.push_back({symbol, b, to, fromWord, toWord});
    }
    void hypernym(uint32_t child, uint32_t parent, bool instance = false) {
        wn.synsets[0].at(child).pointers.push_back({instance ? "@i" : "@", parent, Pos::Noun, 0, 0});
    }
    // Tagged uses per sense (sense 1 first).
    void counts(const std::string& lemma, Pos p, std::vector<int> perSense) {
        perSense.insert(perSense.begin(), 0);
        wn.senseCounts[lemma][static_cast<int>(p)] = perSense;
    }

    WordNet wn;

private:
    uint32_t next_ = 1000;
};

}  // namespace dbbuilder::testing
