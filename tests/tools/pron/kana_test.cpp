// Katakana reading: the kana of common words, the stress mark, ッ, reduced
// vowels from the spelling, half-width output and the reading check.
#include <gtest/gtest.h>

#include <algorithm>

#include "pron/pron.h"

using namespace dbbuilder::pron;

namespace {

// One case of spelling, ARPAbet phones and the expected half-width reading.
struct KanaCase {
    const char* word;
    const char* phones;
    const char* kana;
};

// The spelling is passed along because it steers reduced vowels and spelled cues in the kana.
std::string kanaOf(const KanaCase& c) { return arpabetToKana(splitPhones(c.phones), c.word); }

// Each case must match exactly and also pass isValidReading; the trace names the word and phones
// so a failing entry can be found.
void expectReadings(const std::vector<KanaCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.phones);
        const std::string kana = kanaOf(c);
        EXPECT_EQ(kana, c.kana);
        EXPECT_TRUE(isValidReading(kana)) << kana;
    }
}

}  // namespace

// The ';' goes before the mora of the primary stress, so in "attribution" it stands before ﾋﾞｭｰ
// and not before the secondary-stressed ｱ.
TEST(KanaReading, CommonWords) {
    expectReadings({
        {"come", "K AH1 M", ";ｶﾑ"},
        {"tribe", "T R AY1 B", "ﾄ;ﾗｲﾌﾞ"},
        {"attribution", "AE2 T R IH0 B Y UW1 SH AH0 N", "ｱﾄﾘ;ﾋﾞｭｰｼｮﾝ"},
        {"car", "K AA1 R", ";ｶｰ"},
        {"father", "F AA1 DH ER0", ";ﾌｧｰｻﾞｰ"},
        {"dog", "D AO1 G", ";ﾄﾞｯｸﾞ"},
        {"air", "EH1 R", ";ｴｱ"},
        {"ear", "IY1 R", ";ｲｱ"},
        {"hurry", "HH ER1 IY0", ";ﾊｰﾘｰ"},
        {"little", "L IH1 T AH0 L", ";ﾘﾄﾙ"},
        {"button", "B AH1 T AH0 N", ";ﾊﾞﾄｩﾝ"},
        {"door", "D AO1 R", ";ﾄﾞｱ"},
        {"water", "W AO1 T ER0", ";ｳｫｰﾀｰ"},
        {"nation", "N EY1 SH AH0 N", ";ﾈｲｼｮﾝ"},
        {"famous", "F EY1 M AH0 S", ";ﾌｪｲﾏｽ"},
        {"table", "T EY1 B AH0 L", ";ﾃｲﾌﾞﾙ"},
        {"cat", "K AE1 T", ";ｷｬｯﾄ"},
        {"bed", "B EH1 D", ";ﾍﾞｯﾄﾞ"},
    });
}

