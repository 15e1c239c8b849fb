// The dictionary's entries and etymology brackets: markup, cuts, chains, compositions.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "internal.h"

using namespace dbbuilder::etym;

namespace {

// The cases show the rule: [ae] stays, macron and accent marks drop to the plain letter, [eth] and
// [thorn] both become [th], and the [root] marker goes while its number stays.
TEST(GcideText, MarkupBecomesOurNotation) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"w[ae]ter", "w[ae]ter"}, {"m[=o]dor", "modor"}, {"m[=o][eth]ir", "mo[th]ir"},
                          {"[thorn]reo", "[th]reo"}, {"a[\"e]r", "aer"}, {"d['e]couvrir", "decouvrir"},
                          {"gel[=e]fan [root]23", "gelefan 23"}, {"plain", "plain"}};
    for (const auto& c : cases) EXPECT_EQ(normaliseMarkup(c.in), c.out) << c.in;
    // Dictionary abbreviations map to the model's language codes; Goth. maps to an empty code.
    EXPECT_EQ(languageCode("AS."), "E");
    EXPECT_EQ(languageCode("LL."), "L");
    EXPECT_EQ(languageCode("Gr."), "Gk");
    EXPECT_EQ(languageCode("Icel."), "ON");
    EXPECT_EQ(languageCode("Goth."), "");
}

// Returns the last etymon in that language, or null when there is none, since a chain can list
// several forms in one language.
const Etymon* last(const std::vector<Etymon>& chain, const std::string& lang) {
    const Etymon* found = nullptr;
    for (const auto& e : chain)
        if (e.lang == lang) found = &e;
    return found;
}

TEST(GcideText, EtymologiesParseIntoChainsAndCompositions) {
    // come: the cognates after "akin to" must not give it Latin venire
    auto come = parseEtymology(
        "OE. cumen, comen, AS. cuman; akin to OS.kuman, D. komen, OHG. queman, G. kommen, Icel. koma, Sw. komma, Dan. "
        "komme, Goth. giman, L. venire (gvenire), Gr. ? to go, Skr. gam. [root]23. Cf. {Base}, n., {Convene}, "
        "{Adventure}.");
    ASSERT_NE(last(come.chain, "E"), nullptr);
    EXPECT_EQ(last(come.chain, "E")->form, "cuman");
    // Latin and German appear only after "akin to", so they stay out of the chain.
    EXPECT_EQ(last(come.chain, "L"), nullptr);
    EXPECT_EQ(last(come.chain, "G"), nullptr);

    auto attribute = parseEtymology("L. attributus, p. p. of attribuere; ad + tribuere to bestow. See {Tribute}.");
    // "ad + tribuere to bestow" splits into two parts, the gloss staying with the second.
    ASSERT_EQ(attribute.composition.size(), 2u);
    EXPECT_EQ(attribute.composition[1].form, "tribuere");
    EXPECT_EQ(attribute.composition[1].gloss, "to bestow");
    EXPECT_NE(std::find(attribute.prefixTokens.begin(), attribute.prefixTokens.end(), "ad"), attribute.prefixTokens.end());
    ASSERT_NE(last(attribute.chain, "L"), nullptr);
    // The chain follows "p. p. of" from attributus to attribuere, so the last Latin form is the
    // verb.
    EXPECT_EQ(last(attribute.chain, "L")->form, "attribuere");

    auto nation = parseEtymology(
        "F. nation, L. natio nation, race, orig., a being born, fr. natus, p. p. of nasci, to be born, for gnatus, "
        "gnasci, from the same root as E. kin. [root]44. See {Kin} kindred, and cf. {Cognate}, {Natal}, {Native}.");
    ASSERT_NE(last(nation.chain, "L"), nullptr);
    // Both "fr." and "p. p. of" lead further back, so the last Latin form is nasci, while French
    // opens the chain.
    EXPECT_EQ(last(nation.chain, "L")->form, "nasci");
    EXPECT_EQ(nation.chain.front().lang, "F");

    auto tribe = parseEtymology(
        "L. tribus, originally, a third part of the Roman people, afterwards, a division of the people, a tribe; of "
        "uncertain origin: cf. F. tribu.");
    // The "cf." after "of uncertain origin" adds no French form, leaving a single Latin etymon.
    ASSERT_EQ(tribe.chain.size(), 1u);
    EXPECT_EQ(tribe.chain[0].form, "tribus");
    EXPECT_EQ(last(tribe.chain, "F"), nullptr);

    auto water = parseEtymology("AS. w[ae]ter; akin to OS. watar, OFries. wetir, weter, L. unda wave.");
    ASSERT_EQ(water.chain.size(), 1u);
    EXPECT_EQ(water.chain[0].form, "w[ae]ter");

    auto lost = parseEtymology("OE. bileven, fr. AS. gel?fan, gel?fan.");
    // Whatever the parser does with the two forms carrying '?', no chain form may keep one.
    for (const auto& e : lost.chain) EXPECT_EQ(e.form.find('?'), std::string::npos);

    auto greek = parseEtymology("L. mater, Gr. mh`thr mother.");
    ASSERT_NE(last(greek.chain, "Gk"), nullptr);
    // The Greek transliteration mh`thr comes out as meter.
    EXPECT_EQ(last(greek.chain, "Gk")->form, "meter");

    auto kindness = parseEtymology("From {Kind}. a.");
    // A bare "From {Kind}" marks an English formation and records the braced word lower-cased as a
    // reference.
    EXPECT_TRUE(kindness.fromEnglish);
    ASSERT_EQ(kindness.references.size(), 1u);
    EXPECT_EQ(kindness.references[0], "kind");

    auto begin = parseEtymology("AS. beginnan (akin to OS. biginnan, D. & G. beginnen); pref. be- + an assumed ginnan.");
    // The parenthesised akin-to list adds no Dutch, and the assumed ginnan ends the composition
    // after the be- prefix.
    EXPECT_EQ(last(begin.chain, "Du"), nullptr);
    ASSERT_FALSE(begin.composition.empty());
    EXPECT_EQ(begin.composition.back().form, "ginnan");
}

