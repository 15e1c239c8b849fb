// Fuzz target: an archive image from outside the program. Every fault must
// come out as EQDAError; nothing may read or write out of bounds, allocate
// without bound or loop forever.
#include <cstdint>
#include <cstdlib>

#include "companion/qda_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvelia;
    try {
        QdaArchive archive = QdaArchive::FromBytes(Bytes(data, data + size));
        for (const char* id : {"AGAIN.wav", "type.WAV", ""}) (void)archive.Find(id);
        for (const QdaDirectoryEntry& entry : archive.entries()) {
            // Entries may legally expand to tens of megabytes; the fuzzer
            // learns more from many small ones. Sizes over the limit are
            // still read: they must fail at once.
            if (entry.unpackedSize > (1u << 20) && entry.unpackedSize <= kQdaMaxEntrySize) continue;
            try {
                const Bytes bytes = archive.Read(entry);
                if (bytes.size() != entry.unpackedSize) std::abort();  // always the announced size
            } catch (const EQDAError&) {
            }
        }
    } catch (const EQDAError&) {
    }
    return 0;
}
