// The engine's files and switches on Windows, where names are UTF-8 text and
// the system's 8-bit calls would turn every letter outside its code page
// into '?': files in a folder named with letters of several scripts are read
// and written (the damaged files' message and reasons among them), and a
// switch holding such a path keeps its letters.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/foundation/TestFiles.h"
#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/DamagedFiles.h"
#include "velmorine/core/FileAccess.h"
#include "velmorine/core/PngWriter.h"
#include "velmorine/core/ProcessEnvironment.h"

namespace {

const char8_t* const FolderOfAnyName = u8"Небо Café 天空 游戏";

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(WindowsEngineFiles, AreReadAndWrittenInAFolderOfAnyName) {
    TempDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / FolderOfAnyName;
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "script.txt", std::ios::binary) << "1 mouse 5 5\n";
    const std::string folderName = Utf8(folder);

    const auto read = velmorine::ReadWholeFile(folderName + "/script.txt");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), "1 mouse 5 5\n");

    const velmorine::Image image{2, 2, std::vector<uint32_t>(4, 0xFF336699u)};
    EXPECT_TRUE(velmorine::WritePng(folderName + "\\frame-1.png", image));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "frame-1.png"));
}

// The damaged files' message goes to a file there, and what is wrong with a
// file there is told by what lies in that folder, not by a name whose
// letters turned into '?'.
TEST(WindowsEngineFiles, TheMessageFileAndTheReasonsWorkInAFolderOfAnyName) {
    TempDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / FolderOfAnyName;
    std::filesystem::create_directories(folder / "data" / "c.bmp");
    const std::string folderName = Utf8(folder);

    ASSERT_TRUE(velmorine::AppendMessageToFile(folderName + "/message.txt", "Sky Gallery", "x"));
    std::ifstream written(folder / "message.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "--- Sky Gallery\nx\n");

    EXPECT_EQ(velmorine::UnreadableFileFault(folderName + "\\data\\c.bmp"),
              velmorine::FileFault::kFolder);
    EXPECT_EQ(velmorine::UnreadableFileFault(folderName + "/data/sky3.bmp"),
              velmorine::FileFault::kMissing);
}

TEST(WindowsEngineFiles, ANameThatIsNotUtf8OpensNothingAndThrowsNothing) {
    EXPECT_FALSE(velmorine::ReadWholeFile("data\\Caf\xE9\xFF.bmp").has_value());
}

TEST(WindowsEngineFiles, ASwitchKeepsEveryLetterOfItsPath) {
    SetEnvironmentVariableW(L"VELMORINE_TEST_PATH", L"C:\\Небо 天空");
    const char* value = velmorine::EnvironmentValue("VELMORINE_TEST_PATH");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u8string(reinterpret_cast<const char8_t*>(value)), u8"C:\\Небо 天空");
    SetEnvironmentVariableW(L"VELMORINE_TEST_PATH", nullptr);
    EXPECT_EQ(velmorine::EnvironmentValue("VELMORINE_TEST_PATH"), nullptr);
}

}  // namespace
