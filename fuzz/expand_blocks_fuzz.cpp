// Fuzz target: byte-pair packed data with an announced unpacked size (the
// first four bytes). Either exactly that many bytes come out or EQDAError.
#include <cstdint>
#include <cstdlib>

#include "companion/qda_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvelia;
    if (size < 4) return 0;
    // Keep announced sizes mostly small so the fuzzer explores the decoder,
    // but let the top bit through to reach the size limit.
    uint32_t unpacked = uint32_t(data[0]) | uint32_t(data[1]) << 8;
    if (data[3] & 0x80) unpacked |= uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    try {
        const Bytes out = ExpandBlocks({data + 4, size - 4}, unpacked);
        if (out.size() != unpacked) std::abort();
    } catch (const EQDAError&) {
    }
    return 0;
}
