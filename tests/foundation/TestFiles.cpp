/*
 * Gives the tests scratch folders, whole-file reads and writes, and a temporary change of working
 * directory. Folder and directory changes are tied to object lifetimes: constructors throw when
 * the change fails, while destructors pass an error code and drop it, since throwing there would
 * end the program.
 */
#include "tests/foundation/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "gallery-found-" << std::hex << (random() & 0xFFFFFFFFFFull);
        std::error_code error;
        // False when the name already exists as well as on an error, so a folder left by another
        // run is never adopted; the loop then draws another name.
        if (std::filesystem::create_directory(base / name.str(), error)) {
            path_ = (base / name.str()).string();
            // Readable by every user: some tests run a process as another.
            std::filesystem::permissions(path_, std::filesystem::perms(0755), error);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// one.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void CopyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

WorkingDirectory::WorkingDirectory(const std::string& path)
    : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}
