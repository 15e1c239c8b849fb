// Small text and file helpers shared by the builder's readers and steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbbuilder {

std::string readFile(const std::string& path);           // throws std::runtime_error
std::string readGzipFile(const std::string& path);       // gzip / dictzip
void writeFile(const std::string& path, std::string_view bytes);
// Lines without their end (LF or CR LF).
std::vector<std::string> splitLines(std::string_view text);
std::vector<std::string> split(std::string_view s, char sep);
std::string_view trim(std::string_view s);
std::string toLower(std::string_view s);
bool isAllLower(std::string_view s);       // ASCII letters all lower case
bool startsWith(std::string_view s, std::string_view p);
bool endsWith(std::string_view s, std::string_view p);
std::string join(const std::vector<std::string>& parts, std::string_view sep);

// EUC-JP -> UTF-8 via iconv. Throws on failure.
std::string eucJpToUtf8(std::string_view euc);

// UTF-8 code points.
std::vector<char32_t> codePoints(std::string_view utf8);
std::string fromCodePoints(const std::vector<char32_t>& cps);
size_t utf8Length(std::string_view utf8);

bool isHiragana(char32_t c);
bool isKatakana(char32_t c);  // full width, long mark included
bool isKanji(char32_t c);
// Every character katakana (the long mark and the middle dot allowed).
bool isKatakanaWord(std::string_view utf8);
bool isHiraganaWord(std::string_view utf8);
bool hasKanji(std::string_view utf8);

// The value of a dictd base64 number ("EQPH").
uint64_t dictdNumber(std::string_view b64);

}  // namespace dbbuilder
