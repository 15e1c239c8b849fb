// The sound archive: one file that holds the cue sounds as named entries,
// stored plain or byte-pair packed.
//
// Layout (integers little-endian, 32 bits):
//   0    packing flag (1 = every entry byte-pair packed, anything else plain)
//   4    magic "QDA0"
//   8    entry count N
//   12   244 bytes nobody reads (the writer leaves them zero)
//   256  directory: N entries of 268 bytes
//          0 data offset, 4 stored size, 8 unpacked size, 12 ID (256 bytes, zero-terminated)
//   ...  entry data at the directory's offsets
//
// The file lies outside the program and may be damaged: every count, offset
// and size is checked against the file, the byte-pair expansion is bounded
// and never writes past the unpacked size. Every such fault is an EQDAError.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvelia {

using Bytes = std::vector<uint8_t>;

inline constexpr char kQdaMagic[4] = {'Q', 'D', 'A', '0'};
inline constexpr uint32_t kQdaHeaderSize = 256;
inline constexpr uint32_t kQdaEntrySize = 268;
inline constexpr uint32_t kQdaIdSize = 256;
inline constexpr uint32_t kQdaPackedFlag = 1;
// Cue sounds are well under a megabyte; an entry that claims more than this
// is treated as damage rather than allocated.
inline constexpr uint32_t kQdaMaxEntrySize = 64u << 20;
// The expansion stack of the packed format holds at most this many codes.
inline constexpr int kQdaStackSize = 256;

// A format or look-up failure of the archive (UTF-8 message).
struct EQDAError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The archive file could not be opened or read (the platform's file error;
// `errnoValue` says why).
struct QdaFileError : std::runtime_error {
    QdaFileError(const std::string& path, int errnoValue);
    int errnoValue;
};

struct QdaDirectoryEntry {
    uint32_t offset = 0;
    uint32_t storedSize = 0;
    uint32_t unpackedSize = 0;
    std::string id;  // bytes up to the first zero (at most 256)
};

// An opened archive: header and directory read and checked, entry data read
// on demand. Move-only; keeps the file open until destroyed.
class QdaArchive {
public:
    // Opens a file. QdaFileError when it cannot be opened or read,
    // EQDAError when its header or directory is not a sound archive.
    static QdaArchive Open(const std::string& path);
    // The same over bytes in memory (tools, tests, fuzzing).
    static QdaArchive FromBytes(Bytes bytes);

    QdaArchive(QdaArchive&&) noexcept;
    QdaArchive& operator=(QdaArchive&&) noexcept;
    ~QdaArchive();

    uint32_t packingFlag() const { return flag_; }
    bool packed() const { return flag_ == kQdaPackedFlag; }
    const std::vector<QdaDirectoryEntry>& entries() const { return entries_; }

    // The first entry whose ID equals `id` ignoring letter case (see
    // LowerCaseCp932); nullptr when none does.
    const QdaDirectoryEntry* Find(std::string_view id) const;
    // Like Find, but EQDAError "アーカイブ内には指定されたID '%s' を持つデータが見つかりません".
    const QdaDirectoryEntry& Lookup(std::string_view id) const;
    // The entry's bytes, expanded when the archive is packed. EQDAError when
    // its data lies outside the file or does not expand to its unpacked size.
    Bytes Read(const QdaDirectoryEntry& entry) const;

    struct Source;  // where the bytes come from (file or memory); internal

private:
    explicit QdaArchive(std::unique_ptr<Source> source);
    void ReadHeader();

    std::unique_ptr<Source> source_;
    uint32_t flag_ = 0;
    std::vector<QdaDirectoryEntry> entries_;
};

// Opens the archive, finds `id` and returns its bytes (see QdaArchive).
Bytes ExtractEntry(const std::string& archivePath, std::string_view id);

// Lower-cases a CP932 byte string as the system's ANSI lower-casing does:
// ASCII letters and the double-byte full-width Latin, Greek and Cyrillic
// capitals. The trail byte of a double-byte character is never taken for an
// ASCII letter ("ア" is 83 41 and must not become 83 61, "ヂ").
std::string LowerCaseCp932(std::string_view text);

// Decodes byte-pair packed blocks into exactly `unpackedSize` bytes. Each
// block: a pair table, a 4-byte data length L, L bytes of codes. EQDAError
// when the table or a block is cut short, the table runs past code 255, the
// expansion stack would exceed 256 codes, or the output does not come to
// exactly `unpackedSize` bytes.
Bytes ExpandBlocks(std::span<const uint8_t> packed, uint32_t unpackedSize);

struct PackOptions {
    // A block ends at this many input bytes...
    size_t maxBlockSize = 16384;
    // ...or before the byte that would make this many distinct byte values
    // in the block, so that codes stay free for pairs.
    int maxDistinct = 200;
    // A pair is replaced only when it occurs at least this often (a pair
    // costs up to three bytes in the table).
    int minPairCount = 4;
};

// Byte-pair packs `data` block by block: in each block, the most frequent
// pair of adjacent codes is replaced by an unused code, again and again,
// until no code is free or no pair repeats enough.
Bytes PackBlocks(std::span<const uint8_t> data, const PackOptions& options = {});
// Packs with several block settings and keeps the smallest result.
Bytes PackBlocksBest(std::span<const uint8_t> data);

struct QdaWriterEntry {
    std::string id;
    Bytes data;
};

// Builds an archive image. IDs must be 1..255 bytes without zero bytes and
// distinct ignoring letter case (the reader returns the first of equals);
// std::invalid_argument otherwise. Packed archives hold every entry packed.
Bytes WriteArchive(const std::vector<QdaWriterEntry>& entries, bool packed);

}  // namespace morvelia