// Glides and clusters: W and Y merge with the next vowel into small-kana syllables, TH and DH map
// to ｼ and ﾃﾞｨ, NG before a vowel adds ｶﾞ, and TH or DH before S or Z is written once.
TEST(KanaReading, KanaGridAndGlides) {
    expectReadings({
        {"tea", "T IY1", ";ﾃｨｰ"},
        {"deep", "D IY1 P", ";ﾃﾞｨｰﾌﾟ"},
        {"fan", "F AE1 N", ";ﾌｧﾝ"},
        {"van", "V AE1 N", ";ｳﾞｧﾝ"},
        {"we", "W IY1", ";ｳｨｰ"},
        {"well", "W EH1 L", ";ｳｪﾙ"},
        {"view", "V Y UW1", ";ｳﾞｭｰ"},
        {"music", "M Y UW1 Z IH0 K", ";ﾐｭｰｼﾞｯｸ"},
        {"beautiful", "B Y UW1 T AH0 F AH0 L", ";ﾋﾞｭｰﾃｨﾌﾙ"},
        {"question", "K W EH1 S CH AH0 N", ";ｸｪｽﾁｮﾝ"},
        {"yes", "Y EH1 S", ";ｲｪｽ"},
        {"this", "DH IH1 S", ";ﾃﾞｨｽ"},
        {"think", "TH IH1 NG K", ";ｼﾝｸ"},
        {"singer", "S IH1 NG ER0", ";ｼﾝｶﾞｰ"},
        {"long", "L AO1 NG", ";ﾛﾝｸﾞ"},
        {"number", "N AH1 M B ER0", ";ﾅﾝﾊﾞｰ"},
        {"power", "P AW1 ER0", ";ﾊﾟﾜｰ"},
        {"fire", "F AY1 ER0", ";ﾌｧｲｱｰ"},
        {"million", "M IH1 L Y AH0 N", ";ﾐﾘｵﾝ"},
        {"cats", "K AE1 T S", ";ｷｬｯﾂ"},
        {"kids", "K IH1 D Z", ";ｷｯｽﾞ"},
        {"clothes", "K L OW1 DH Z", "ｸ;ﾛｳｽﾞ"},  // th + s/z written once
        {"months", "M AH1 N TH S", ";ﾏﾝｽ"},
        {"twenty", "T W EH1 N T IY0", "ﾄｩ;ｳｪﾝﾃｨｰ"},
        {"edward", "EH1 D W ER0 D", ";ｴﾄﾞﾜｰﾄﾞ"},
        {"pizza", "P IY1 T S AH0", ";ﾋﾟｰﾂｧ"},
        {"genuine", "JH EH1 N Y AH0 W AH0 N", ";ｼﾞｪﾆｭｲﾝ"},
    });
}

// EY and OW give ｲ and ｳ rather than a long mark, and EH R gives ｴｱ only when the spelling shows
// an air sound, so "marry" and "character" read with ｱ-row kana.
TEST(KanaReading, LongVowelsDiphthongsAndRColour) {
    expectReadings({
        {"make", "M EY1 K", ";ﾒｲｸ"},
        {"home", "HH OW1 M", ";ﾎｳﾑ"},
        {"time", "T AY1 M", ";ﾀｲﾑ"},
        {"house", "HH AW1 S", ";ﾊｳｽ"},
        {"boy", "B OY1", ";ﾎﾞｲ"},
        {"food", "F UW1 D", ";ﾌｰﾄﾞ"},
        {"talk", "T AO1 K", ";ﾄｰｸ"},
        {"here", "HH IY1 R", ";ﾋｱ"},
        {"tour", "T UH1 R", ";ﾄｩｱ"},
        {"for", "F AO1 R", ";ﾌｫｰ"},
        {"parent", "P EH1 R AH0 N T", ";ﾍﾟｱﾚﾝﾄ"},
        {"very", "V EH1 R IY0", ";ｳﾞｪﾘｰ"},
        {"wearing", "W EH1 R IH0 NG", ";ｳｪｱﾘﾝｸﾞ"},
        {"necessary", "N EH1 S AH0 S EH2 R IY0", ";ﾈｾｾﾘｰ"},  // secondary -ary: no エア
        {"marry", "M EH1 R IY0", ";ﾏﾘｰ"},
        {"character", "K EH1 R IH0 K T ER0", ";ｷｬﾘｸﾀｰ"},  // a before r: [æ] unless it is an air
        {"caring", "K EH1 R IH0 NG", ";ｹｱﾘﾝｸﾞ"},
        {"nearest", "N IH1 R AH0 S T", ";ﾆｱﾚｽﾄ"},
        {"fall", "F AA1 L", ";ﾌｫｰﾙ"},   // the dictionary's [ɑ] spelled a before l
        {"caught", "K AA1 T", ";ｺｰﾄ"},
        {"father", "F AA1 DH ER0", ";ﾌｧｰｻﾞｰ"},
        {"world", "W ER1 L D", ";ﾜｰﾙﾄﾞ"},
        {"idea", "AY0 D IY1 AH0", "ｱｲ;ﾃﾞｨｱ"},
        {"babies", "B EY1 B IY0 Z", ";ﾍﾞｲﾋﾞｰｽﾞ"},
        {"react", "R IY0 AE1 K T", "ﾘ;ｱｸﾄ"},
    });
}

