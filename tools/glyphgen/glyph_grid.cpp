/*
 * Turns glyph grid text files into 24-bit BMP bitmaps and checks them against the glyph table.
 * ParseGlyphGrid finds the table entry by code name and checks the grid's header and rows against
 * it. EncodeBmp24 turns a parsed grid into file bytes. GenerateGlyphBitmaps runs both for every
 * glyph of the table and compares each result with the file already in the output folder before
 * writing. Every fault becomes a GlyphGridError whose message starts with the grid file name,
 * built by fail, and FormatGlyphGrid writes a header and rows in the layout the parser accepts.
 */
#include "glyph_grid.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "presentation/pron_tokens.h"

namespace morvelia::glyphgen {

namespace fs = std::filesystem;

namespace {

// Builds the message as "<code>.txt:<line>: <what>", so fail("kaeac", 3, "x") gives "kaeac.txt:3:
// x". A line of 0 or less drops the ":<line>" part and is used for faults of the whole file.
[[noreturn]] void fail(const std::string& codeName, int line, const std::string& what) {
    std::ostringstream s;
    s << codeName << ".txt";
    if (line > 0) s << ":" << line;
    s << ": " << what;
    throw GlyphGridError(s.str());
}

// Drops trailing CR, spaces and tabs, so a CRLF file or a line with trailing blanks parses like
// plain LF text.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A grid row is non-empty and made only of '.' and '#': "..#." is one, while "" and "..x" are not.
bool isGridRow(std::string_view s) {
    return !s.empty() && s.find_first_not_of(".#") == std::string_view::npos;
}

// Little-endian, low byte first, as the BMP headers need: put16(24) appends 0x18 then 0x00, and
// put32 below does the same over four bytes.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

GlyphGrid ParseGlyphGrid(std::string_view text, const std::string& codeName) {
    const PronGlyph* glyph = FindGlyphByCodeName(codeName);
    // The lookup result counts only when its code name equals codeName exactly.
    if (!glyph || glyph->codeName != codeName) fail(codeName, 0, "no glyph of the table has this code name");

    GlyphGrid grid;
    grid.codeName = codeName;
    bool haveToken = false, haveWidth = false;
    int lineNo = 0;
    size_t pos = 0;
    // Using <= lets the loop also see the piece after the last '\n'. That piece is empty when the
    // text ends in a newline, and it is a real line when the text does not.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimRight(text.substr(pos, end - pos));
        ++lineNo;
        pos = end + 1;
        if (line.empty()) {
            // A blank line is allowed before the rows, and as the piece after a final newline (end
            // == size). Once rows have begun, any other blank line fails, so rows followed by
            // "\n\n" are rejected.
            if (!grid.rows.empty() && end < text.size()) fail(codeName, lineNo, "empty line inside the grid");
            continue;
        }
        if (isGridRow(line)) {
            if (static_cast<int>(line.size()) != glyph->width)
                fail(codeName, lineNo,
                     "row is " + std::to_string(line.size()) + " cells wide, the glyph is " +
                         std::to_string(glyph->width));
            grid.rows.emplace_back(line);
            continue;
        }
        // After the first row any non-row line fails, so every header line must come before the
        // grid.
        if (!grid.rows.empty()) fail(codeName, lineNo, "grid rows hold only '#' and '.'");
        // The separator is colon plus space: "width:12" has none and fails.
        size_t colon = line.find(": ");
        if (colon == std::string_view::npos) fail(codeName, lineNo, "expected \"key: value\" or a grid row");
        std::string_view key = line.substr(0, colon);
        std::string_view value = line.substr(colon + 2);
        if (key == "token") {
            // The value must at least hold its two quotes. Two quotes alone give an empty token,
            // which must then still equal the table's token.
            if (value.size() < 2 || value.front() != '"' || value.back() != '"')
                fail(codeName, lineNo, "the token is written in double quotes");
            grid.token = std::string(value.substr(1, value.size() - 2));
            if (grid.token != glyph->token)
                fail(codeName, lineNo, "token \"" + grid.token + "\" but the glyph draws \"" + std::string(glyph->token) + "\"");
            haveToken = true;
        } else if (key == "width") {
            // atoi reads only leading digits, so "12px" reads as 12 and passes for a 12-wide
            // glyph. Text with no digits reads as 0.
            grid.width = std::atoi(std::string(value).c_str());
            if (grid.width != glyph->width)
                fail(codeName, lineNo, "width " + std::string(value) + " but the glyph is " + std::to_string(glyph->width));
            haveWidth = true;
        } else if (key == "shows") {
            // The shows text is kept as written and is not checked.
            grid.shows = std::string(value);
        } else {
            fail(codeName, lineNo, "unknown key \"" + std::string(key) + "\"");
        }
    }
    // These checks run after the loop, so header lines may come in any order. A repeated key is
    // checked again and keeps its last value.
    if (!haveToken) fail(codeName, 0, "no token line");
    if (!haveWidth) fail(codeName, 0, "no width line");
    if (static_cast<int>(grid.rows.size()) != kGlyphHeight)
        fail(codeName, 0, std::to_string(grid.rows.size()) + " rows; a glyph has " + std::to_string(kGlyphHeight));
    return grid;
}

std::string EncodeBmp24(const GlyphGrid& grid) {
    const int w = grid.width;
    const int h = static_cast<int>(grid.rows.size());
    // Rounds three bytes per pixel up to a multiple of 4: width 12 gives 36, width 13 gives 39 + 3
    // = 42 & ~3 = 40.
    const uint32_t stride = static_cast<uint32_t>((w * 3 + 3) & ~3);
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(h);
    std::string out;
    // 54 is the 14-byte file header plus the 40-byte info header.
    out.reserve(54 + pixelBytes);
    // File header.
    out += "BM";
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    // Info header.
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));  // positive: rows run bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // no compression
    put32(out, pixelBytes);
    put32(out, 3780);  // 96 dpi
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    // BMP stores the bottom row first, so grid row h-1 is written first. Each pixel is three equal
    // bytes, 0 for ink and 0xFF for paper, and each row is padded with zero bytes up to stride.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            char c = grid.ink(x, y) ? '\0' : '\xFF';
            out.append(3, c);
        }
        out.append(stride - static_cast<uint32_t>(w * 3), '\0');
    }
    return out;
}

