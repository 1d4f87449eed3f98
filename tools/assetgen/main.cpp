// assetgen: draws, synthesises and composes every data file of the game and
// writes the font, into a game folder.
//
//   assetgen GAME_DIR FONT.ttf
//
// The output depends on nothing but the program and the font file: two runs
// write the same bytes.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "Bmp.h"
#include "Bytes.h"
#include "DftWriter.h"
#include "FontFace.h"
#include "Music.h"
#include "Pictures.h"
#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen GAME_DIR FONT.ttf\n");
        return 2;
    }
    try {
        const auto started = std::chrono::steady_clock::now();
        const std::filesystem::path game = argv[1];
        const std::filesystem::path data = game / "data";
        assetgen::FontFace bold(argv[2]);

        for (const auto& [name, picture] : assetgen::MakePictures(bold)) {
            assetgen::WriteFile(data / name, assetgen::EncodeBmp24(picture));
        }
        for (const auto& [name, sound] : assetgen::MakeSounds()) {
            assetgen::WriteFile(data / "sound" / name, assetgen::EncodeWav16(sound));
        }
        assetgen::WriteFile(data / "sound" / "music.mid", assetgen::MakeMusic());
        assetgen::WriteFile(data / "font.dft", assetgen::MakeDftFont(bold, {}));

        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        std::printf("assetgen: game data written in %lld ms\n", static_cast<long long>(ms));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
