/*
 * Exercises the QDA archive reader, the byte-pair decoder ExpandBlocks, the packer PackBlocks and
 * the writer WriteArchive. Hand-built blocks pin the packed format: a pair table, a 32-bit length,
 * then codes. ArchiveImage builds whole archive images whose flag, magic, entry count, sizes and
 * offsets can be altered, so the bounds on header, directory and data are each checked. The packer
 * and writer are tested by round trips through the reader. Errors are matched by a fragment of
 * their message.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

#include "companion/qda_archive.h"
#include "database/sjis.h"
#include "sound_test_support.h"

using namespace morvelia;
using namespace morvelia::testing;

namespace {

// A packed block whose pair table leaves every code literal: skip 128 codes,
// one entry (code 128, itself), skip the remaining 127; then the data.
Bytes literalBlock(const std::string& text) {
    // No code becomes a pair, so every data byte, including those of 128 and above, expands to
    // itself.
    Bytes b = {255, 128, 254};
    put32(b, uint32_t(text.size()));
    putText(b, text);
    return b;
}

// A block with nested pairs: 128 = "ab", 129 = (128, 'c') = "abc",
// 130 = (129, 129) = "abcabc". Data: 130 'x' 128 -> "abcabcxab".
Bytes nestedBlock() {
    // Expansion: 130 gives 129 129, each 129 gives 128 'c', and each 128 gives "ab", making
    // "abcabc"; 'x' is literal and the final 128 adds "ab". That is 9 bytes, the unpacked size
    // used with this block elsewhere.
    Bytes b = {255, 'a', 'b',               // skip 0..127; 128 = a b
               1, 128, 'c', 129, 129,       // two entries: 129, 130
               127 + 125};                  // skip 131..255
    put32(b, 3);
    b.insert(b.end(), {130, 'x', 128});
    return b;
}

// Turns bytes into a string so comparisons print readable text on failure.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Only flag 1 counts as packed. For 0, 2 and 0xFFFFFFFF the stored bytes come back verbatim, so
// their unpacked size is set to the stored size.
TEST(QdaArchive, PackingFlagOneExpandsAndEveryOtherValueReadsPlain) {
    // The same stored bytes under three flags: only flag 1 decodes them.
    const Bytes stored = literalBlock("hello");
    struct Case {
        uint32_t flag;
        uint32_t unpacked;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, uint32_t(stored.size()), text(stored)},
        {1, 5, "hello"},
        {2, uint32_t(stored.size()), text(stored)},
        {0xFFFFFFFF, uint32_t(stored.size()), text(stored)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        ArchiveImage image;
        image.flag = c.flag;
        image.add("HELLO.wav", stored, c.unpacked);
        QdaArchive archive = QdaArchive::FromBytes(image.build());
        EXPECT_EQ(archive.packed(), c.flag == 1);
        EXPECT_EQ(text(archive.Read(archive.Lookup("HELLO.wav"))), c.expected);
    }
}

// A plain read stops at the unpacked size: 6 stored bytes with unpacked 4 yield "abcd".
TEST(QdaArchive, PlainEntriesAreReadAtTheirUnpackedSize) {
    ArchiveImage image;
    image.add("A.wav", bytesOf("abcdef"), 4);  // stored size 6, unpacked 4
    QdaArchive archive = QdaArchive::FromBytes(image.build());
    EXPECT_EQ(text(archive.Read(archive.Lookup("A.wav"))), "abcd");
}

// Matching ignores case for ASCII, full-width Latin, Greek and Cyrillic letters. The trail byte of
// a two-byte character is compared exactly, so ア does not find ヂ, even though their trail bytes
// differ only as 'A' and 'a' do. The whole id must match: no trimming, no prefix, no missing
// extension. Among case-insensitive duplicates, the earlier entry is returned.
TEST(QdaArchive, IdsMatchIgnoringLetterCaseFirstEntryWinning) {
    const std::string a = utf8ToCp932("ア.wav");    // 83 41 2E ...
    const std::string dzi = utf8ToCp932("ヂ.wav");  // 83 61 2E ...: "ア" with its trail byte lowered
    ArchiveImage image;
    image.add("AGAIN.wav", bytesOf("again"))
        .add("TYPE.wav", bytesOf("first type"))
        .add("type.WAV", bytesOf("second type"))
        .add(dzi, bytesOf("dzi"))
        .add("Chart.Wav", bytesOf("chart"))
        .add(utf8ToCp932("ＴＡＢ.wav"), bytesOf("full-width"))
        .add(utf8ToCp932("ΩЯЖ.wav"), bytesOf("greek and cyrillic"));
    QdaArchive archive = QdaArchive::FromBytes(image.build());
    struct Case {
        std::string wanted;
        std::string expected;  // empty: not found
    };
    const std::vector<Case> cases = {
        {"again.WAV", "again"},      {"AGAIN.wav", "again"},     {"Again.Wav", "again"},
        {"TYPE.wav", "first type"},  {"type.wav", "first type"}, {"TYPE.WAV", "first type"},
        {"CHART.wav", "chart"},      {dzi, "dzi"},               {a, ""},
        {"AGAIN", ""},               {"AGAIN.wav ", ""},         {"", ""},
        {"AGAIN.wa", ""},
        {utf8ToCp932("ｔａｂ.WAV"), "full-width"}, {utf8ToCp932("ＴａＢ.wav"), "full-width"},
        {"TAB.wav", ""},  // full-width and ASCII letters differ
        {utf8ToCp932("ωяж.wav"), "greek and cyrillic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        const QdaDirectoryEntry* entry = archive.Find(c.wanted);
        if (c.expected.empty()) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(text(archive.Read(*entry)), c.expected);
        }
    }
}

// Lookup of an absent id throws with the id in its message. Wrong magic, empty input, a truncated
// header and a WAV file all get the same foreign-data message from FromBytes.
TEST(QdaArchive, MissingIdAndForeignDataRaiseTheirMessages) {
    ArchiveImage image;
    image.add("AGAIN.wav", bytesOf("again"));
    QdaArchive archive = QdaArchive::FromBytes(image.build());
    try {
        archive.Lookup("NONE.wav");
        FAIL() << "no error";
    } catch (const EQDAError& e) {
        EXPECT_STREQ(e.what(), "アーカイブ内には指定されたID 'NONE.wav' を持つデータが見つかりません");
    }

    ArchiveImage wrongMagic;
    wrongMagic.magic = "QDA1";
    wrongMagic.add("AGAIN.wav", bytesOf("again"));
    for (const Bytes& foreign : {wrongMagic.build(), Bytes{}, Bytes{1, 0, 0, 0, 'Q', 'D', 'A'}, bytesOf("RIFF....WAVE")}) {
        try {
            QdaArchive::FromBytes(foreign);
            FAIL() << "no error";
        } catch (const EQDAError& e) {
            EXPECT_STREQ(e.what(), "Viverodur A Revevirの扱えるデータではありません");
        }
    }
}

// The count is read as an unsigned 32-bit value and shown in decimal: 0xFFFFFFFF appears as
// 4294967295. Any count larger than the image's directory is refused.
TEST(QdaArchive, DamagedHeadersAndDirectoriesAreRejected) {
    struct Case {
        const char* what;
        Bytes image;
        const char* needle;  // part of the message
    };
    // countOverride writes this count into the header regardless of how many entries were added.
    auto withCount = [](int64_t count) {
        ArchiveImage image;
        image.add("A.wav", bytesOf("aaaa"));
        image.countOverride = count;
        return image.build();
    };
    // A count-0 image cut to 100 bytes, shorter than the 256-byte header.
    Bytes shortHeader = withCount(0);
    shortHeader.resize(100);
    const std::vector<Case> cases = {
        {"header cut short", shortHeader, "ヘッダー"},
        {"count one too many", withCount(2), "エントリ数 2"},
        {"count near 2^32", withCount(0xFFFFFFFF), "エントリ数 4294967295"},
        {"count past the file by a little", withCount(0x10000), "エントリ数 65536"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            QdaArchive::FromBytes(c.image);
            FAIL() << "no error";
        } catch (const EQDAError& e) {
            EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
        }
    }
}

// Read must keep the data inside the data region, past the header and directory and before the
// end. A plain entry is bounded by its unpacked size, a packed one by its stored size. 0xFFFFFFF0
// + 0x20 wraps to 0x10 in 32 bits and must still be refused.
TEST(QdaArchive, EntryDataOutsideTheFileIsRejected) {
    struct Case {
        const char* what;
        uint32_t flag;
        int64_t offset;  // -1: where the data is
        uint32_t stored, unpacked;
    };
    // One entry of 4 data bytes at offset 524 (256 + 268); the file ends at 528.
    const std::vector<Case> cases = {
        {"offset 0", 0, 0, 4, 4},
        {"offset inside the header", 0, 12, 4, 4},
        {"offset inside the directory", 0, 300, 4, 4},
        {"offset past the end", 0, 600, 0, 0},
        {"plain, unpacked size past the end", 0, -1, 4, 5},
        {"plain, size near 2^32", 0, -1, 4, 0xFFFFFFFF},
        {"packed, stored size past the end", 1, -1, 5, 4},
        {"packed, offset + size wraps 32 bits", 1, 0xFFFFFFF0, 0x20, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveImage image;
        image.flag = c.flag;
        image.add("A.wav", bytesOf("aaaa"), c.unpacked);
        image.entries[0].stored = c.stored;
        // An offset of -1 keeps the builder's own offset, so only the size makes the case.
        if (c.offset >= 0) image.offsetOf(0, uint32_t(c.offset));
        QdaArchive archive = QdaArchive::FromBytes(image.build());
        try {
            archive.Read(archive.Lookup("A.wav"));
            FAIL() << "no error";
        } catch (const EQDAError& e) {
            EXPECT_NE(std::string(e.what()).find("ファイルの外"), std::string::npos) << e.what();
        }
    }
}

// The entry holds one data byte but announces kQdaMaxEntrySize + 1, which Read refuses.
TEST(QdaArchive, OversizedEntriesAreRefusedBeforeAllocating) {
    ArchiveImage image;
    image.flag = 1;
    image.add("BIG.wav", literalBlock("x"), kQdaMaxEntrySize + 1);
    QdaArchive archive = QdaArchive::FromBytes(image.build());
    EXPECT_THROW(archive.Read(archive.Lookup("BIG.wav")), EQDAError);
}

// ExtractEntry opens a file and reads one entry in a single call, matching the id without regard
// to case. A missing file raises QdaFileError carrying errno.
TEST(QdaArchive, FilesAreOpenedAndMissingOnesGiveTheFileError) {
    ScratchDir dir;
    ArchiveImage image;
    image.flag = 1;
    image.add("NEST.wav", nestedBlock(), 9);
    const std::string path = dir.write("QDA_w.qda", image.build());
    EXPECT_EQ(text(ExtractEntry(path, "nest.wav")), "abcabcxab");
    try {
        ExtractEntry((dir.path() / "absent.qda").string(), "NEST.wav");
        FAIL() << "no error";
    } catch (const QdaFileError& e) {
        EXPECT_EQ(e.errnoValue, ENOENT);
    }
}

// ---- byte-pair expansion ----

TEST(ExpandBlocks, DecodesLiteralNestedAndConsecutiveBlocks) {
    // The second block's bytes were pair codes in the first block. Getting them back literally
    // shows that each block starts with a fresh table.
    Bytes twoBlocks = nestedBlock();
    const Bytes second = literalBlock("\x80\x81\x82");  // codes that were pairs in the first block
    twoBlocks.insert(twoBlocks.end(), second.begin(), second.end());
    struct Case {
        const char* what;
        Bytes packed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"every code literal", literalBlock("plain \x01\xff text"), "plain \x01\xff text"},
        {"empty block", literalBlock(""), ""},
        {"no blocks at all", {}, ""},
        {"nested pairs", nestedBlock(), "abcabcxab"},
        {"the table resets per block", twoBlocks, "abcabcxab\x80\x81\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected size is passed as the announced length, so input with no blocks must
        // produce exactly nothing.
        EXPECT_EQ(text(ExpandBlocks(c.packed, uint32_t(c.expected.size()))), c.expected);
    }
}

TEST(ExpandBlocks, RejectsDamagedBlocks) {
    // Appends the length (the data size unless given) and the data after a raw table, so tables
    // can be damaged freely.
    auto block = [](Bytes table, Bytes data, int64_t length = -1) {
        put32(table, length >= 0 ? uint32_t(length) : uint32_t(data.size()));
        table.insert(table.end(), data.begin(), data.end());
        return table;
    };
    // 128 = (129, 'a') and 129 = (128, 'b'): each expands into the other.
    const Bytes cycleTable = {255, 129, 'a', 0, 128, 'b', 127 + 126};
    // 128 = ('a', 128): endless "aaaa..." with a bounded stack.
    const Bytes endlessTable = {255, 'a', 128, 127 + 127};
    struct Case {
        const char* what;
        Bytes packed;
        uint32_t unpacked;
        const char* needle;
    };
    // Each needle ties one kind of damage to its own message: truncated input, a pair table
    // running past code 255, a self-feeding expansion, output beyond or short of the announced
    // size, and a size above kQdaMaxEntrySize. The cycle and endless cases announce 1000 bytes so
    // the expected error comes from the expansion itself.
    const std::vector<Case> cases = {
        {"table cut short", {255, 'a'}, 1, "途中で切れ"},
        {"length cut short", {255, 128, 254, 1, 0}, 1, "途中で切れ"},
        {"data shorter than its length", block({255, 128, 254}, {'a'}, 2), 2, "途中で切れ"},
        // skip to 128, entry 128, skip to 250, entry 250, then 11 entries from 251
        {"run of entries past code 255", block({255, 128, 127 + 121, 250, 10}, {}), 0, "ペア表"},
        // skip to 128, entry 128, skip 128 more: code 257
        {"skip past code 255", block({255, 128, 255}, {}), 0, "ペア表"},
        {"codes expanding into each other", block(cycleTable, {128}), 1000, "スタック"},
        {"endless expansion", block(endlessTable, {128}), 1000, "越えて"},
        {"more output than announced", literalBlock("abcd"), 3, "越えて"},
        {"less output than announced", literalBlock("abcd"), 5, "足りません"},
        {"announced size beyond the limit", literalBlock("a"), kQdaMaxEntrySize + 1, "大きすぎ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ExpandBlocks(c.packed, c.unpacked);
            FAIL() << "no error";
        } catch (const EQDAError& e) {
            EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
        }
    }
}

// ---- packing and writing ----

Bytes randomBytes(size_t n, uint32_t seed) {
    // A fixed seed makes the noise the same on every run.
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& v : b) v = uint8_t(gen());
    return b;
}

// Repeats the phrase, cut off at exactly n bytes.
Bytes repeatedText(size_t n) {
    const std::string phrase = "the learner types the word; ";
    Bytes b;
    while (b.size() < n) b.push_back(uint8_t(phrase[b.size() % phrase.size()]));
    return b;
}

// A sine at 8000 peak that fades linearly to zero, wrapped as a mono WAV.
Bytes sineWav(size_t frames) {
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = int16_t(8000 * std::sin(double(i) * 0.05) * (1.0 - double(i) / frames));
    return monoWav(s);
}

// Each input is packed under each PackOptions and under PackBlocksBest, and must expand back byte
// for byte. The trace names the maxBlockSize and maxDistinct fields so a failing setting can be
// identified.
TEST(PackBlocks, RoundTripsThroughExpandBlocksUnderEverySetting) {
    struct Data {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Data> inputs = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"all 256 values", [] {
             Bytes b(256);
             for (int i = 0; i < 256; ++i) b[i] = uint8_t(i);
             return b;
         }()},
        {"random", randomBytes(70000, 7)},
        {"zeros (deep nesting)", Bytes(100000, 0)},
        {"odd run of one byte", Bytes(4097, 'a')},
        {"repeated text", repeatedText(50000)},
        {"a wave", sineWav(20000)},
    };
    const std::vector<PackOptions> settings = {
        {}, {1, 256, 4}, {7, 3, 2}, {65536, 256, 2}, {4096, 1, 4}, {100000, 128, 3},
    };
    for (const auto& in : inputs) {
        for (const auto& o : settings) {
            SCOPED_TRACE(std::string(in.what) + " block " + std::to_string(o.maxBlockSize) + " distinct " +
                         std::to_string(o.maxDistinct));
            EXPECT_EQ(ExpandBlocks(PackBlocks(in.bytes, o), uint32_t(in.bytes.size())), in.bytes);
        }
        SCOPED_TRACE(in.what);
        EXPECT_EQ(ExpandBlocks(PackBlocksBest(in.bytes), uint32_t(in.bytes.size())), in.bytes);
    }
}

// Repetitive data must shrink by the given ratio, while random data may grow by at most 1%.
TEST(PackBlocks, ShrinksRepetitiveDataAndBarelyGrowsNoise) {
    struct Case {
        const char* what;
        Bytes bytes;
        double maxRatio;  // packed / original
    };
    const std::vector<Case> cases = {
        {"zeros", Bytes(100000, 0), 0.01},
        {"repeated text", repeatedText(50000), 0.25},
        {"random", randomBytes(50000, 3), 1.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(double(PackBlocksBest(c.bytes).size()), c.maxRatio * double(c.bytes.size()));
    }
}

// Layout as read here: flag at 0, "QDA0" at 4, count at 8, and directory at 256 with 268-byte
// entries. Each entry holds the offset at +0, stored size at +4, unpacked size at +8 and a
// NUL-terminated id at +12. Data starts right after the directory, at 792 for two entries, entries
// follow one another, and the file ends where the last one ends.
TEST(WriteArchive, LaysOutHeaderDirectoryAndDataAtTheirOffsets) {
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        const Bytes a = repeatedText(3000), b = bytesOf("short");
        const Bytes image = WriteArchive({{"AGAIN.wav", a}, {"B.wav", b}}, packed);
        // Little-endian 32-bit read at a byte offset.
        auto at32 = [&](size_t o) { return uint32_t(image[o] | image[o + 1] << 8 | image[o + 2] << 16 | image[o + 3] << 24); };
        EXPECT_EQ(at32(0), packed ? 1u : 0u);
        EXPECT_EQ(text(Bytes(image.begin() + 4, image.begin() + 8)), "QDA0");
        EXPECT_EQ(at32(8), 2u);
        const size_t dir = 256;
        EXPECT_EQ(at32(dir), 256u + 2 * 268);
        EXPECT_EQ(at32(dir + 8), a.size());
        EXPECT_STREQ(reinterpret_cast<const char*>(&image[dir + 12]), "AGAIN.wav");
        EXPECT_EQ(at32(dir + 268), at32(dir) + at32(dir + 4));  // B follows A
        EXPECT_EQ(at32(dir + 268 + 8), b.size());
        EXPECT_STREQ(reinterpret_cast<const char*>(&image[dir + 268 + 12]), "B.wav");
        EXPECT_EQ(image.size(), at32(dir + 268) + at32(dir + 268 + 4));
        // Only plain data can be compared with the input directly.
        if (!packed) {
            EXPECT_EQ(Bytes(image.begin() + at32(dir), image.begin() + at32(dir) + a.size()), a);
        }
    }
}

// The entries cover an empty entry, noise, a CP932 id and a 255-byte id, the longest one accepted.
TEST(WriteArchive, RoundTripsThroughTheReader) {
    const std::vector<QdaWriterEntry> entries = {
        {"AGAIN.wav", sineWav(5000)},
        {"EMPTY.wav", {}},
        {"NOISE.bin", randomBytes(3000, 11)},
        {utf8ToCp932("音.wav"), repeatedText(777)},
        {std::string(255, 'n'), bytesOf("longest id")},
    };
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        QdaArchive archive = QdaArchive::FromBytes(WriteArchive(entries, packed));
        EXPECT_EQ(archive.packed(), packed);
        ASSERT_EQ(archive.entries().size(), entries.size());
        for (const auto& e : entries) {
            SCOPED_TRACE(e.id);
            EXPECT_EQ(archive.Read(archive.Lookup(e.id)), e.data);
        }
    }
}

// An empty id, an id longer than 255 bytes, an id with an embedded NUL, and two ids differing only
// in case each make WriteArchive throw std::invalid_argument.
TEST(WriteArchive, RefusesIdsTheReaderCouldNotTellApart) {
    const std::vector<std::vector<QdaWriterEntry>> bad = {
        {{"", {}}},
        {{std::string(256, 'n'), {}}},
        {{std::string("A\0B", 3), {}}},
        {{"TYPE.wav", {}}, {"type.WAV", {}}},
    };
    for (const auto& entries : bad) EXPECT_THROW(WriteArchive(entries, true), std::invalid_argument);
}

}  // namespace
