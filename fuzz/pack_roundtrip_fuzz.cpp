// Fuzz target: whatever the data and block settings, packing then expanding
// gives the data back.
#include <cstdint>
#include <cstdlib>

#include "companion/qda_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvelia;
    if (size < 3) return 0;
    PackOptions options;
    options.maxBlockSize = size_t(data[0]) * 64 + 1;
    options.maxDistinct = data[1] + 1;
    options.minPairCount = data[2] % 6 + 1;
    const Bytes input(data + 3, data + size);
    if (ExpandBlocks(PackBlocks(input, options), uint32_t(input.size())) != input) std::abort();
    return 0;
}