// ｯ goes after a short stressed or secondary-stressed vowel before a final stop, stop plus s or
// -ed, a doubled letter or -ic; a long vowel, a nasal in between, a stop that is not final, or the
// -ed after t gets none.
TEST(KanaReading, DoubledConsonantBeforeAFinalStop) {
    expectReadings({
        {"back", "B AE1 K", ";ﾊﾞｯｸ"},       // final stop
        {"box", "B AA1 K S", ";ﾊﾞｯｸｽ"},      // stop + s
        {"stopped", "S T AA1 P T", "ｽ;ﾀｯﾌﾟﾄ"},  // stop + -ed
        {"fish", "F IH1 SH", ";ﾌｨｯｼｭ"},
        {"bridge", "B R IH1 JH", "ﾌﾞ;ﾘｯｼﾞ"},
        {"happy", "HH AE1 P IY0", ";ﾊｯﾋﾟｰ"},  // pp
        {"public", "P AH1 B L IH0 K", ";ﾊﾟﾌﾞﾘｯｸ"},  // -ic
        {"meet", "M IY1 T", ";ﾐｰﾄ"},        // long vowel: none
        {"camp", "K AE1 M P", ";ｷｬﾝﾌﾟ"},     // not after the vowel: none
        {"letter", "L EH1 T ER0", ";ﾚﾀｰ"},   // not final: none
        // Unstressed short vowels double as loanwords do: ticket, village.
        {"ticket", "T IH1 K AH0 T", ";ﾃｨｹｯﾄ"},
        {"village", "V IH1 L IH0 JH", ";ｳﾞｨﾘｯｼﾞ"},
        {"wanted", "W AO1 N T IH0 D", ";ｳｫｰﾝﾃｨﾄﾞ"},  // not the -ed after t
        {"carried", "K AE1 R IY0 D", ";ｷｬﾘﾄﾞ"},     // long vowel: none
        {"robot", "R OW1 B AA2 T", ";ﾛｳﾊﾞｯﾄ"},      // secondary stress counts
    });
}

// The one reduced vowel AH0 is written as its spelled letter, so lemon ends ﾓﾝ, linen ﾈﾝ and sofa
// ﾌｧ.
TEST(KanaReading, ReducedVowelsFollowTheSpelling) {
    // The same reduced vowel reads as its letter.
    expectReadings({
        {"lemon", "L EH1 M AH0 N", ";ﾚﾓﾝ"},
        {"linen", "L IH1 N AH0 N", ";ﾘﾈﾝ"},
        {"sofa", "S OW1 F AH0", ";ｿｳﾌｧ"},
        {"famous", "F EY1 M AH0 S", ";ﾌｪｲﾏｽ"},
        {"animal", "AE1 N AH0 M AH0 L", ";ｱﾆﾏﾙ"},
        {"model", "M AA1 D AH0 L", ";ﾏﾃﾞﾙ"},
        {"support", "S AH0 P AO1 R T", "ｻ;ﾎﾟｰﾄ"},
        {"begin", "B IH0 G IH1 N", "ﾋﾞ;ｷﾞﾝ"},
        {"return", "R AH0 T ER1 N", "ﾘ;ﾀｰﾝ"},
        {"today", "T AH0 D EY1", "ﾄｩ;ﾃﾞｲ"},
        {"pages", "P EY1 JH AH0 Z", ";ﾍﾟｲｼﾞｽﾞ"},
        {"careful", "K EH1 R F AH0 L", ";ｹｱﾌﾙ"},
        {"student", "S T UW1 D AH0 N T", "ｽ;ﾄｩｰﾃﾞﾝﾄ"},
        {"didn't", "D IH1 D AH0 N T", ";ﾃﾞｨﾄﾞｩﾝﾄ"},
        {"history", "HH IH1 S T ER0 IY0", ";ﾋｽﾄﾘｰ"},
        {"welcome", "W EH1 L K AH0 M", ";ｳｪﾙｶﾑ"},
        {"needed", "N IY1 D AH0 D", ";ﾆｰﾃﾞｨﾄﾞ"},
        {"manage", "M AE1 N AH0 JH", ";ﾏﾆｯｼﾞ"},
        {"usually", "Y UW1 ZH AH0 W AH0 L IY0", ";ﾕｰｼﾞｭｱﾘｰ"},
    });
}

