// qdatool: lists, extracts, packs and checks sound archives.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "companion/qda_archive.h"
#include "companion/wav_loader.h"

using namespace morvelia;
namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  qdatool list ARCHIVE\n"
                 "      the packing flag and every entry: ID, offset, stored and unpacked size\n"
                 "  qdatool extract ARCHIVE [-o DIR] [ID...]\n"
                 "      writes entries (all when no ID is given) as DIR/<ID> (DIR defaults to .)\n"
                 "  qdatool pack [--plain] ARCHIVE FILE...\n"
                 "      builds ARCHIVE from the files, entry ID = file name, byte-pair packed\n"
                 "      unless --plain\n"
                 "  qdatool check ARCHIVE\n"
                 "      reads every entry and checks that it is a playable WAV\n");
    // Status 2 marks a bad command line, and callers return it directly.
    return 2;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    // Reads the whole file into memory. The extra parentheses keep the line from parsing as a
    // function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() signals a read error; reaching end of stream also sets eof and fail, which is
    // expected.
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Writes beside the target and renames, so a failed write never leaves a
// half-written file where a good one was.
void writeFile(const fs::path& path, const Bytes& bytes) {
    // The temporary file sits beside the target, so the rename stays within one directory.
    // fs::rename throws on failure and leaves the .tmp file behind.
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // The stream is checked after close, so errors raised while flushing are caught too.
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

// An entry ID is used as a file name only when it names no other directory.
bool safeFileName(const std::string& id) {
    // Rejects an empty ID, "." and "..", and any ID containing a forward or back slash, so dir /
    // id always names a file directly in dir.
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos &&
           id.find('\\') == std::string::npos;
}

int list(const std::string& path) {
    QdaArchive archive = QdaArchive::Open(path);
    std::printf("%s: %s (flag %u), %zu entries\n", path.c_str(), archive.packed() ? "packed" : "plain",
                archive.packingFlag(), archive.entries().size());
    // Totals are kept in 64 bits because they sum the 32-bit sizes of every entry.
    uint64_t stored = 0, unpacked = 0;
    for (const auto& e : archive.entries()) {
        std::printf("  %-24s offset %8u  stored %8u  unpacked %8u\n", e.id.c_str(), e.offset,
                    archive.packed() ? e.storedSize : e.unpackedSize, e.unpackedSize);
        stored += archive.packed() ? e.storedSize : e.unpackedSize;
        unpacked += e.unpackedSize;
    }
    // Stored size as a share of unpacked size, e.g. 40000 of 100000 bytes prints 40.0 %. The line
    // is skipped when nothing is unpacked, so there is no division by zero.
    if (unpacked) std::printf("  total: %llu of %llu bytes (%.1f %%)\n", (unsigned long long)stored,
                              (unsigned long long)unpacked, 100.0 * double(stored) / double(unpacked));
    return 0;
}

int extract(const std::string& path, const fs::path& dir, const std::vector<std::string>& ids) {
    QdaArchive archive = QdaArchive::Open(path);
    std::vector<const QdaDirectoryEntry*> wanted;
    if (ids.empty()) {
        for (const auto& e : archive.entries()) wanted.push_back(&e);
    } else {
        // The pointers point into archive's own entries and stay valid only while archive lives.
        // An ID given twice is extracted twice.
        for (const auto& id : ids) wanted.push_back(&archive.Lookup(id));
    }
    int failures = 0;
    for (const QdaDirectoryEntry* e : wanted) {
        if (!safeFileName(e->id)) {
            std::fprintf(stderr, "qdatool: entry '%s' is not a plain file name; skipped\n", e->id.c_str());
            ++failures;
            continue;
        }
        // Only EQDAError is handled per entry; any other exception leaves the loop and reaches
        // main.
        try {
            writeFile(dir / e->id, archive.Read(*e));
            std::printf("%s\n", (dir / e->id).c_str());
        } catch (const EQDAError& err) {
            std::fprintf(stderr, "qdatool: %s: %s\n", e->id.c_str(), err.what());
            ++failures;
        }
    }
    // Status 1 if any entry was skipped or failed, but only after every wanted entry has been
    // tried.
    return failures ? 1 : 0;
}

int pack(const std::string& path, const std::vector<std::string>& files, bool packed) {
    std::vector<QdaWriterEntry> entries;
    // The entry ID is the last path component, so files with the same name in different
    // directories get the same ID.
    for (const auto& file : files) entries.push_back({fs::path(file).filename().string(), readFile(file)});
    const Bytes image = WriteArchive(entries, packed);
    // Read back before replacing anything: the image must give every file again.
    QdaArchive check = QdaArchive::FromBytes(image);
    // Every entry must read back byte for byte; a mismatch throws before anything at path is
    // replaced.
    for (const auto& e : entries)
        if (check.Read(check.Lookup(e.id)) != e.data) throw std::runtime_error("read-back differs for " + e.id);
    writeFile(path, image);
    // Ends by listing the archive reopened from disk, which is also the command's exit status.
    return list(path);
}

int checkArchive(const std::string& path) {
    QdaArchive archive = QdaArchive::Open(path);
    int failures = 0;
    for (const auto& e : archive.entries()) {
        try {
            const Bytes bytes = archive.Read(e);
            const WaveLoadResult wav = ParseWAV(bytes, e.id);
            if (!wav) {
                std::printf("  %-24s %s\n", e.id.c_str(), wav.error.c_str());
                ++failures;
            } else if (!IsPlayableWave(wav.wave->format)) {
                std::printf("  %-24s not playable (format %u, %u ch, %u bits)\n", e.id.c_str(),
                            wav.wave->format.formatTag, wav.wave->format.channels, wav.wave->format.bitsPerSample);
                ++failures;
            } else {
                const auto& f = wav.wave->format;
                std::printf("  %-24s %u Hz, %u bits, %u ch, %.3f s\n", e.id.c_str(), f.samplesPerSec,
                            f.bitsPerSample, f.channels, double(wav.wave->dataSize) / f.blockAlign / f.samplesPerSec);
            }
        } catch (const EQDAError& err) {
            std::printf("  %-24s %s\n", e.id.c_str(), err.what());
            ++failures;
        }
    }
    std::printf("%s: %d of %zu entries bad\n", path.c_str(), failures, archive.entries().size());
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Every command needs at least one argument after its name.
    if (args.size() < 2) return usage();
    const std::string command = args[0];
    try {
        // list and check take exactly one archive; any other count falls through to usage.
        if (command == "list" && args.size() == 2) return list(args[1]);
        if (command == "check" && args.size() == 2) return checkArchive(args[1]);
        if (command == "extract") {
            fs::path dir = ".";
            std::vector<std::string> ids;
            for (size_t i = 2; i < args.size(); ++i) {
                // An -o with nothing after it is kept as an entry ID.
                if (args[i] == "-o" && i + 1 < args.size()) {
                    dir = args[++i];
                } else {
                    ids.push_back(args[i]);
                }
            }
            return extract(args[1], dir, ids);
        }
        if (command == "pack") {
            bool packed = true;
            size_t i = 1;
            // --plain is recognised only right after "pack".
            if (args[i] == "--plain") packed = false, ++i;
            // After any --plain there must be the archive and at least one file.
            if (args.size() < i + 2) return usage();
            return pack(args[i], std::vector<std::string>(args.begin() + long(i) + 1, args.end()), packed);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qdatool: %s\n", e.what());
        return 1;
    }
    // Reached for an unknown command or a wrong argument count.
    return usage();
}
