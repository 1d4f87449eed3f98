// assetgen: draws, synthesises and composes every data file of the game and
// writes the font, into a game folder; or draws the game's icon for desktops.
//
//   assetgen GAME_DIR FONT.ttf   data/, and icon.bmp (the window's icon)
//   assetgen --icons DIR         DIR/hicolor/<n>x<n>/apps/sky-gallery.png, and
//                                DIR/sky-gallery.ico for the Windows program
//
// The output depends on nothing but the program and the font file: two runs
// write the same bytes.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Bmp.h"
#include "Bytes.h"
#include "DftWriter.h"
#include "FontFace.h"
#include "Ico.h"
#include "Music.h"
#include "Pictures.h"
#include "Png.h"
#include "Sounds.h"

namespace {

void WriteThemeIcon(const std::filesystem::path& dir, const assetgen::RgbaPicture& icon) {
    const std::string square = std::to_string(icon.width) + "x" + std::to_string(icon.height);
    assetgen::WriteFile(dir / "hicolor" / square / "apps" / "sky-gallery.png",
                        assetgen::EncodePng(icon));
}

// The icon in the sizes desktops look for, in the layout of an icon theme,
// and all of them in one icon file; and the web page's sizes in the same
// layout.
void WriteDesktopIcons(const std::filesystem::path& dir) {
    std::vector<assetgen::RgbaPicture> all;
    for (const int size : assetgen::kIconSizes) {
        all.push_back(assetgen::CacoIcon(size));
        WriteThemeIcon(dir, all.back());
    }
    assetgen::WriteFile(dir / "sky-gallery.ico", assetgen::EncodeIco(all));
    for (const int size : assetgen::kPageIconSizes) {
        WriteThemeIcon(dir, assetgen::CacoIcon(size));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen GAME_DIR FONT.ttf | assetgen --icons DIR\n");
        return 2;
    }
    try {
        if (icons) {
            WriteDesktopIcons(argv[2]);
            return 0;
        }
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
        // beside the program, where the engine looks for its window's icon
        assetgen::WriteFile(game / "icon.bmp",
                            assetgen::EncodeBmp32(assetgen::CacoIcon(assetgen::kWindowIconSize)));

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
