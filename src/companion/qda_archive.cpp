// Sound archive reader and writer.
#include "companion/qda_archive.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace morvelia {

namespace {

// Reads four bytes low byte first: bytes 01 02 00 00 give 0x0201, that is 513.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Appends v low byte first, the inverse of le32, so written archives read back unchanged.
void putLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// True for a byte that opens a two-byte CP932 character; the following byte belongs to the same
// character.
bool isCp932Lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Formats into a fixed 512-byte buffer; snprintf cuts longer results short.
std::string format(const char* fmt, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

// Keeps the errno value beside the message built from the path and the strerror text.
QdaFileError::QdaFileError(const std::string& path, int e)
    : std::runtime_error(path + ": " + std::strerror(e)), errnoValue(e) {}

// IDs are compared through this so letter case never matters: ASCII A–Z and the CP932 capitals
// below are lowered, and each two-byte character is stepped over whole so a trail byte equal to an
// ASCII capital stays untouched.
std::string LowerCaseCp932(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t b = uint8_t(out[i]);
        if (isCp932Lead(b)) {
            // A lead byte at the very end has no trail byte; the loop stops and leaves it as it
            // is.
            if (i + 1 == out.size()) break;
            const unsigned code = unsigned(b) << 8 | uint8_t(out[i + 1]);
            unsigned lower = code;
            // For example 0x8260 becomes 0x8281; every mapping here keeps the lead byte, which is
            // why only the trail byte is written back.
            if (code >= 0x8260 && code <= 0x8279) {
                lower = code + 0x21;  // full-width Latin
            } else if (code >= 0x839F && code <= 0x83B6) {
                lower = code + 0x20;  // Greek
            } else if (code >= 0x8440 && code <= 0x8460) {
                // For example 0x844E (k 14) maps to 0x847E, while 0x844F (k 15) jumps to 0x8480.
                const unsigned k = code - 0x8440;  // Cyrillic; the lower row skips 84 7F
                lower = k < 15 ? 0x8470 + k : 0x8480 + (k - 15);
            }
            out[i + 1] = char(lower & 0xFF);
            ++i;  // the trail byte is part of the character, never an ASCII letter
        } else if (b >= 'A' && b <= 'Z') {
            out[i] = char(b + ('a' - 'A'));
        }
    }
    return out;
}

// Where the archive's bytes come from: an open file or a memory image.
struct QdaArchive::Source {
    virtual ~Source() = default;
    virtual uint64_t size() const = 0;
    // Reads exactly n bytes at offset (the caller has checked the range).
    virtual void read(uint64_t offset, size_t n, uint8_t* dst) const = 0;
};

namespace {

// Owns its bytes; read copies without checking, relying on the caller's range check.
struct MemorySource : QdaArchive::Source {
    explicit MemorySource(Bytes b) : bytes(std::move(b)) {}
    uint64_t size() const override { return bytes.size(); }
    void read(uint64_t offset, size_t n, uint8_t* dst) const override {
        if (n) std::memcpy(dst, bytes.data() + offset, n);
    }
    Bytes bytes;
};

// Owns the open FILE and closes it when the archive goes away; the size is measured once, at open.
struct FileSource : QdaArchive::Source {
    FileSource(std::string p, std::FILE* f, uint64_t s) : path(std::move(p)), file(f), fileSize(s) {}
    ~FileSource() override { std::fclose(file); }
    uint64_t size() const override { return fileSize; }
    void read(uint64_t offset, size_t n, uint8_t* dst) const override {
        if (std::fseek(file, long(offset), SEEK_SET) != 0) throw QdaFileError(path, errno);
        // A short read with no stream error means the file got shorter after its size was taken.
        if (std::fread(dst, 1, n, file) != n) {
            if (std::ferror(file)) throw QdaFileError(path, errno ? errno : EIO);
            throw EQDAError("アーカイブファイルが読み込み中に短くなりました");
        }
    }
    std::string path;
    std::FILE* file;
    uint64_t fileSize;
};

}  // namespace

// Parsing in the constructor means every archive object that exists holds a directory already
// checked against the source size.
QdaArchive::QdaArchive(std::unique_ptr<Source> source) : source_(std::move(source)) { ReadHeader(); }
QdaArchive::QdaArchive(QdaArchive&&) noexcept = default;
QdaArchive& QdaArchive::operator=(QdaArchive&&) noexcept = default;
QdaArchive::~QdaArchive() = default;

// Takes the size by seeking to the end; when that fails the file is closed before throwing, with
// EIO when errno is zero.
QdaArchive QdaArchive::Open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw QdaFileError(path, errno);
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0) {
        int e = errno ? errno : EIO;
        std::fclose(f);
        throw QdaFileError(path, e);
    }
    return QdaArchive(std::make_unique<FileSource>(path, f, uint64_t(size)));
}

QdaArchive QdaArchive::FromBytes(Bytes bytes) {
    return QdaArchive(std::make_unique<MemorySource>(std::move(bytes)));
}

