// cuegen OUTDIR: writes the ten cue sounds as OUTDIR/<NAME>.wav.
// Pack them with: qdatool pack resources/QDA_w.qda OUTDIR/*.wav
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cue_synth.h"

// Writes each cue of kCueNames as OUTDIR/<NAME>.wav using SynthesizeCueWav, creating OUTDIR first,
// and prints each file's size and length; it exits with 2 on a wrong argument count and 1 when a
// file cannot be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cuegen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A failure here is kept in ec and not reported; a folder that could not be made shows up as
    // the first failed write below.
    std::filesystem::create_directories(dir, ec);
    for (std::string_view name : morvelia::cuegen::kCueNames) {
        const auto wav = morvelia::cuegen::SynthesizeCueWav(name);
        const auto path = dir / (std::string(name) + ".wav");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        if (!out) {
            std::fprintf(stderr, "cuegen: cannot write %s\n", path.c_str());
            return 1;
        }
        // Treats the first 44 bytes as header and the rest as 2 bytes a sample, e.g. 88244 bytes
        // give 44100 samples, 1.000 s.
        const double seconds = double(wav.size() - 44) / 2 / morvelia::cuegen::kCueSampleRate;
        std::printf("%-8s %6zu bytes  %.3f s\n", std::string(name).c_str(), wav.size(), seconds);
    }
    return 0;
}
