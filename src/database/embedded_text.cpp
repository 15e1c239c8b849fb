// The database text, linked into the executable as raw bytes.
#include "database/database.h"

#ifndef MORVELIA_TANGODOC_PATH
#error "MORVELIA_TANGODOC_PATH must name the database text"
#endif

extern "C" {
// Both labels come from the asm block below; the end label is placed before the trailing zero
// byte, so that byte is not counted in the length.
extern const char morvelia_tangodoc_begin[];
extern const char morvelia_tangodoc_end[];
}

// The assembler copies the file named by MORVELIA_TANGODOC_PATH into read-only data, aligned to 16
// bytes, between the begin and end labels.
asm(".section .rodata\n"
    ".global morvelia_tangodoc_begin\n"
    ".balign 16\n"
    "morvelia_tangodoc_begin:\n"
    ".incbin \"" MORVELIA_TANGODOC_PATH "\"\n"
    ".global morvelia_tangodoc_end\n"
    "morvelia_tangodoc_end:\n"
    ".byte 0\n"
    ".previous\n");

namespace morvelia {

std::string_view EmbeddedDatabaseText() {
    return std::string_view(morvelia_tangodoc_begin,
                            static_cast<size_t>(morvelia_tangodoc_end - morvelia_tangodoc_begin));
}

// Copies the embedded bytes into a std::string, because the table views must point into the
// Database's own text.
void Database::LoadDatabase() { LoadDatabase(std::string(EmbeddedDatabaseText())); }

}  // namespace morvelia
