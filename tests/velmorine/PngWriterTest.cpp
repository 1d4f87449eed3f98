// The capture files: valid PNG structure, and the pixels read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/velmorine/support/TestFiles.h"
#include "velmorine/core/PngWriter.h"

namespace velmorine {
namespace {

TEST(PngWriter, WritesPixelsThatReadBack) {
    // Large enough for more than one stored block.
    Image image;
    image.width = 300;
    image.height = 100;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            image.pixels.push_back(0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y) << 8 |
                                   uint32_t((x * y) & 0xFF));
        }
    }
    const std::string dir = test::TempDir("png");
    const std::string path = dir + "/out.png";
    ASSERT_TRUE(WritePng(path, image));
    EXPECT_EQ(test::ReadCapturePng(path).pixels, image.pixels);
    // An independent reader agrees that the file is a valid PNG.
    if (std::system("command -v identify >/dev/null 2>&1") == 0) {
        const std::string command = "identify -format '%w %h' " + path + " > " + dir + "/id.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream id(dir + "/id.txt");
        std::string size;
        std::getline(id, size);
        EXPECT_EQ(size, "300 100");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmorine
