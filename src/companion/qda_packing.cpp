// Byte-pair packing of archive entries.
//
// A packed entry is a sequence of blocks. Each block starts with a pair
// table: code c is a literal when left[c] == c, otherwise it stands for the
// two codes left[c], right[c] (which may be pairs themselves). The table is
// written as runs: a count byte above 127 skips (count - 127) literal codes
// and is followed by one entry; a count byte n <= 127 is followed by n + 1
// entries. An entry is left[c], and right[c] too when left[c] != c.
#include <algorithm>
#include <array>
#include <cstdio>

#include "companion/qda_archive.h"

namespace morvelia {

namespace {

std::string format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

[[noreturn]] void truncated() { throw EQDAError("パック済みデータが途中で切れています"); }

}  // namespace

Bytes ExpandBlocks(std::span<const uint8_t> in, uint32_t unpackedSize) {
    if (unpackedSize > kQdaMaxEntrySize)
        throw EQDAError(format("展開サイズ %u バイトは大きすぎます（上限 %u バイト）", unpackedSize,
                               kQdaMaxEntrySize));
    Bytes out;
    // Reserve by what the input can plausibly give, not by what the header claims.
    out.reserve(std::min<size_t>(unpackedSize, in.size() * 8 + 4096));
    std::array<uint8_t, 256> left, right;
    std::array<uint8_t, kQdaStackSize> stack;
    size_t p = 0;
    while (p < in.size()) {
        for (int k = 0; k < 256; ++k) left[k] = uint8_t(k);
        unsigned c = 0;
        for (;;) {
            if (p >= in.size()) truncated();
            unsigned count = in[p++];
            if (count > 127) {
                c += count - 127;
                count = 0;
            }
            if (c > 256) throw EQDAError("パック済みデータのペア表が壊れています（コードが255を越えます）");
            if (c == 256) break;
            if (c + count + 1 > 256)
                throw EQDAError("パック済みデータのペア表が壊れています（コードが255を越えます）");
            for (unsigned i = 0; i <= count; ++i, ++c) {
                if (p >= in.size()) truncated();
                left[c] = in[p++];
                if (left[c] != c) {
                    if (p >= in.size()) truncated();
                    right[c] = in[p++];
                }
            }
            if (c == 256) break;
        }
        if (in.size() - p < 4) truncated();
        const uint32_t length = uint32_t(in[p]) | uint32_t(in[p + 1]) << 8 | uint32_t(in[p + 2]) << 16 |
                                uint32_t(in[p + 3]) << 24;
        p += 4;
        if (length > in.size() - p) truncated();
        const size_t end = p + length;
        int sp = 0;
        for (;;) {
            uint8_t code;
            if (sp > 0) {
                code = stack[--sp];
            } else if (p < end) {
                code = in[p++];
            } else {
                break;
            }
            if (left[code] == code) {
                if (out.size() == unpackedSize)
                    throw EQDAError(format("パック済みデータが展開サイズ %u バイトを越えて展開されます",
                                           unpackedSize));
                out.push_back(code);
            } else {
                if (sp + 2 > kQdaStackSize) throw EQDAError("パック済みデータの展開スタックがあふれました");
                stack[sp++] = right[code];
                stack[sp++] = left[code];
            }
        }
    }
    if (out.size() != unpackedSize)
        throw EQDAError(format("パック済みデータが展開サイズ %u バイトに足りません（%zu バイト）", unpackedSize,
                               out.size()));
    return out;
}

namespace {

// Deepest nesting a pair code may reach; keeps the expansion stack far from
// its limit whatever the data.
constexpr int kMaxPairHeight = 128;

struct Block {
    std::array<uint8_t, 256> left, right;
    Bytes codes;
};

// Replaces frequent pairs in `codes` by free codes until none is worth it.
void pairUp(Block& b, const PackOptions& options, std::vector<uint32_t>& counts) {
    for (int k = 0; k < 256; ++k) b.left[k] = uint8_t(k), b.right[k] = 0;
    std::array<bool, 256> taken{};
    std::array<int, 256> height{};
    for (uint8_t v : b.codes) taken[v] = true;
    Bytes& codes = b.codes;
    for (;;) {
        int freeCode = -1;
        for (int k = 255; k >= 0; --k)
            if (!taken[k]) {
                freeCode = k;
                break;
            }
        if (freeCode < 0 || codes.size() < 2) return;
        // Count adjacent pairs; a run "aaa" holds one "aa", not two.
        uint32_t best = 0;
        unsigned bestPair = 0;
        size_t lastCounted = SIZE_MAX;
        for (size_t i = 0; i + 1 < codes.size(); ++i) {
            const unsigned pair = unsigned(codes[i]) << 8 | codes[i + 1];
            if (codes[i] == codes[i + 1] && lastCounted == i - 1 && i > 0 &&
                (unsigned(codes[i - 1]) << 8 | codes[i]) == pair)
                continue;
            lastCounted = i;
            const int h = 1 + std::max(height[codes[i]], height[codes[i + 1]]);
            if (h > kMaxPairHeight) continue;
            if (++counts[pair] > best || (counts[pair] == best && pair < bestPair)) {
                best = counts[pair];
                bestPair = pair;
            }
        }
        for (size_t i = 0; i + 1 < codes.size(); ++i) counts[unsigned(codes[i]) << 8 | codes[i + 1]] = 0;
        if (best < uint32_t(options.minPairCount)) return;
        const uint8_t a = uint8_t(bestPair >> 8), z = uint8_t(bestPair & 0xFF);
        size_t w = 0;
        for (size_t r = 0; r < codes.size();) {
            if (r + 1 < codes.size() && codes[r] == a && codes[r + 1] == z) {
                codes[w++] = uint8_t(freeCode);
                r += 2;
            } else {
                codes[w++] = codes[r++];
            }
        }
        codes.resize(w);
        b.left[freeCode] = a;
        b.right[freeCode] = z;
        height[freeCode] = 1 + std::max(height[a], height[z]);
        taken[freeCode] = true;
    }
}

void writeBlock(const Block& b, Bytes& out) {
    auto literal = [&](unsigned c) { return b.left[c] == c; };
    auto entry = [&](unsigned c) {
        out.push_back(b.left[c]);
        if (!literal(c)) out.push_back(b.right[c]);
    };
    unsigned c = 0;
    while (c < 256) {
        if (literal(c)) {
            unsigned run = 0;
            while (c + run < 256 && run < 128 && literal(c + run)) ++run;
            out.push_back(uint8_t(127 + run));
            c += run;
            if (c == 256) break;
            entry(c++);  // a skip is always followed by one entry
        } else {
            unsigned n = 0;
            while (c + n < 256 && n < 128) {
                const unsigned k = c + n;
                if (literal(k) && (k + 1 == 256 || literal(k + 1))) break;  // cheaper as a skip
                ++n;
            }
            out.push_back(uint8_t(n - 1));
            for (unsigned i = 0; i < n; ++i) entry(c++);
        }
    }
    const uint32_t length = uint32_t(b.codes.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), b.codes.begin(), b.codes.end());
}

}  // namespace

Bytes PackBlocks(std::span<const uint8_t> data, const PackOptions& options) {
    const size_t maxBlock = std::max<size_t>(options.maxBlockSize, 1);
    std::vector<uint32_t> counts(65536, 0);
    Bytes out;
    Block block;
    size_t pos = 0;
    while (pos < data.size()) {
        std::array<bool, 256> seen{};
        int distinct = 0;
        size_t end = pos;
        while (end < data.size() && end - pos < maxBlock) {
            if (!seen[data[end]]) {
                if (distinct >= options.maxDistinct && end > pos) break;
                seen[data[end]] = true;
                ++distinct;
            }
            ++end;
        }
        block.codes.assign(data.begin() + pos, data.begin() + end);
        pairUp(block, options, counts);
        writeBlock(block, out);
        pos = end;
    }
    return out;
}

Bytes PackBlocksBest(std::span<const uint8_t> data) {
    Bytes best;
    bool first = true;
    for (size_t blockSize : {4096u, 16384u, 65536u}) {
        for (int distinct : {160, 200, 232, 256}) {
            Bytes packed = PackBlocks(data, {blockSize, distinct, 4});
            if (first || packed.size() < best.size()) best = std::move(packed), first = false;
        }
    }
    return best;
}

}  // namespace morvelia