TEST(GcideText, EntryEtymologySkipsGrammarAndStopsAtDefinitions) {
    struct Case {
        const char* entry;
        const char* etymology;
    };
    const Case cases[] = {
        {"Attribute \\At*trib\"ute\\ ([a^]t\"tr[i^]*b[=u]t), v. t. [imp. & p.\n   p. {Attributed}; p. pr. & vb. n. "
         "{Attributing}.] [L.\n   attributus, p. p. of attribuere; ad + tribuere to bestow.]\n   To ascribe.\n",
         "L.    attributus, p. p. of attribuere; ad + tribuere to bestow."},
        {"Kind \\Kind\\ (k[imac]nd), a. [Compar. {Kinder}; superl. {Kindest}.] [AS. cynde, natural.]\n   1. Sympathetic.\n",
         "AS. cynde, natural."},
        {"Unhappy \\Un*hap\"py\\, a.\n   1. Not happy or fortunate. [Obs.]\n   [1913 Webster]\n", ""},
        {"Come \\Come\\, n.\n   Coming. [Obs.] --Chaucer.\n   [1913 Webster]\n", ""},
    };
    // The grammar bracket "[imp. & p. p. ...]" is skipped and the next bracket is returned with
    // its line break turned into a space; when the first bracket after the grammar comes only
    // inside the definitions, as [Obs.] does, the etymology is empty.
    for (const auto& c : cases) EXPECT_EQ(entryEtymology(c.entry), c.etymology) << c.entry;
}

// A two-entry dictionary in the package's layout: index with base-64 offsets, gzip data.
TEST(GcideFiles, ReadsIndexAndCompressedData) {
    namespace fs = std::filesystem;
    // The process id keeps the folder apart from other runs.
    fs::path dir = fs::temp_directory_path() / ("etym-gcide-" + std::to_string(::getpid()));
    fs::create_directories(dir / "usr/share/dictd");
    const std::string a = "Tribe \\Tribe\\, n. [L. tribus, a tribe.]\n   1. A family.\n\n";
    const std::string b = "Tribe \\Tribe\\, v. t.\n   To distribute into tribes.\n\n";
    const std::string data = a + b;
    // Plain gzip output serves as the .dz data file here.
    gzFile f = gzopen((dir / "usr/share/dictd/gcide.dict.dz").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    gzwrite(f, data.data(), static_cast<unsigned>(data.size()));
    gzclose(f);
    // Digits come most significant first: 70 gives 'B' then 'G' ("BG"), and 0 gives "A".
    auto b64 = [](size_t v) {
        static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string s;
        do {
            s.insert(s.begin(), abc[v % 64]);
            v /= 64;
        } while (v);
        return s;
    };
    // The index lists the second entry first and adds one whose offset lies far past the end of
    // the data.
    std::ofstream(dir / "usr/share/dictd/gcide.index") << "Tribe\t" << b64(a.size()) << "\t" << b64(b.size()) << "\n"
                                                       << "Tribe\t" << b64(0) << "\t" << b64(a.size()) << "\n"
                                                       << "Broken\t" << b64(5000) << "\t" << b64(9) << "\n";
    Gcide g(dir.string());
    ASSERT_TRUE(g.ok());
    auto entries = g.entries("tribe");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], a);  // file order, whatever the index order
    // Look-up ignores case, and the etymology comes from the first entry's bracket.
    EXPECT_EQ(g.etymology("TRIBE"), "L. tribus, a tribe.");
    // An index line pointing past the data does not count as an entry.
    EXPECT_FALSE(g.has("broken"));
    EXPECT_TRUE(g.entries("absent").empty());
    fs::remove_all(dir);

    // A folder without the package leaves the reader not ok rather than throwing.
    Gcide missing((fs::temp_directory_path() / "etym-no-such-package").string());
    EXPECT_FALSE(missing.ok());
}

}  // namespace
