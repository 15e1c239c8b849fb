// glyphgen: makes the phonetic glyph bitmaps from their text grids.
//
//   glyphgen                  data/glyphs -> resources/glyphs of this checkout
//   glyphgen GRIDS OUT        any two folders
//   glyphgen --check [...]    compare only; exit 1 when a bitmap would change
//
// Edit a grid under data/glyphs, run glyphgen, commit both.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "glyph_grid.h"

using namespace morvelia::glyphgen;

int main(int argc, char** argv) {
    bool checkOnly = false;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            checkOnly = true;
        else
            dirs.emplace_back(argv[i]);
    }
    if (dirs.empty()) {
        dirs = {MORVELIA_SOURCE_DIR "/data/glyphs", MORVELIA_SOURCE_DIR "/resources/glyphs"};
    } else if (dirs.size() != 2) {
        std::fprintf(stderr, "usage: glyphgen [--check] [GRID_DIR OUT_DIR]\n");
        return 2;
    }
    GenerationReport r;
    try {
        r = GenerateGlyphBitmaps(dirs[0], dirs[1], checkOnly);
    } catch (const GlyphGridError& e) {
        std::fprintf(stderr, "glyphgen: %s\n", e.what());
        return 2;
    }
    for (const auto& n : r.written) std::printf("%s %s\n", checkOnly ? "differs " : "wrote   ", n.c_str());
    for (const auto& n : r.strays) std::printf("stray    %s (no glyph owns it)\n", n.c_str());
    std::printf("%zu bitmaps %s, %zu unchanged, %zu strays\n", r.written.size(),
                checkOnly ? "differ" : "written", r.unchanged.size(), r.strays.size());
    if (checkOnly && (!r.written.empty() || !r.strays.empty())) return 1;
    return 0;
}