// Without a spelling only validity is checked, and "HH M", with no vowel at all, must still get
// exactly one mark.
TEST(KanaReading, WithoutASpellingStillOneMarkAndHalfWidth) {
    for (const char* phones : {"K AH1 M", "AE2 T R IH0 B Y UW1 SH AH0 N", "L IH1 T AH0 L", "HH M", "AH0"}) {
        SCOPED_TRACE(phones);
        const std::string kana = arpabetToKana(splitPhones(phones), "");
        EXPECT_TRUE(isValidReading(kana)) << kana;
    }
}

// Two primaries put the mark before the last; no primary puts it before the first secondary, as in
// upon; with neither, it goes before the first vowel.
TEST(KanaReading, MarkGoesBeforeTheMainStress) {
    // Primary on the last of two stresses; otherwise the first secondary; else the first vowel.
    expectReadings({
        {"fourteen", "F AO1 R T IY1 N", "ﾌｫｰ;ﾃｨｰﾝ"},
        {"upon", "AH0 P AA2 N", "ｱ;ﾊﾟﾝ"},
        {"a", "AH0", ";ｱ"},
    });
}

// A voiced or half-voiced kana splits into its half-width base plus a separate mark, small kana
// keep their size, and ASCII prefixes, ';' and spaces pass through unchanged.
TEST(HalfWidth, ConvertsEveryKanaWeWrite) {
    struct Case {
        const char* full;
        const char* half;
    };
    const std::vector<Case> cases = {
        {"ガギグゲゴ", "ｶﾞｷﾞｸﾞｹﾞｺﾞ"}, {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"}, {"ヴァ", "ｳﾞｧ"},
        {"ッャュョァィゥェォ", "ｯｬｭｮｧｨｩｪｫ"}, {"ー", "ｰ"}, {"ン", "ﾝ"}, {"n;ア v", "n;ｱ v"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(toHalfWidthKatakana(c.full), c.half) << c.full;
}

// A valid reading has exactly one ';', an optional lower-case prefix such as n, na, adv or v,
// single spaces between readings, and only half-width katakana and '-'; a long mark or voicing
// mark right after ';', a trailing or doubled ';', full-width or Latin kana, an unknown prefix, an
// invalid byte, or a prefix with no reading after it are all rejected.
TEST(ReadingCheck, AcceptsStoredReadingsRejectsBrokenOnes) {
    for (const char* good : {";ｶﾑ", "ﾄ;ﾗｲﾌﾞ", "ｱﾄﾘ;ﾋﾞｭｰｼｮﾝ", "vｱﾄ;ﾘﾋﾞｭｰﾄ n;ｱﾄﾘﾋﾞｭｰﾄ", "na;ｶﾑ", "adv;ｶﾑ", "ｶ;ﾑ-ｶﾑ"}) {
        EXPECT_TRUE(isValidReading(good)) << good;
    }
    for (const char* bad : {"", "ｶﾑ", ";ｶ;ﾑ", ";カム", ";ｰｶ", ";ﾞｶ", " ;ｶﾑ", ";ｶﾑ ", ";ｶﾑ  ;ｶﾑ", "x;ｶﾑ", "ｶﾑ;",
                            ";;ｶﾑ", ";ka", "n;ｶﾑ v", ";ｶ\xff"}) {
        EXPECT_FALSE(isValidReading(bad)) << bad;
    }
}