void QdaArchive::ReadHeader() {
    const uint64_t fileSize = source_->size();
    uint8_t header[kQdaHeaderSize] = {};
    // Reads no more than the file holds, so a short file still gets the magic check below.
    source_->read(0, size_t(std::min<uint64_t>(fileSize, kQdaHeaderSize)), header);
    // The magic sits at bytes 4 to 7, after the flag word, so a file under 8 bytes cannot hold it.
    if (fileSize < 8 || std::memcmp(header + 4, kQdaMagic, 4) != 0)
        throw EQDAError("Viverodur A Revevirの扱えるデータではありません");
    if (fileSize < kQdaHeaderSize)
        throw EQDAError(format("アーカイブのヘッダーが途中で切れています（%llu バイト）",
                               (unsigned long long)fileSize));
    flag_ = le32(header);
    const uint32_t count = le32(header + 8);
    // Summed in 64 bits so a huge count cannot wrap around and slip past the size check.
    const uint64_t directoryEnd = kQdaHeaderSize + uint64_t(count) * kQdaEntrySize;
    if (directoryEnd > fileSize)
        throw EQDAError(format("アーカイブのエントリ数 %u はファイルの大きさ（%llu バイト）に収まりません",
                               count, (unsigned long long)fileSize));
    Bytes directory(size_t(directoryEnd - kQdaHeaderSize));
    source_->read(kQdaHeaderSize, directory.size(), directory.data());
    entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = directory.data() + size_t(i) * kQdaEntrySize;
        QdaDirectoryEntry entry;
        entry.offset = le32(e);
        entry.storedSize = le32(e + 4);
        entry.unpackedSize = le32(e + 8);
        // Entry layout: offset, stored size, unpacked size, then a zero-padded ID from byte 12;
        // strnlen stops at kQdaIdSize if no zero byte ends it.
        const char* id = reinterpret_cast<const char*>(e + 12);
        entry.id.assign(id, strnlen(id, kQdaIdSize));
        entries_.push_back(std::move(entry));
    }
}

// Linear search that returns the first entry whose lowered ID matches, or null; every entry ID is
// lowered again on each call.
const QdaDirectoryEntry* QdaArchive::Find(std::string_view id) const {
    const std::string wanted = LowerCaseCp932(id);
    for (const auto& entry : entries_)
        if (LowerCaseCp932(entry.id) == wanted) return &entry;
    return nullptr;
}

const QdaDirectoryEntry& QdaArchive::Lookup(std::string_view id) const {
    if (const QdaDirectoryEntry* entry = Find(id)) return *entry;
    throw EQDAError("アーカイブ内には指定されたID '" + std::string(id) + "' を持つデータが見つかりません");
}

Bytes QdaArchive::Read(const QdaDirectoryEntry& entry) const {
    const uint64_t directoryEnd = kQdaHeaderSize + uint64_t(entries_.size()) * kQdaEntrySize;
    // Plain entries are read at their unpacked size; packed ones at their stored size.
    const uint32_t span = packed() ? entry.storedSize : entry.unpackedSize;
    // The data must start after the directory and end inside the source; both are checked before
    // any buffer is allocated.
    if (entry.offset < directoryEnd || uint64_t(entry.offset) + span > source_->size())
        throw EQDAError(format("エントリ '%s' のデータ（位置 %u、%u バイト）がファイルの外を指しています",
                               entry.id.c_str(), entry.offset, span));
    if (entry.unpackedSize > kQdaMaxEntrySize)
        throw EQDAError(format("エントリ '%s' の展開サイズ %u バイトは大きすぎます（上限 %u バイト）",
                               entry.id.c_str(), entry.unpackedSize, kQdaMaxEntrySize));
    Bytes stored(span);
    source_->read(entry.offset, span, stored.data());
    if (!packed()) return stored;
    return ExpandBlocks(stored, entry.unpackedSize);
}

// The archive is opened only for this one read and closed when it leaves scope.
Bytes ExtractEntry(const std::string& archivePath, std::string_view id) {
    QdaArchive archive = QdaArchive::Open(archivePath);
    return archive.Read(archive.Lookup(id));
}

// Every entry is validated before anything is built, so bad input throws without producing partial
// output.
Bytes WriteArchive(const std::vector<QdaWriterEntry>& entries, bool packed) {
    std::unordered_set<std::string> seen;
    for (const auto& e : entries) {
        // IDs must be shorter than kQdaIdSize so at least one zero pad byte follows each one.
        if (e.id.empty() || e.id.size() >= kQdaIdSize || e.id.find('\0') != std::string::npos)
            throw std::invalid_argument("entry ID must be 1 to 255 bytes without zero bytes: '" + e.id + "'");
        if (!seen.insert(LowerCaseCp932(e.id)).second)
            throw std::invalid_argument("entry ID given twice (letter case is ignored): '" + e.id + "'");
        if (e.data.size() > kQdaMaxEntrySize)
            throw std::invalid_argument("entry too large: '" + e.id + "'");
    }
    std::vector<Bytes> stored;
    stored.reserve(entries.size());
    for (const auto& e : entries) stored.push_back(packed ? PackBlocksBest(e.data) : e.data);

    Bytes out;
    putLe32(out, packed ? kQdaPackedFlag : 0);
    out.insert(out.end(), kQdaMagic, kQdaMagic + 4);
    putLe32(out, uint32_t(entries.size()));
    // Zero-fills the rest of the header after flag, magic and count.
    out.resize(kQdaHeaderSize, 0);
    // Data begins right after the directory, one entry after another in input order.
    uint64_t offset = kQdaHeaderSize + uint64_t(entries.size()) * kQdaEntrySize;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Offsets and sizes are stored in 32 bits, so any entry ending past 4 GiB is refused.
        if (offset + stored[i].size() > UINT32_MAX) throw std::invalid_argument("archive larger than 4 GiB");
        putLe32(out, uint32_t(offset));
        putLe32(out, uint32_t(stored[i].size()));
        putLe32(out, uint32_t(entries[i].data.size()));
        const size_t idStart = out.size();
        out.insert(out.end(), entries[i].id.begin(), entries[i].id.end());
        // Pads each ID to kQdaIdSize so every directory entry has the same fixed size.
        out.resize(idStart + kQdaIdSize, 0);
        offset += stored[i].size();
    }
    // Data is appended in the same order the offsets were assigned above.
    for (const auto& s : stored) out.insert(out.end(), s.begin(), s.end());
    return out;
}

}  // namespace morvelia