std::string FormatGlyphGrid(const GlyphGrid& grid) {
    std::string out = "token: \"" + grid.token + "\"\nwidth: " + std::to_string(grid.width) + "\nshows: " + grid.shows +
                      "\n\n";
    // Each row ends in a newline, so the text ends with exactly one, which the parser accepts.
    for (const std::string& r : grid.rows) out += r + "\n";
    return out;
}

// "kaeac" gives "FONT_kaeac.bmp".
std::string BitmapFileName(std::string_view codeName) { return "FONT_" + std::string(codeName) + ".bmp"; }

// written and unchanged follow the table's order. A missing or faulty grid throws at once, and any
// bitmaps written earlier in the loop stay written.
GenerationReport GenerateGlyphBitmaps(const std::string& gridDir, const std::string& outDir, bool checkOnly) {
    GenerationReport report;
    std::set<std::string> owned;
    for (const PronGlyph& g : PronGlyphs()) {
        fs::path gridPath = fs::path(gridDir) / (std::string(g.codeName) + ".txt");
        if (!fs::exists(gridPath)) fail(std::string(g.codeName), 0, "missing in " + gridDir);
        GlyphGrid grid = ParseGlyphGrid(readFile(gridPath), std::string(g.codeName));
        std::string name = BitmapFileName(g.codeName);
        owned.insert(name);
        fs::path outPath = fs::path(outDir) / name;
        std::string bmp = EncodeBmp24(grid);
        // A bitmap counts as unchanged only when the existing file's bytes equal the new encoding.
        // In checkOnly mode a differing one is still listed under written, but no file is touched.
        if (fs::exists(outPath) && readFile(outPath) == bmp) {
            report.unchanged.push_back(name);
            continue;
        }
        report.written.push_back(name);
        if (!checkOnly) {
            // The output folder is created only when a bitmap is actually written.
            fs::create_directories(outDir);
            std::ofstream f(outPath, std::ios::binary | std::ios::trunc);
            f.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
            if (!f) throw GlyphGridError("cannot write " + outPath.string());
        }
    }
    // Each .txt in gridDir must name a glyph of the table. This runs after the write loop, so the
    // table's bitmaps are already written when it throws.
    for (const auto& e : fs::directory_iterator(gridDir)) {
        if (e.path().extension() != ".txt") continue;
        std::string stem = e.path().stem().string();
        const PronGlyph* g = FindGlyphByCodeName(stem);
        if (!g || g->codeName != stem) fail(stem, 0, "names no glyph of the table");
    }
    if (fs::exists(outDir)) {
        for (const auto& e : fs::directory_iterator(outDir)) {
            std::string name = e.path().filename().string();
            // A stray is any FONT_*.bmp whose name no glyph of the table produced in the loop
            // above. Other files in outDir are ignored.
            if (name.rfind("FONT_", 0) == 0 && e.path().extension() == ".bmp" && !owned.count(name))
                report.strays.push_back(name);
        }
    }
    // directory_iterator gives no fixed order, so strays are sorted to make the report repeatable.
    std::sort(report.strays.begin(), report.strays.end());
    return report;
}

}  // namespace morvelia::glyphgen
