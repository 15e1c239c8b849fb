// pron_survey: converts the whole pronouncing dictionary and reports how much
// of it yields drawable codes and well-formed readings, which tokens appear,
// and a random sample of readings to look at.
//
//   pron_survey CMU_FILE [--sample N] [--seed S] [--words FILE] [--list] [--curated DIR|none]
//
// --words restricts the sample to the headwords of FILE (one per line, e.g. a
// study list) and reports how many of them the dictionary covers; --list
// prints every one of them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pron/pron.h"

using namespace dbbuilder::pron;

namespace {

// Prints the usage line to stderr and returns 2, so the caller can `return usage();` and exit with
// status 2 on a bad command line.
int usage() {
    std::cerr << "usage: pron_survey CMU_FILE [--sample N] [--seed S] [--words FILE] [--list] [--curated DIR|none]\n";
    return 2;
}

// Joins the phones with single spaces and no leading or trailing space, e.g. {"K","AE1","T"} gives
// "K AE1 T"; an empty list gives "".
std::string joinPhones(const std::vector<std::string>& p) {
    std::string out;
    for (const auto& s : p) out += (out.empty() ? "" : " ") + s;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // The curated directory defaults to defaultCuratedDir(); "--curated none" is turned into an
    // empty string further down before it reaches loadCmu.
    std::string cmuPath = argv[1], wordsPath, curated = defaultCuratedDir();
    int sample = 40;
    unsigned seed = 1;
    bool list = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the argument after an option by advancing the loop index, so the outer loop
        // does not read the value again as an option; a missing value prints usage and exits with
        // status 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // atoi yields 0 for non-numeric text, which makes the sample loop below print no readings.
        if (a == "--sample") sample = std::atoi(next().c_str());
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--words") wordsPath = next();
        else if (a == "--curated") curated = next();
        else if (a == "--list") list = true;
        else return usage();
    }
    if (curated == "none") curated.clear();

    Cmu cmu;
    try {
        cmu = loadCmu(cmuPath, curated);
    } catch (const PronError& e) {
        std::cerr << "pron_survey: " << e.what() << "\n";
        return 1;
    }

    // Every variant on its own, with its spelling.
    std::size_t total = 0, good = 0, badPhones = 0;
    // An ordered map, so the token counts are printed sorted by token.
    std::map<std::string, std::size_t> tokenUse;
    // Holds at most 20 example lines, shared by variants that fail validation and variants whose
    // phones throw.
    std::vector<std::string> failures;
    for (const auto& [word, variants] : cmu.words) {
        for (const auto& v : variants) {
            ++total;
            try {
                // Either conversion may throw PronError for a variant; that variant is counted in
                // badPhones instead of total failures.
                const std::string code = arpabetToCode(v.phones, word);
                const std::string kana = arpabetToKana(v.phones, word);
                if (isValidCode(code) && isValidReading(kana)) {
                    ++good;
                    // Tokens are counted only for variants whose code and reading both pass
                    // validation.
                    for (const auto& t : tokenizeCode(code)) ++tokenUse[t];
                } else if (failures.size() < 20) {
                    failures.push_back(word + "  " + joinPhones(v.phones) + "  ->  " + code + "  " + kana);
                }
            } catch (const PronError& e) {
                ++badPhones;
                if (failures.size() < 20) failures.push_back(word + "  " + joinPhones(v.phones) + "  ->  " + e.what());
            }
        }
    }
    std::printf("dictionary: %zu words, %zu variants\n", cmu.words.size(), total);
    std::printf("valid code and reading: %zu of %zu (%.3f %%), unreadable phones: %zu\n", good, total,
                100.0 * static_cast<double>(good) / static_cast<double>(total), badPhones);
    // The format ends in a newline and a space, so the token list starts on its own indented line.
    std::printf("distinct tokens: %zu\n ", tokenUse.size());
    for (const auto& [t, n] : tokenUse) std::printf(" \"%s\" %zu", t.c_str(), n);
    std::printf("\n");
    for (const auto& f : failures) std::printf("  failed: %s\n", f.c_str());

    // The words to sample from: a given list, or the whole dictionary.
    std::vector<std::string> words;
    if (!wordsPath.empty()) {
        std::ifstream in(wordsPath);
        if (!in) {
            std::cerr << "pron_survey: cannot read " << wordsPath << "\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty()) words.push_back(line);
        }
    } else {
        for (const auto& [w, v] : cmu.words) words.push_back(w);
    }
    std::size_t covered = 0, pairs = 0;
    std::vector<std::string> shown;
    for (const auto& w : words) {
        std::optional<Result> r;
        try {
            r = pronounce(cmu, w, true);
        } catch (const PronError& e) {
            // A word that throws is reported and skipped; it still counts in the word-list total
            // used for the percentage.
            std::printf("  error: %s\n", e.what());
            continue;
        }
        if (!r) {
            if (list) std::printf("%-18s (not in the dictionary)\n", w.c_str());
            continue;
        }
        ++covered;
        // rfind with position 0 is a starts-with test: counts results whose code begins with
        // "[k[n]]".
        pairs += r->code.rfind("[k[n]]", 0) == 0;
        if (list) std::printf("%-18s %-34s %s\n", w.c_str(), r->code.c_str(), r->kana.c_str());
    }
    if (!wordsPath.empty())
        std::printf("word list: %zu of %zu in the dictionary (%.1f %%), %zu noun/verb pairs when every word may be one\n",
                    covered, words.size(), 100.0 * static_cast<double>(covered) / static_cast<double>(words.size()),
                    pairs);

    // Fixed-seed Mersenne Twister, so the same seed and word list reproduce the same sample.
    std::mt19937 rng(seed);
    std::printf("random sample (seed %u):\n", seed);
    // k advances only when a reading is printed, so a drawn word with no result is replaced by
    // another draw.
    for (int k = 0; k < sample && !words.empty();) {
        // Draws with replacement, so a word can appear more than once in the sample.
        const std::string& w = words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)];
        auto r = pronounce(cmu, w, false);
        if (!r) continue;
        auto it = cmu.words.find(w);
        // Shows the first dictionary variant's phones; a word missing from cmu.words but still
        // pronounced is labelled "(curated)".
        std::string phones = it == cmu.words.end() ? "(curated)" : joinPhones(it->second.front().phones);
        std::printf("  %-16s %-28s %-30s %s\n", w.c_str(), phones.c_str(), r->code.c_str(), r->kana.c_str());
        ++k;
    }
    return 0;
}
