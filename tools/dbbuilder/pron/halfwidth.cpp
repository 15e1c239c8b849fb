// Full-width -> half-width katakana, and the check of a finished reading.
#include <string>
#include <string_view>
#include <utility>

#include "pron/pron.h"

namespace dbbuilder::pron {

namespace {

struct KanaPair {
    std::string_view full, half;
};

constexpr KanaPair kKana[] = {
    {"ァ", "ｧ"}, {"ア", "ｱ"}, {"ィ", "ｨ"}, {"イ", "ｲ"}, {"ゥ", "ｩ"}, {"ウ", "ｳ"}, {"ェ", "ｪ"}, {"エ", "ｴ"},
    {"ォ", "ｫ"}, {"オ", "ｵ"}, {"カ", "ｶ"}, {"ガ", "ｶﾞ"}, {"キ", "ｷ"}, {"ギ", "ｷﾞ"}, {"ク", "ｸ"}, {"グ", "ｸﾞ"},
    {"ケ", "ｹ"}, {"ゲ", "ｹﾞ"}, {"コ", "ｺ"}, {"ゴ", "ｺﾞ"}, {"サ", "ｻ"}, {"ザ", "ｻﾞ"}, {"シ", "ｼ"}, {"ジ", "ｼﾞ"},
    {"ス", "ｽ"}, {"ズ", "ｽﾞ"}, {"セ", "ｾ"}, {"ゼ", "ｾﾞ"}, {"ソ", "ｿ"}, {"ゾ", "ｿﾞ"}, {"タ", "ﾀ"}, {"ダ", "ﾀﾞ"},
    {"チ", "ﾁ"}, {"ヂ", "ﾁﾞ"}, {"ッ", "ｯ"}, {"ツ", "ﾂ"}, {"ヅ", "ﾂﾞ"}, {"テ", "ﾃ"}, {"デ", "ﾃﾞ"}, {"ト", "ﾄ"},
    {"ド", "ﾄﾞ"}, {"ナ", "ﾅ"}, {"ニ", "ﾆ"}, {"ヌ", "ﾇ"}, {"ネ", "ﾈ"}, {"ノ", "ﾉ"}, {"ハ", "ﾊ"}, {"バ", "ﾊﾞ"},
    {"パ", "ﾊﾟ"}, {"ヒ", "ﾋ"}, {"ビ", "ﾋﾞ"}, {"ピ", "ﾋﾟ"}, {"フ", "ﾌ"}, {"ブ", "ﾌﾞ"}, {"プ", "ﾌﾟ"}, {"ヘ", "ﾍ"},
    {"ベ", "ﾍﾞ"}, {"ペ", "ﾍﾟ"}, {"ホ", "ﾎ"}, {"ボ", "ﾎﾞ"}, {"ポ", "ﾎﾟ"}, {"マ", "ﾏ"}, {"ミ", "ﾐ"}, {"ム", "ﾑ"},
    {"メ", "ﾒ"}, {"モ", "ﾓ"}, {"ャ", "ｬ"}, {"ヤ", "ﾔ"}, {"ュ", "ｭ"}, {"ユ", "ﾕ"}, {"ョ", "ｮ"}, {"ヨ", "ﾖ"},
    {"ラ", "ﾗ"}, {"リ", "ﾘ"}, {"ル", "ﾙ"}, {"レ", "ﾚ"}, {"ロ", "ﾛ"}, {"ヮ", "ﾜ"}, {"ワ", "ﾜ"}, {"ヰ", "ｲ"},
    {"ヱ", "ｴ"}, {"ヲ", "ｦ"}, {"ン", "ﾝ"}, {"ヴ", "ｳﾞ"}, {"ヵ", "ｶ"}, {"ヶ", "ｹ"}, {"ー", "ｰ"},
};

// Decodes the UTF-8 character at s[i]; returns its length (1 for a stray byte).
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Reads the length from the lead byte: 1 below 0x80, 2 for 110xxxxx, 3 for 1110xxxx, 4 for
    // 11110xxx. A continuation byte or any other lead gives 0, and so does a character cut off by
    // the end of s; both yield U+FFFD and advance by one byte.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then shifts in six more
    // bits.
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

// The half-width katakana block from ｦ up to the semi-voiced mark ﾟ, so ﾞ and ﾟ count as kana
// here.
bool isHalfKana(char32_t c) { return c >= 0xFF66 && c <= 0xFF9F; }  // ｦ .. ﾟ

// Kana that cannot carry the stress mark: small kana, ー and the sound marks.
bool isDependentKana(char32_t c) { return (c >= 0xFF67 && c <= 0xFF70) || c == 0xFF9E || c == 0xFF9F; }

// A prefix is empty, "adv", or up to three letters drawn only from n, v, a, p (so "n", "v" or "nv"
// pass).
bool isPosPrefix(std::string_view p) {
    if (p.empty() || p == "adv") return true;
    if (p.size() > 3) return false;
    for (char c : p)
        if (c != 'n' && c != 'v' && c != 'a' && c != 'p') return false;
    return true;
}

bool isValidVariant(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && v[i] >= 'a' && v[i] <= 'z') ++i;
    if (!isPosPrefix(v.substr(0, i))) return false;
    int marks = 0, kana = 0;
    bool afterMark = false;
    while (i < v.size()) {
        char32_t c;
        i += decode(v, i, c);
        if (c == ';') {
            if (afterMark) return false;
            ++marks;
            afterMark = true;
            continue;
        }
        // The mark must sit directly before a kana that can start a syllable; a '-' or small kana
        // after ';' fails.
        if (afterMark && (!isHalfKana(c) || isDependentKana(c))) return false;
        afterMark = false;
        if (c == '-') continue;
        if (!isHalfKana(c)) return false;
        ++kana;
    }
    // Exactly one mark, at least one kana, and no trailing mark: "ﾄ;ﾗｲﾌﾞ" gives marks 1 and kana
    // 5, counting ﾞ.
    return marks == 1 && kana > 0 && !afterMark;
}

}  // namespace

std::string toHalfWidthKatakana(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        bool done = false;
        // The table is tried in order for each position, and the first full form that matches at i
        // is replaced.
        for (const auto& k : kKana) {
            if (utf8.substr(i, k.full.size()) == k.full) {
                out += k.half;
                i += k.full.size();
                done = true;
                break;
            }
        }
        // Anything not in the table is copied one byte at a time, so other UTF-8 characters pass
        // through unchanged.
        if (!done) out += utf8[i++];
    }
    return out;
}

bool isValidReading(std::string_view kana) {
    if (kana.empty()) return false;
    std::size_t start = 0;
    while (true) {
        // A double space or a trailing space yields an empty variant, which fails because it has
        // no mark.
        const std::size_t sp = kana.find(' ', start);
        const std::string_view v = kana.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start);
        if (!isValidVariant(v)) return false;
        if (sp == std::string_view::npos) return true;
        start = sp + 1;
    }
}

}  // namespace dbbuilder::pron
