// The list of the game's files the engine could not use, the message that
// tells the player of them, and the short reasons given for each.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/velmorine/support/TestFiles.h"
#include "velmorine/core/BmpDecoder.h"
#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/DamagedFiles.h"
#include "velmorine/core/DataFileReading.h"
#include "velmorine/core/FileAccess.h"
#include "velmorine/font/DftFont.h"
#include "velmorine/font/DftLayout.h"

namespace velmorine {
namespace {

// Numbers the files from 1, so a name tells its place in the list: data/11.bmp is the eleventh,
// the first that no longer fits into the message.
std::vector<DamagedFile> Missing(int count) {
    std::vector<DamagedFile> files;
    for (int i = 1; i <= count; ++i) {
        files.push_back({"data/" + std::to_string(i) + ".bmp", "missing"});
    }
    return files;
}

TEST(DamagedFilesMessage, NamesOneFileAndSaysTheGameGoesOn) {
    // A single file has wording of its own, "One of" and "without it"; the next test covers the
    // plural. The text is compared whole, blank lines included.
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
    // Ten files are still listed in full. Eleven is the first count with a line for the rest, in
    // the singular, and 26 leaves 26 - 10 = 16 for the plural.
    for (const Case& c : {Case{2, "data/2.bmp", ""}, Case{10, "data/10.bmp", ""},
                          Case{11, "data/10.bmp", "and 1 more file\n"},
                          Case{26, "data/10.bmp", "and 16 more files\n"}}) {
        SCOPED_TRACE(c.files);
        const std::string text = DamagedFilesMessage(Missing(c.files));
        // rfind with position 0 can match only at the very start, so it tests what the message
        // begins with.
        EXPECT_EQ(text.rfind("Some of the game's files could not be used:\n\n", 0), 0u) << text;
        const std::string last = std::string(c.lastListed) + ": missing\n";
        const size_t at = text.find(last);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find("data/11.bmp"), std::string::npos) << text;
        // Everything after the last listed file is compared, so a further file name or a stray
        // count line fails the test. With no count line, just the blank line and the closing
        // sentence remain.
        EXPECT_EQ(text.substr(at + last.size()),
                  std::string(c.moreLine) + "\nThe game goes on without them.");
    }
}

// The name decides whether a file is already listed. The second note for fire.wav neither moves
// the entry nor replaces its reason, so "empty" stays and "damaged" is dropped.
TEST(DamagedFileList, KeepsTheOrderAndListsAFileLoadedTwiceOnce) {
    DamagedFileList list;
    list.Note("data/sound/fire.wav", "empty");
    list.Note("data/c.bmp", "missing");
    list.Note("data/sound/fire.wav", "damaged");
    ASSERT_EQ(list.Files().size(), 2u);
    EXPECT_EQ(list.Files()[0].name, "data/sound/fire.wav");
    EXPECT_EQ(list.Files()[0].reason, "empty");
    EXPECT_EQ(list.Files()[1].name, "data/c.bmp");
}

// A small picture, and one with a field of its header changed.
std::vector<uint8_t> Picture() {
    return test::MakeBmp({4, 4, 24, false, {}, [](int32_t, int32_t) { return 0x336699u; }});
}

// Writes the value low byte first: 100000 is 0x000186A0 and becomes A0 86 01 00. The depth at 28
// is a two-byte field, so its case passes 2 for bytes; four would also overwrite the compression
// field at 30. A position past the end throws, as at() checks it.
std::vector<uint8_t> PictureWith(size_t at, uint32_t value, size_t bytes = 4) {
    std::vector<uint8_t> file = Picture();
    for (size_t i = 0; i < bytes; ++i) {
        file.at(at + i) = uint8_t(value >> (8 * i));
    }
    return file;
}

std::vector<uint8_t> Font() {
    return test::MakeDft(12, 1, {{'A', 4, 4, 0, 0, 5}});
}

// Sets a two-byte field, low byte first, so version 2 is written as 2, 0.
std::vector<uint8_t> FontWith(size_t at, uint16_t value) {
    std::vector<uint8_t> file = Font();
    file.at(at) = uint8_t(value);
    file.at(at + 1) = uint8_t(value >> 8);
    return file;
}

// Takes the file by value, so the caller's bytes stay whole. The size has to be below the file's
// own, since resize would otherwise append zeros instead of cutting.
std::vector<uint8_t> CutTo(std::vector<uint8_t> file, size_t size) {
    file.resize(size);
    return file;
}

// The picture and font loaders' own reasons for refusing bytes, and the
// reason the player is given for each.
TEST(DamagedFileReasons, RefusedPicturesAndFontsByWhatTheLoadersSay) {
    const FileKind picture{FileFault::kNotAPicture, {"BM"}};
    // The signature is given with its length, because the magic is a byte array and need not end
    // in a zero as a C string does.
    const FileKind font{
        FileFault::kNotAFont,
        {std::string_view(reinterpret_cast<const char*>(dft::kMagic), sizeof dft::kMagic)}};
    struct Case {
        const char* what;
        // Names the file type and also picks the loader: the loop compares this pointer with the
        // address of picture and calls DecodeBmp on a match, ParseDftFont otherwise.
        const FileKind* kind;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const size_t pictureSize = Picture().size();
    const size_t fontSize = Font().size();
    // A lone 'B' could still be the start of "BM" and counts as cut short, while "PK" cannot and
    // is not a picture. Cutting at 40 keeps the signature but ends inside the 54 bytes of headers.
    const Case cases[] = {
        {"an empty picture", &picture, {}, "empty"},
        {"a zip named .bmp", &picture, {'P', 'K', 3, 4}, "not a picture"},
        {"a picture cut in its signature", &picture, {'B'}, "cut short"},
        {"a picture cut in its header", &picture, CutTo(Picture(), 40), "cut short"},
        {"a picture cut in its pixels", &picture, CutTo(Picture(), pictureSize - 1), "cut short"},
        {"a compressed picture", &picture, PictureWith(30, 1), "of a kind the game cannot use"},
        {"16 bits a pixel", &picture, PictureWith(28, 16, 2), "of a kind the game cannot use"},
        {"a picture too wide", &picture, PictureWith(18, 100000), "too large"},
        {"a picture no pixel wide", &picture, PictureWith(18, 0), "damaged"},
        {"an empty font", &font, {}, "empty"},
        {"a picture named .dft", &font, Picture(), "not a font"},
        {"a font cut in its glyph table", &font, CutTo(Font(), dft::kBitmapsStart - 1),
         "cut short"},
        {"a font cut in its bitmaps", &font, CutTo(Font(), fontSize - 1), "cut short"},
        {"a font of a later version", &font, FontWith(dft::kVersionAt, 2),
         "of a kind the game cannot use"},
        {"a font with no line height", &font, FontWith(dft::kLineHeightAt, 0), "damaged"},
    };
    for (const Case& c : cases) {
        FileRefusal why;
        const bool refused = c.kind == &picture ? !DecodeBmp(c.bytes, &why).has_value()
                                                : !ParseDftFont(c.bytes, &why).has_value();
        SCOPED_TRACE(std::string(c.what) + ", the loader says: " + why.detail);
        ASSERT_TRUE(refused);
        // The reason is worked out from the bytes, the expected kind and the loader's own fault
        // together, then turned into the player's words.
        EXPECT_EQ(FileFaultWords(RefusedFileFault(c.bytes, *c.kind, why.fault)), c.reason);
    }
}

// What a file starts with comes before what its loader says: the sound
// library's decoders give no kind of their own (SampleDecoding.h).
TEST(DamagedFileReasons, RefusedSoundsByWhatTheyStartWith) {
    const FileKind sound{FileFault::kNotASound, {"RIFF", "FORM"}};
    struct Case {
        std::string bytes;
        FileFault loaderFault;
        const char* reason;
    };
    // A whole "FORM" lets the loader's fault stand, so the same bytes give two reasons. "OggS"
    // matches neither signature and overrides the fault; "RI" is the beginning of "RIFF", so it is
    // cut short although the loader said damaged.
    const Case cases[] = {
        {"FORM....", FileFault::kDamaged, "damaged"},
        {"FORM....", FileFault::kCutShort, "cut short"},
        {"OggS", FileFault::kDamaged, "not a sound"},
        {"RI", FileFault::kDamaged, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes + " / " + std::string(FileFaultWords(c.loaderFault)));
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(FileFaultWords(RefusedFileFault(bytes, sound, c.loaderFault)), c.reason);
    }
}

// Every kind has words of its own.
TEST(DamagedFileReasons, EachKindHasItsOwnWords) {
    std::vector<std::string_view> seen;
    // Turns each number below kFileFaultCount into a FileFault, so the enumerators have to run
    // from 0 without gaps for this loop to reach them all.
    for (size_t i = 0; i < kFileFaultCount; ++i) {
        const std::string_view words = FileFaultWords(FileFault(i));
        EXPECT_FALSE(words.empty()) << i;
        // Counted before the words are added to seen; the other way round they would always match
        // themselves.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), words), 0) << words;
        seen.push_back(words);
    }
}

// What a loader is told when the file's bytes cannot be read at all: the
// reason comes from what lies under the name, and reading never waits (a
// FIFO with no writer would block an open for reading).
TEST(DamagedFileReasons, UnreadableFilesByWhatIsThere) {
    const std::string dir = test::TempDir("DamagedFileReasons");
    std::filesystem::create_directories(dir + "/folder.bmp");
    struct Case {
        std::string name;
        const char* reason;
    };
    // A file inside a folder that does not exist is missing too, and the .bmp ending does not keep
    // folder.bmp from being told as a folder.
    std::vector<Case> cases = {
        {dir + "/none.bmp", "missing"},
        {dir + "/none/inside.bmp", "missing"},
        {dir + "/folder.bmp", "a folder, not a file"},
    };
#if !defined(_WIN32)
    // The owner may read and write the FIFO, so its refusal comes from what it is and not from its
    // permissions.
    ASSERT_EQ(mkfifo((dir + "/fifo.bmp").c_str(), 0600), 0);
    cases.push_back({dir + "/fifo.bmp", "not a file"});
#endif
#if defined(__linux__)
    // A regular file that no one may read, root included: reading it fails
    // with an input/output error.
    cases.push_back({"/proc/self/mem", "cannot be read"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadWholeFile(c.name).has_value());
        EXPECT_EQ(FileFaultWords(UnreadableFileFault(c.name)), c.reason);
    }
    std::filesystem::remove_all(dir);
}

#if !defined(_WIN32)
TEST(DamagedFileReasons, AFileWithoutReadPermissionCannotBeRead) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "run as root, which reads a file whatever its permissions";
    }
    const std::string dir = test::TempDir("DamagedFileReasonsPermission");
    const std::string name = dir + "/c.bmp";
    // The file holds a complete picture, which leaves the missing permission as the one thing that
    // can stop the reading.
    test::WriteFile(name, Picture());
    std::filesystem::permissions(name, std::filesystem::perms::none);
    EXPECT_FALSE(ReadWholeFile(name).has_value());
    EXPECT_EQ(FileFaultWords(UnreadableFileFault(name)), "cannot be read");
    // Deleting needs write permission on the folder, not on the file, so the unreadable file can
    // still be removed.
    std::filesystem::remove_all(dir);
}
#endif

