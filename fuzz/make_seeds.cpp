// Writes small starting corpora for the fuzz targets: make_seeds DIR
// creates DIR/{archive,expand,roundtrip,wav}.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "companion/qda_archive.h"
#include "companion/wav_loader.h"

using namespace morvelia;
namespace fs = std::filesystem;

namespace {

// Missing parent directories are created first, and the bytes are written in binary mode.
void write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Dividing the sample index by channels gives the frame index, so every channel of a frame gets
// the same value. For example, with 2 channels, i = 5 is frame 2 and gets 6000·sin(2·step).
Bytes tone(size_t frames, uint16_t channels, double step) {
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(6000 * std::sin(double(i / channels) * step));
    return EncodeWav16(s, 44100, channels);
}

}  // namespace

int main(int argc, char** argv) {
    // Any argument count other than one directory gives exit code 2.
    if (argc != 2) return 2;
    const fs::path dir = argv[1];
    // Seed a is 60 mono frames and b is 40 stereo frames, both as 16-bit WAV images.
    const Bytes a = tone(60, 1, 0.2), b = tone(40, 2, 0.05);
    Bytes eightBit = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 18, 0, 0, 0,
                      1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0, 0, 0,
                      'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0,
                      'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 200, 50, 128};
    write(dir / "wav/mono16.wav", a);
    write(dir / "wav/stereo16.wav", b);
    write(dir / "wav/eight.wav", eightBit);

    const std::vector<QdaWriterEntry> entries = {{"AGAIN.wav", a}, {"TYPE.wav", b}, {"x", {1, 2, 3}}};
    // The same three entries are written once with the flag false and once true, plus an empty
    // archive.
    write(dir / "archive/plain.qda", WriteArchive(entries, false));
    write(dir / "archive/packed.qda", WriteArchive(entries, true));
    write(dir / "archive/empty.qda", WriteArchive({}, true));

    // 200 repeated letters followed by repeated triples give the packer many recurring pairs.
    const std::string phrase = std::string(200, 'a') + "abcabcabcxyzxyz";
    const Bytes text(phrase.begin(), phrase.end());
    for (const auto& [name, data] : {std::pair{"wave", a}, {"text", text}}) {
        const Bytes packed = PackBlocks(data, {64, 256, 2});
        // The size goes in the low three bytes, little-endian, with the fourth byte 0. The expand
        // target then reads only the low two bytes, which hold the size here because both inputs
        // are far below 65536 bytes.
        Bytes seed = {uint8_t(data.size()), uint8_t(data.size() >> 8), uint8_t(data.size() >> 16), 0};
        seed.insert(seed.end(), packed.begin(), packed.end());
        write(dir / "expand" / name, seed);
        // The roundtrip target reads these three bytes as settings: 1×64+1 = 65 for the block
        // size, 200+1 = 201 for the distinct limit, and 3 mod 6 + 1 = 4 for the pair count.
        Bytes round = {1, 200, 3};
        round.insert(round.end(), data.begin(), data.end());
        write(dir / "roundtrip" / name, round);
    }
    return 0;
}
