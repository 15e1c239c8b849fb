// Conversion between the program's Shift-JIS (code page 932) texts and UTF-8.
//
// Every text of the word database and the learner record is kept as CP932
// bytes and compared byte for byte. Conversion happens only where a text is
// shown or typed, and only here.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace morvelia {

struct EncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// CP932 bytes -> UTF-8. Throws EncodingError on a byte sequence that is not CP932.
std::string cp932ToUtf8(std::string_view cp932);

// UTF-8 -> CP932 bytes. Throws EncodingError on a character CP932 cannot hold.
std::string utf8ToCp932(std::string_view utf8);

// True when the bytes decode as CP932.
bool isCp932(std::string_view bytes);

}  // namespace morvelia
