// The list of the game's files the engine could not use, the message that
// tells the player of them, and the short reasons given for each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/velmorine/support/TestFiles.h"
#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/DamagedFiles.h"

namespace velmorine {
namespace {

// Numbering starts at 1, so the name of the last file listed also tells how many were listed.
std::vector<DamagedFile> Missing(int count) {
    std::vector<DamagedFile> files;
    for (int i = 1; i <= count; ++i) {
        files.push_back({"data/" + std::to_string(i) + ".bmp", "missing"});
    }
    return files;
}

TEST(DamagedFilesMessage, NamesOneFileAndSaysTheGameGoesOn) {
    EXPECT_EQ(DamagedFilesMessage({{"data/font.dft", "cut short"}}),
              "One of the game's files could not be used:\n\n"
              "data/font.dft: cut short\n\n"
              "The game goes on without it.");
}

TEST(DamagedFilesMessage, ListsTenFilesAtMostAndCountsTheRest) {
    struct Case {
        int files;
        const char* lastListed;
        const char* moreLine;  // "" when there is none
    };
    // Ten is the highest count listed in full. With 11 files one is left over and the line uses
    // the singular; with 26 it is 26 - 10 = 16.
    for (const Case& c : {Case{2, "data/2.bmp", ""}, Case{10, "data/10.bmp", ""},
                          Case{11, "data/10.bmp", "and 1 more file\n"},
                          Case{26, "data/10.bmp", "and 16 more files\n"}}) {
        SCOPED_TRACE(c.files);
        const std::string text = DamagedFilesMessage(Missing(c.files));
        // rfind with position 0 can match just at the start, so this checks the opening words.
        EXPECT_EQ(text.rfind("Some of the game's files could not be used:\n\n", 0), 0u) << text;
        const std::string last = std::string(c.lastListed) + ": missing\n";
        const size_t at = text.find(last);
        // A miss must stop here: npos plus the length of last would wrap round to a small offset,
        // and the comparison below would run on the wrong text.
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find("data/11.bmp"), std::string::npos) << text;
        // The whole remainder is compared, so a stray line after the last entry fails too.
        EXPECT_EQ(text.substr(at + last.size()),
                  std::string(c.moreLine) + "\nThe game goes on without them.");
    }
}

TEST(DamagedFileList, KeepsTheOrderAndListsAFileLoadedTwiceOnce) {
    DamagedFileList list;
    list.Note("data/sound/fire.wav", "empty");
    list.Note("data/c.bmp", "missing");
    // A second note for a known name is dropped along with its reason, so the first reason,
    // "empty", stands.
    list.Note("data/sound/fire.wav", "damaged");
    ASSERT_EQ(list.Files().size(), 2u);
    EXPECT_EQ(list.Files()[0].name, "data/sound/fire.wav");
    EXPECT_EQ(list.Files()[0].reason, "empty");
    EXPECT_EQ(list.Files()[1].name, "data/c.bmp");
}

TEST(DamagedFileReasons, RefusedBytesByWhatTheyStartWithAndTheLoadersReason) {
    const FileKind picture{"a picture", {"BM"}};
    const FileKind sound{"a sound", {"RIFF", "FORM"}};
    struct Case {
        std::string bytes;
        const FileKind* kind;
        const char* loaderReason;
        const char* reason;
    };
    // What the bytes start with outranks the loader's reason. No bytes give "empty", an incomplete
    // signature gives "cut short", and bytes that match no signature give "not" plus the kind's
    // name. The loader's text decides once a full signature is there, as the four rows with the
    // same BM bytes show; "bad picture size" and "Unknown AIFF format" both end as plain
    // "damaged".
    const Case cases[] = {
        {"", &picture, "not a BMP file", "empty"},
        {"PK\3\4", &picture, "not a BMP file", "not a picture"},
        {"B", &picture, "not a BMP file", "cut short"},  // a start of the signature
        {"BM....", &picture, "truncated pixel data", "cut short"},
        {"BM....", &picture, "compressed BMP files are not supported",
         "of a kind the game cannot use"},
        {"BM....", &picture, "picture too large", "too large"},
        {"BM....", &picture, "bad picture size", "damaged"},
        {"FORM....", &sound, "Unknown AIFF format", "damaged"},
        {"OggS", &sound, "Unrecognized audio format", "not a sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes + " / " + c.loaderReason);
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(RefusedFileReason(bytes, *c.kind, c.loaderReason), c.reason);
    }
}

TEST(DamagedFileReasons, UnreadableFilesByWhatIsThere) {
    const std::string dir = test::TempDir("DamagedFileReasons");
    // A directory with a picture's name does exist, so it needs a reason other than "missing".
    std::filesystem::create_directories(dir + "/folder.bmp");
    EXPECT_EQ(UnreadableFileReason(dir + "/none.bmp"), "missing");
    EXPECT_EQ(UnreadableFileReason(dir + "/none/inside.bmp"), "missing");
    EXPECT_EQ(UnreadableFileReason(dir + "/folder.bmp"), "a folder, not a file");
    std::filesystem::remove_all(dir);
}

// Binary mode keeps line ends as they were written, which the exact comparison below relies on. A
// file that can't be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppendMessageToFile, EachMessageStartsWithItsTitleLine) {
    const std::string dir = test::TempDir("AppendMessageToFile");
    const std::string path = dir + "/message.txt";
    ASSERT_TRUE(AppendMessageToFile(path, "Sky Gallery", "first"));
    ASSERT_TRUE(AppendMessageToFile(path, "Sky Gallery", "second"));
    EXPECT_EQ(ReadText(path), "--- Sky Gallery\nfirst\n--- Sky Gallery\nsecond\n");
    // Parent folders are not created; the failure comes back as false.
    EXPECT_FALSE(AppendMessageToFile(dir + "/no/such/folder/message.txt", "Sky Gallery", "x"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmorine
