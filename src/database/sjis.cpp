/*
 * Converts between CP932 and UTF-8 through iconv, keeping one converter per direction for each
 * thread, so each descriptor is opened once and reused. Each conversion resets the shift state and
 * grows the output buffer until iconv no longer reports a lack of room. It then flushes any
 * pending state and trims the buffer to the bytes written. Any other iconv failure returns false,
 * which the public functions turn into EncodingError.
 */
#include "database/sjis.h"

#include <cerrno>
#include <iconv.h>

namespace morvelia {
namespace {

// glibc's "SHIFT_JIS" maps 0x5C to YEN SIGN and lacks the NEC rows; "CP932"
// is the Windows code page the texts are written in.
constexpr const char* kCp932 = "CP932";
constexpr const char* kUtf8 = "UTF-8";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // iconv_open reports failure as (iconv_t)-1, not as a null pointer.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool convert(std::string_view in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        out.clear();
        if (in.empty()) return true;
        // A one-byte half-width katakana becomes three UTF-8 bytes, so this first size can fall
        // short. The E2BIG branch below then doubles it.
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t written = 0;
        for (;;) {
            char* dst = out.data() + written;
            size_t dstLeft = out.size() - written;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            // Progress is kept as an offset rather than a pointer, because resizing the buffer may
            // move it.
            written = out.size() - dstLeft;
            if (rc != static_cast<size_t>(-1)) {
                // Flush any pending state.
                dst = out.data() + written;
                dstLeft = out.size() - written;
                iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
                written = out.size() - dstLeft;
                out.resize(written);
                return true;
            }
            // An invalid or cut-off input sequence (EILSEQ or EINVAL) ends the conversion as a
            // failure.
            if (errno != E2BIG) return false;
            out.resize(out.size() * 2);
        }
    }

private:
    iconv_t cd_;
};

Converter& toUtf8() {
    // Each thread gets its own descriptor, because an iconv_t carries conversion state between
    // calls.
    thread_local Converter c(kUtf8, kCp932);
    return c;
}
Converter& fromUtf8() {
    thread_local Converter c(kCp932, kUtf8);
    return c;
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    std::string out;
    if (!toUtf8().convert(cp932, out))
        throw EncodingError("text is not valid CP932");
    return out;
}

std::string utf8ToCp932(std::string_view utf8) {
    std::string out;
    if (!fromUtf8().convert(utf8, out))
        throw EncodingError("text cannot be written in CP932: " + std::string(utf8));
    return out;
}

// The converted text is discarded; only whether conversion succeeded matters.
bool isCp932(std::string_view bytes) {
    std::string out;
    return toUtf8().convert(bytes, out);
}

}  // namespace morvelia
