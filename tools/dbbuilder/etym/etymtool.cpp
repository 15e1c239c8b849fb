// etymtool: the etymology module on its own.
//
//   etymtool [--cache DIR] [--data DIR] [--meanings DIR] [--evidence] [--tree] [LIST]
//
// LIST (default: standard input) has one word a line: "headword", or
// "headword<TAB>first meaning<TAB>base<TAB>base", or the study list's rows
// ("number<TAB>level<TAB>headword…"). --meanings reads first meanings from
// the meaning review files (number, headword, meaning…). Prints one line per
// word: the headword and its 15 etymology fields, tab-separated (with
// --evidence a 17th column says why), then the figures and the check.
// --tree prints the root section and the affix section instead of the figures.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "etym.h"

namespace {

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

bool numeric(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
    std::string cache = ETYMTOOL_DEFAULT_CACHE, data = ETYMTOOL_DEFAULT_DATA, meaningsDir, list;
    bool evidence = false, tree = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "etymtool: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--cache") cache = next();
        else if (a == "--data") data = next();
        else if (a == "--meanings") meaningsDir = next();
        else if (a == "--evidence") evidence = true;
        else if (a == "--tree") tree = true;
        else if (a == "-h" || a == "--help") {
            std::cout << "usage: etymtool [--cache DIR] [--data DIR] [--meanings DIR] [--evidence] [--tree] [LIST]\n";
            return 0;
        } else list = a;
    }
    std::map<std::string, std::string> meanings;
    if (!meaningsDir.empty()) {
        for (const auto& f : std::filesystem::directory_iterator(meaningsDir)) {
            if (f.path().extension() != ".tsv") continue;
            std::ifstream in(f.path());
            std::string line;
            while (std::getline(in, line)) {
                auto c = split(line);
                if (c.size() >= 3 && numeric(c[0]) && !meanings.count(c[1])) meanings[c[1]] = c[2];
            }
        }
    }
    try {
        dbbuilder::etym::Etymologist etym(cache, data);
        std::ifstream file;
        if (!list.empty()) {
            file.open(list);
            if (!file) {
                std::cerr << "etymtool: cannot read " << list << "\n";
                return 1;
            }
        }
        std::istream& in = list.empty() ? std::cin : file;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            auto c = split(line);
            std::string head, meaning;
            std::vector<std::string> bases;
            if (c.size() >= 3 && numeric(c[0]) && numeric(c[1])) {
                head = c[2];
            } else {
                head = c[0];
                if (c.size() > 1) meaning = c[1];
                for (size_t k = 2; k < c.size() && k < 4; ++k)
                    if (!c[k].empty()) bases.push_back(c[k]);
            }
            if (meaning.empty() && meanings.count(head)) meaning = meanings[head];
            auto e = etym.analyse(head, meaning, bases);
            if (!tree) {
                std::cout << head << '\t' << dbbuilder::etym::formatLine(e);
                if (evidence) std::cout << '\t' << etym.lastEvidence();
                std::cout << '\n';
            }
        }
        if (tree) {
            std::cout << "root\n";
            for (const auto& r : etym.rootSection())
                std::cout << r.depth << '\t' << r.lang << '\t' << r.form << '\t' << r.gloss << '\n';
            std::cout << "affix\n";
            for (const auto& a : etym.affixSection())
                std::cout << a.key << '\t' << a.meaning << '\t' << a.lang << '\t' << a.origin << '\n';
        } else {
            std::cout << etym.report();
        }
        return etym.selfCheck().empty() ? 0 : 3;
    } catch (const std::exception& ex) {
        std::cerr << "etymtool: " << ex.what() << "\n";
        return 1;
    }
}
