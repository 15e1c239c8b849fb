// ARPAbet -> katakana reading.
//
// Every vowel makes one kana group with the consonant before it (its onset):
// "K AH1 M" -> カ + ム. Consonants without a vowel of their own take the
// usual loanword vowel (ト, ド, チ, ジ, シュ, otherwise the u-column), n is ン.
// Long vowels take ー, diphthongs エイ/オウ/アイ/アウ/オイ, vowels before a
// closing r エア/イア/ウア/オー/アー, reduced vowels follow the spelling, and a
// stressed short vowel before a final stop doubles it with ッ. The reading is
// assembled in full-width katakana and converted to half-width at the end.
#include <array>

#include "pron/detail.h"
#include "pron/pron.h"

namespace dbbuilder::pron {

namespace {

using detail::Ph;
using detail::Phone;
using detail::Word;

enum Col { kA, kI, kU, kE, kO };

using Row = std::array<const char*, 5>;

// The plain kana row of a consonant starting a syllable.
Row row(Ph c) {
    switch (c) {
    case Ph::K: return {"カ", "キ", "ク", "ケ", "コ"};
    case Ph::G: case Ph::NG: return {"ガ", "ギ", "グ", "ゲ", "ゴ"};
    case Ph::S: case Ph::TH: return {"サ", "シ", "ス", "セ", "ソ"};
    case Ph::Z: return {"ザ", "ジ", "ズ", "ゼ", "ゾ"};
    case Ph::DH: return {"ザ", "ディ", "ズ", "ゼ", "ゾ"};
    case Ph::SH: return {"シャ", "シ", "シュ", "シェ", "ショ"};
    case Ph::ZH: case Ph::JH: return {"ジャ", "ジ", "ジュ", "ジェ", "ジョ"};
    case Ph::CH: return {"チャ", "チ", "チュ", "チェ", "チョ"};
    case Ph::T: return {"タ", "ティ", "トゥ", "テ", "ト"};
    case Ph::D: return {"ダ", "ディ", "ドゥ", "デ", "ド"};
    case Ph::N: return {"ナ", "ニ", "ヌ", "ネ", "ノ"};
    case Ph::HH: return {"ハ", "ヒ", "フ", "ヘ", "ホ"};
    case Ph::F: return {"ファ", "フィ", "フ", "フェ", "フォ"};
    case Ph::V: return {"ヴァ", "ヴィ", "ヴ", "ヴェ", "ヴォ"};
    case Ph::B: return {"バ", "ビ", "ブ", "ベ", "ボ"};
    case Ph::P: return {"パ", "ピ", "プ", "ペ", "ポ"};
    case Ph::M: return {"マ", "ミ", "ム", "メ", "モ"};
    case Ph::Y: return {"ヤ", "イ", "ユ", "イェ", "ヨ"};
    case Ph::R: case Ph::L: return {"ラ", "リ", "ル", "レ", "ロ"};
    case Ph::W: return {"ワ", "ウィ", "ウ", "ウェ", "ウォ"};
    default: return {"ア", "イ", "ウ", "エ", "オ"};
    }
}

// The i-column kana of a consonant, used to build its palatal forms (キ + ャ).
bool palatalizable(Ph c) {
    switch (c) {
    case Ph::K: case Ph::G: case Ph::N: case Ph::HH: case Ph::B: case Ph::P: case Ph::M: case Ph::R: case Ph::L:
    case Ph::F: case Ph::V: case Ph::T: case Ph::D:
        return true;
    default:
        return false;
    }
}

const char* palatalStem(Ph c) {
    switch (c) {
    case Ph::K: return "キ";
    case Ph::G: return "ギ";
    case Ph::N: return "ニ";
    case Ph::HH: return "ヒ";
    case Ph::B: return "ビ";
    case Ph::P: return "ピ";
    case Ph::M: return "ミ";
    case Ph::R: case Ph::L: return "リ";
    case Ph::F: return "フ";
    case Ph::V: return "ヴ";
    case Ph::T: return "テ";
    case Ph::D: return "デ";
    default: return "イ";
    }
}

// A consonant with no vowel of its own.
std::string coda(Ph c) {
    switch (c) {
    case Ph::B: return "ブ";
    case Ph::CH: return "チ";
    case Ph::D: return "ド";
    case Ph::DH: return "ズ";
    case Ph::F: return "フ";
    case Ph::G: return "グ";
    case Ph::HH: return "フ";
    case Ph::JH: return "ジ";
    case Ph::K: return "ク";
    case Ph::L: return "ル";
    case Ph::M: return "ム";
    case Ph::N: return "ン";
    case Ph::NG: return "ング";
    case Ph::P: return "プ";
    case Ph::R: return "ル";
    case Ph::S: return "ス";
    case Ph::SH: return "シュ";
    case Ph::T: return "ト";
    case Ph::TH: return "ス";
    case Ph::V: return "ヴ";
    case Ph::W: return "ウ";
    case Ph::Y: return "イ";
    case Ph::Z: return "ズ";
    case Ph::ZH: return "ジュ";
    default: return {};
    }
}

struct Onset {
    // kLabial: K/G + W (クワ, グィ); kTs: T + S (ピーツァ)
    enum Kind { kNone, kPlain, kPalatal, kLabial, kTs } kind = kNone;
    Ph c = Ph::AA;
};

std::string syllable(const Onset& o, Col col, bool palatalA) {
    static const Row kLabialK = {"クワ", "クィ", "ク", "クェ", "クォ"};
    static const Row kLabialG = {"グワ", "グィ", "グ", "グェ", "グォ"};
    static const Row kSmallY = {"ャ", "ィ", "ュ", "ェ", "ョ"};
    static const Row kTsRow = {"ツァ", "ツィ", "ツ", "ツェ", "ツォ"};
    switch (o.kind) {
    case Onset::kNone: return row(Ph::AA)[col];
    case Onset::kTs: return kTsRow[col];
    case Onset::kLabial: return (o.c == Ph::G ? kLabialG : kLabialK)[col];
    case Onset::kPalatal:
        if (col == kI || col == kE) return row(o.c)[col];
        return std::string(palatalStem(o.c)) + kSmallY[col];
    case Onset::kPlain:
        // [æ] after k and g sounds palatal to Japanese ears: キャット, ギャップ.
        if (palatalA && col == kA && (o.c == Ph::K || o.c == Ph::G)) return o.c == Ph::K ? "キャ" : "ギャ";
        return row(o.c)[col];
    }
    return {};
}

struct VowelKana {
    bool silent = false;  // a syllabic l spelled -le: the consonants carry it
    Col col = kA;
    std::string tail;      // ー, イ, ウ, ア, イアー ...
    bool absorbsR = false; // the closing r is part of this vowel's kana
    bool palatalA = false; // [æ]
};

// Only a plural's s or z follows vowel i (-ies, -es).
bool endsInInflection(const Word& w, int i) {
    if (i + 2 != w.size()) return false;
    return w.is(i + 1, Ph::S) || w.is(i + 1, Ph::Z);
}

// The vowel column of a reduced vowel, from its spelling.
Col reducedColumn(const Word& w, int i) {
    const char letter = w.reducedLetter(i);
    const std::string_view before = w.lettersBefore(i);
    const bool firstVowel = [&] {
        for (int k = 0; k < i; ++k)
            if (w.vowelAt(k)) return false;
        return true;
    }();
    switch (letter) {
    case 'e':
        // Unstressed re-, de-, be-, pre- sound i: ビギン, リターン.
        if (firstVowel && (before == "r" || before == "d" || before == "b" || before == "pr")) return kI;
        // The -es of a plural and the -ed after t, d sound i: ペイジズ, ニーディド.
        if (w.grapheme(i) == "e" && (endsInInflection(w, i) || (i + 2 == w.size() && w.is(i + 1, Ph::D) &&
                                                                (w.is(i - 1, Ph::T) || w.is(i - 1, Ph::D)))))
            return kI;
        return kE;
    case 'i': return kI;
    case 'a':
        // -age: マニッジ, カーリッジ.
        if (w.grapheme(i) == "a" && i + 2 == w.size() && w.is(i + 1, Ph::JH) && w.lettersAfter(i) == "ge") return kI;
        return kA;
    case 'o':
        // to-: トゥデイ, トゥゲザー.
        if (firstVowel && before == "t") return kU;
        // -come, -some: ウェルカム, ハンサム.
        if (w.grapheme(i) == "o" && w.lettersAfter(i) == "me") return kA;
        return kO;
    case 'u': {
        // -ful, -ul: ビューティフル.
        const std::string_view after = w.lettersAfter(i);
        if (w.is(i + 1, Ph::L) && !after.empty() && after[0] == 'l') return kU;
        return kA;
    }
    default: return kA;
    }
}

bool endsWithAny(std::string_view s, std::initializer_list<std::string_view> ends) {
    for (auto e : ends)
        if (s.size() >= e.size() && s.substr(s.size() - e.size()) == e) return true;
    return false;
}

VowelKana vowelKana(const Word& w, int i) {
    VowelKana v;
    const Phone& p = w.at(i);
    const bool stressed = p.stress > 0;
    const bool last = i + 1 == w.size();
    const bool rClose = w.beforeFinalR(i);
    switch (p.ph) {
    case Ph::AA:
        v.col = kA;
        v.absorbsR = rClose;
        v.tail = (rClose || w.longAA(i)) ? "ー" : "";
        break;
    case Ph::AE:
        v.col = kA;
        v.palatalA = true;
        v.absorbsR = rClose;
        v.tail = rClose ? "ー" : "";
        break;
    case Ph::AH:
        if (stressed) {
            v.col = kA;
            v.absorbsR = rClose;
            v.tail = rClose ? "ー" : "";
        } else if (w.syllabicSchwa(i)) {
            // -le: the consonants speak alone (リトル); syllabic n after t/d/s/z/v/f
            // keeps a u-column kana (バトゥン, シーズン); -el, -al keep their vowel.
            if (w.is(i + 1, Ph::N)) {
                // A closing -n reads ン after a u-column kana (バトゥン); before t the
                // spelling shows through (ストゥーデント), but not in -n't (ディドゥント).
                const bool closing = !w.is(i + 2, Ph::T) || w.grapheme(i).empty();
                v.col = closing ? kU : reducedColumn(w, i);
            } else if (w.grapheme(i).empty()) {
                v.silent = true;
            } else {
                v.col = reducedColumn(w, i);
            }
        } else {
            v.col = reducedColumn(w, i);
        }
        break;
    case Ph::AO:
        v.col = kO;
        if (rClose) {
            v.absorbsR = true;
            // A closing -oor, -ore, -oar reads オア: ドア, モア, ストア.
            const bool rEnds = [&] {
                for (int k = i + 2; k < w.size(); ++k)
                    if (!w.is(k, Ph::Z) && !w.is(k, Ph::D)) return false;
                return true;
            }();
            const std::string_view s = w.letters();
            v.tail = (rEnds && endsWithAny(s, {"oor", "ore", "oar", "oors", "ores", "oars", "oored", "ored"})) ? "ア" : "ー";
        } else {
            v.tail = w.shortAO(i) ? "" : "ー";
        }
        break;
    case Ph::AW:
        v.col = kA;
        v.absorbsR = rClose;
        // power, hour: the glide is written by the ワ of the ending.
        v.tail = rClose ? "ウアー" : w.is(i + 1, Ph::ER) ? "" : "ウ";
        break;
    case Ph::AY:
        v.col = kA;
        v.absorbsR = rClose;
        v.tail = rClose ? "イアー" : "イ";
        break;
    case Ph::EH: {
        v.col = kE;
        v.absorbsR = rClose;
        // エア: air, parent, wearing; not the secondary stress of -ary (ネセセリー).
        if (rClose || (w.beforeRVowel(i) && w.airSpelled(i) && p.stress == 1)) v.tail = "ア";
        break;
    }
    case Ph::ER:
        if (!stressed && w.vowelAt(i + 1)) {
            // every, history, natural: the r opens the next syllable.
            const char l = w.reducedLetter(i);
            v.col = l == 'e' ? kE : l == 'o' ? kO : l == 'i' ? kI : kA;
        } else {
            v.col = kA;
            v.tail = "ー";
        }
        break;
    case Ph::EY:
        v.col = kE;
        v.absorbsR = rClose;
        v.tail = rClose ? "ア" : "イ";
        break;
    case Ph::IH:
    case Ph::IY: {
        v.col = kI;
        v.absorbsR = rClose;
        const std::string g = w.grapheme(i);
        if (rClose || (stressed && w.beforeRVowel(i) && (g == "ea" || g == "ee" || g == "ei" || g == "ie"))) {
            v.tail = "ア";  // ear, here; nearest, hearing
        } else if (p.ph == Ph::IY && stressed) {
            // Short before a reduced vowel: アイディア, ミュージアム.
            v.tail = w.is(i + 1, Ph::AH) && w.at(i + 1).stress == 0 ? "" : "ー";
        } else if (p.ph == Ph::IY && (last || endsInInflection(w, i))) {
            v.tail = "ー";  // city, parties
        }
        break;
    }
    case Ph::OW:
        v.col = kO;
        v.absorbsR = rClose;
        v.tail = rClose ? "ー" : "ウ";
        break;
    case Ph::OY:
        v.col = kO;
        v.absorbsR = rClose;
        v.tail = rClose ? "イアー" : "イ";
        break;
    case Ph::UH:
        v.col = kU;
        v.absorbsR = rClose;
        v.tail = rClose ? "ア" : "";
        break;
    case Ph::UW:
        v.col = kU;
        v.absorbsR = rClose;
        v.tail = rClose ? "ア" : (stressed || last) ? "ー" : "";
        break;
    default:
        break;
    }
    return v;
}

bool isShortVowel(const Word& w, int i) {
    switch (w.at(i).ph) {
    case Ph::AE: case Ph::EH: case Ph::IH: case Ph::AH: case Ph::UH: return true;
    case Ph::AA: return !w.longAA(i);
    case Ph::AO: return w.shortAO(i);
    default: return false;
    }
}

// ッ after vowel i: a short vowel before a final stop (cat, bed, box, cats,
// stopped; unstressed as in loanwords: music, ticket, village) and pp after
// a stressed one (happy, apple).
bool doubles(const Word& w, int i) {
    const int c = i + 1;
    if (c >= w.size() || w.vowelAt(c)) return false;
    const Ph cp = w.at(c).ph;
    const bool stopLike = detail::isStop(cp) || cp == Ph::SH;
    if (!stopLike || !isShortVowel(w, i)) return false;
    const std::string g = w.grapheme(c);
    // What follows the stop: nothing, one s/z, or a t/d spelled -ed.
    const bool finalStop = [&] {
        if (c + 1 == w.size()) return true;
        if (c + 2 != w.size()) return false;
        const Ph n = w.at(c + 1).ph;
        if (n == Ph::S || n == Ph::Z) return true;
        if (n == Ph::T || n == Ph::D) return w.grapheme(c + 1) == "ed";
        return false;
    }();
    if (w.at(i).stress > 0) {
        if (finalStop) return true;
        return cp == Ph::P && g == "pp";
    }
    if (!finalStop || w.is(i, Ph::AA) || w.is(i, Ph::AO)) return false;
    // A reduced vowel spelled by one or two letters, before a stop spelled by
    // one letter or -ck, -dge, -tch: pilot, budget, wicked; not -ed after t, d
    // (wanted) where the ending reads ディド.
    if (w.grapheme(i).size() > 2) return false;
    if (g.size() > 1 && g != "ck" && g != "dg" && g != "tch" && g != "ch" && g != "sh") return false;
    const bool edAfterTD = cp == Ph::D && c + 1 == w.size() && w.grapheme(i) == "e" && g == "d" &&
                           (w.is(i - 1, Ph::T) || w.is(i - 1, Ph::D));
    return !edAfterTD;
}

}  // namespace

std::string arpabetToKana(const std::vector<std::string>& phones, std::string_view spelling) {
    const Word w(phones, spelling);
    const int n = w.size();
    std::vector<VowelKana> vk(static_cast<std::size_t>(n));
    std::vector<Onset> onset(static_cast<std::size_t>(n));
    std::vector<bool> used(static_cast<std::size_t>(n), false);  // consonant spoken with a vowel
    std::vector<bool> glideI(static_cast<std::size_t>(n), false); // y spelled i: ミリオン
    auto U = [](int k) { return static_cast<std::size_t>(k); };

    for (int i = 0; i < n; ++i)
        if (w.vowelAt(i)) vk[U(i)] = vowelKana(w, i);

    for (int i = 0; i < n; ++i) {
        if (!w.vowelAt(i) || vk[U(i)].silent) continue;
        const int j = i - 1;
        Onset& o = onset[U(i)];
        if (j >= 0 && !w.vowelAt(j) && !used[U(j)]) {
            const Ph c = w.at(j).ph;
            const bool consBefore = j >= 1 && !w.vowelAt(j - 1) && !used[U(j - 1)];
            const Col col = vk[U(i)].col;
            if (c == Ph::Y && consBefore && w.grapheme(j) == "i") {
                // The y of million, onion, senior is written as its own イ.
                glideI[U(j)] = true;
                used[U(j - 1)] = true;
            } else if (c == Ph::Y && consBefore && palatalizable(w.at(j - 1).ph) && (col == kA || col == kU || col == kO)) {
                o = {Onset::kPalatal, w.at(j - 1).ph};
                used[U(j)] = used[U(j - 1)] = true;
            } else if (c == Ph::Y && consBefore &&
                       (w.is(j - 1, Ph::CH) || w.is(j - 1, Ph::JH) || w.is(j - 1, Ph::SH) || w.is(j - 1, Ph::ZH))) {
                o = {Onset::kPlain, w.at(j - 1).ph};
                used[U(j)] = used[U(j - 1)] = true;
            } else if (c == Ph::W && consBefore && (w.is(j - 1, Ph::K) || w.is(j - 1, Ph::G))) {
                o = {Onset::kLabial, w.at(j - 1).ph};
                used[U(j)] = used[U(j - 1)] = true;
            } else if (c == Ph::S && consBefore && w.is(j - 1, Ph::T)) {
                o = {Onset::kTs, Ph::S};  // pizza, Nazi
                used[U(j)] = used[U(j - 1)] = true;
            } else if (c == Ph::NG) {
                o = {Onset::kPlain, Ph::NG};  // ン stays; the vowel takes ガ-row: シンガー
            } else {
                o = {Onset::kPlain, c};
                used[U(j)] = true;
            }
        } else if (j >= 0 && w.is(j, Ph::ER)) {
            o = {Onset::kPlain, Ph::R};  // hurry: ハー + リー
        } else if (j >= 0 && w.is(j, Ph::AW) && w.is(i, Ph::ER)) {
            o = {Onset::kPlain, Ph::W};  // power, hour: パワー, アワー
        }
        if (vk[U(i)].absorbsR) used[U(i + 1)] = true;
    }

    const int mainStress = w.mainStress();
    std::string out;
    for (int i = 0; i < n; ++i) {
        const Phone& p = w.at(i);
        if (w.vowelAt(i)) {
            const VowelKana& v = vk[U(i)];
            if (v.silent) continue;
            if (i == mainStress) out += ';';
            out += syllable(onset[U(i)], v.col, v.palatalA);
            out += v.tail;
            if (doubles(w, i)) out += "ッ";
            continue;
        }
        if (used[U(i)]) continue;
        if (glideI[U(i)]) {
            out += syllable({Onset::kPlain, w.at(i - 1).ph}, kI, false);
            continue;
        }
        const bool nextFree = i + 1 < n && !w.vowelAt(i + 1) && !used[U(i + 1)];
        switch (p.ph) {
        case Ph::M:
            out += (w.is(i + 1, Ph::P) || w.is(i + 1, Ph::B) || w.is(i + 1, Ph::M)) ? "ン" : "ム";
            break;
        case Ph::NG:
            out += (w.vowelAt(i + 1) || w.is(i + 1, Ph::K) || w.is(i + 1, Ph::G)) ? "ン" : "ング";
            break;
        case Ph::T:
            if (nextFree && w.is(i + 1, Ph::S)) {
                out += "ツ";  // cats, sports
                used[U(i + 1)] = true;
            } else {
                out += w.is(i + 1, Ph::W) && !w.vowelAt(i - 1) ? "トゥ" : "ト";  // twenty; between
            }
            break;
        case Ph::D:
            if (nextFree && w.is(i + 1, Ph::Z)) {
                out += "ズ";  // kids, friends
                used[U(i + 1)] = true;
            } else {
                out += w.is(i + 1, Ph::W) && !w.vowelAt(i - 1) ? "ドゥ" : "ド";  // dwell; Edward
            }
            break;
        case Ph::DH:
        case Ph::TH:
            // clothes, months: the s or z after th is not written twice.
            if (nextFree && (w.is(i + 1, Ph::Z) || w.is(i + 1, Ph::S))) {
                out += coda(w.at(i + 1).ph);
                used[U(i + 1)] = true;
            } else {
                out += coda(p.ph);
            }
            break;
        default:
            out += coda(p.ph);
            break;
        }
    }
    if (mainStress < 0) out.insert(0, ";");  // no vowel at all: keep one mark
    return toHalfWidthKatakana(out);
}

}  // namespace dbbuilder::pron
