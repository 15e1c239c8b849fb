/*
 * File and text helpers with no shared state. They cover whole-file reads (plain or gzip), a write
 * that replaces the target only after the new bytes are fully written, line and field splitting,
 * and ASCII-only case and whitespace handling. They also convert EUC-JP to UTF-8 through iconv,
 * encode and decode UTF-8, test Japanese scripts on top of codePoints, and read dictd base64
 * numbers. Failures are reported by throwing std::runtime_error.
 */
#include "util.h"

#include <iconv.h>
#include <zlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dbbuilder {

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open " + path);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// zlib's gzread also returns the bytes of a file that is not gzip-compressed, and a dictzip file
// reads as ordinary gzip.
std::string readGzipFile(const std::string& path) {
    gzFile g = gzopen(path.c_str(), "rb");
    if (!g) throw std::runtime_error("cannot open " + path);
    std::string out;
    char buf[1 << 16];
    int n;
    while ((n = gzread(g, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    // gzread returns 0 at the end of the data and a negative value on error; the file is closed
    // before the error is thrown.
    bool bad = n < 0;
    gzclose(g);
    if (bad) throw std::runtime_error("corrupt gzip data in " + path);
    return out;
}

// Writes to path + ".tmp" and renames it over path, so a failed write leaves path as it was; the
// inner scope closes and flushes the stream before the rename.
void writeFile(const std::string& path, std::string_view bytes) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) throw std::runtime_error("cannot write " + tmp);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

// A last line without a newline is kept, a trailing newline adds no empty line, blank lines inside
// are kept, and only one CR before each LF is removed: "a\r\n\nb" gives {"a", "", "b"}, and ""
// gives no lines.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t e = end;
        if (e > start && text[e - 1] == '\r') --e;
        out.emplace_back(text.substr(start, e - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

// Always returns at least one field, and each separator starts a new one, so "a,,b" gives {"a",
// "", "b"} and "" gives {""}.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// Strips only space, tab, CR and LF; the result views the caller's characters.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Only ASCII A–Z change; other bytes, UTF-8 sequences included, pass through.
std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isAllLower(std::string_view s) {
    for (char c : s)
        if (c >= 'A' && c <= 'Z') return false;
    return true;
}

// substr clamps to the string, so a prefix longer than s never matches.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// Output starts at twice the input plus 16 bytes. On E2BIG the buffer doubles, and the output
// pointer is rebuilt from the byte count already written, since resize may move the data. Any
// other conversion error skips one input byte and continues, so bad bytes are dropped rather than
// reported.
std::string eucJpToUtf8(std::string_view euc) {
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert EUC-JP");
    std::string out(euc.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(euc.data());
    size_t inLeft = euc.size();
    char* o = out.data();
    size_t oLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                size_t used = static_cast<size_t>(o - out.data());
                out.resize(out.size() * 2);
                o = out.data() + used;
                oLeft = out.size() - used;
                continue;
            }
            // An invalid byte: skip it, as the dictionary has a few stray ones.
            ++in;
            --inLeft;
        }
    }
    // Shrinks the result to the bytes actually produced.
    out.resize(static_cast<size_t>(o - out.data()));
    iconv_close(cd);
    return out;
}

// The lead byte alone sets the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
// anything else four, continuation bytes included. Each following byte adds its low six bits; a
// sequence cut off by the end of the string uses only the bytes present.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Encodes each value by range into one to four UTF-8 bytes, the inverse of codePoints for
// well-formed input.
std::string fromCodePoints(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

size_t utf8Length(std::string_view s) { return codePoints(s).size(); }

bool isHiragana(char32_t c) { return c >= 0x3041 && c <= 0x309F; }
// Besides the letters, U+30FB (middle dot) and U+30FC (long mark) count as katakana.
bool isKatakana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || c == 0x30FB; }
// U+3005, the iteration mark, counts as a kanji.
bool isKanji(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || c == 0x3005; }

bool isKatakanaWord(std::string_view s) {
    auto cps = codePoints(s);
    if (cps.empty()) return false;
    for (char32_t c : cps)
        if (!isKatakana(c)) return false;
    return true;
}

// The katakana long mark U+30FC is accepted in hiragana words too; an empty string is neither kind
// of word.
bool isHiraganaWord(std::string_view s) {
    auto cps = codePoints(s);
    if (cps.empty()) return false;
    for (char32_t c : cps)
        if (!isHiragana(c) && c != 0x30FC) return false;
    return true;
}

bool hasKanji(std::string_view s) {
    for (char32_t c : codePoints(s))
        if (isKanji(c)) return true;
    return false;
}

// Reads base64 digits most significant first with the standard alphabet: "BA" is 1 × 64 + 0 = 64,
// and an empty string gives 0. A character outside the alphabet, "=" included, throws.
uint64_t dictdNumber(std::string_view b64) {
    static const std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint64_t v = 0;
    for (char c : b64) {
        size_t p = kAlphabet.find(c);
        if (p == std::string_view::npos) throw std::runtime_error("bad dictd number " + std::string(b64));
        v = v * 64 + p;
    }
    return v;
}

}  // namespace dbbuilder