// What a loader tells of a file it cannot use: one line on standard error
// and a note in the list, with the same words, and the loader's detail only
// where it says more than how the file starts.
TEST(DataFileReading, TellsStandardErrorAndTheListInTheSameWords) {
    const std::string dir = test::TempDir("DataFileReading");
    std::filesystem::create_directories(dir + "/folder.wav");
    // One byte over the limit of 1 << 20, 1048577 in all. The bytes do not start with "RIFF"
    // either, so the expected "too large" also shows that the size is judged before the start.
    test::WriteFile(dir + "/large.wav", std::vector<uint8_t>((1 << 20) + 1, 'R'));
    test::WriteFile(dir + "/cut.bmp", CutTo(Picture(), Picture().size() - 1));
    test::WriteFile(dir + "/zip.bmp", {'P', 'K', 3, 4});
    // The expected lines print a picture's name bare and a sound's in quotes, in step with the
    // false and true given here. Only the sound sets a size limit.
    const DataFileUse picture{"picture", false, {FileFault::kNotAPicture, {"BM"}}};
    const DataFileUse sound{"sound", true, {FileFault::kNotASound, {"RIFF"}}, 1 << 20};
    struct Case {
        std::string name;
        const DataFileUse* use;
        const char* line;  // after "Velmorine: cannot load "
        const char* reason;
    };
    // The {} stands for the file's name. Brackets with a detail follow only for the large and the
    // cut file; "not a picture" already says all there is to say.
    const Case cases[] = {
        {dir + "/none.bmp", &picture, "picture {}: missing", "missing"},
        {dir + "/folder.wav", &sound, "sound \"{}\": a folder, not a file", "a folder, not a file"},
        {dir + "/large.wav", &sound, "sound \"{}\": too large (more than 1 MiB)", "too large"},
        {dir + "/cut.bmp", &picture, "picture {}: cut short (truncated pixel data)", "cut short"},
        {dir + "/zip.bmp", &picture, "picture {}: not a picture", "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a single call, so it is emptied before each case; otherwise the count
        // of one below would include earlier files.
        DamagedFiles().Clear();
        testing::internal::CaptureStderr();
        // A file that is missing, a folder or too large yields no bytes, and ReadDataFile has
        // already told of it. The cut picture and the zip are read whole, so the decoder has to
        // refuse them and TellRefusedDataFile reports that. Only picture cases get this far, which
        // is why DecodeBmp serves for all.
        if (auto bytes = ReadDataFile(c.name.c_str(), *c.use)) {
            FileRefusal refusal;
            ASSERT_FALSE(DecodeBmp(*bytes, &refusal));
            TellRefusedDataFile(c.name.c_str(), *c.use, *bytes, refusal);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        std::string line = c.line;
        line.replace(line.find("{}"), 2, c.name);
        // Compares all that was written to standard error, so a file told of twice fails here.
        EXPECT_EQ(said, "Velmorine: cannot load " + line + "\n");
        // Stops the test unless there is exactly one entry, since the next lines read the first.
        ASSERT_EQ(DamagedFiles().Files().size(), 1u);
        EXPECT_EQ(DamagedFiles().Files()[0].name, c.name);
        EXPECT_EQ(DamagedFiles().Files()[0].reason, c.reason);
    }
    DamagedFiles().Clear();
    std::filesystem::remove_all(dir);
}

// Opened as binary so that line ends reach the comparison unchanged. A file that cannot be opened
// gives an empty string.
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
    // The second call has to add to the file: the text read back holds both messages in order,
    // each under its own title line.
    ASSERT_TRUE(AppendMessageToFile(path, "Sky Gallery", "second"));
    EXPECT_EQ(ReadText(path), "--- Sky Gallery\nfirst\n--- Sky Gallery\nsecond\n");
    // Folders on the way are not created; the call returns false when the file cannot be opened.
    EXPECT_FALSE(AppendMessageToFile(dir + "/no/such/folder/message.txt", "Sky Gallery", "x"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmorine
