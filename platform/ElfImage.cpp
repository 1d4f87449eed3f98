/*
 * Checks an ELF file's headers against the file's size. ElfImageIsWhole measures the file and
 * reads its identification bytes, then picks the 32-bit or 64-bit form of SegmentsWithin, which
 * tests the program header table before the segments it lists.
 */
#include "platform/ElfImage.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform {
namespace {

// Whether [offset, offset + size) lies within a file of fileSize bytes.
bool Within(uint64_t offset, uint64_t size, uint64_t fileSize) {
    // Subtracting after the first test avoids the wraparound that offset + size could suffer: in a
    // 100-byte file, offset 90 with size 20 fails because 20 > 10.
    return offset <= fileSize && size <= fileSize - offset;
}

template <typename Header, typename ProgramHeader>
bool SegmentsWithin(std::ifstream& file, uint64_t fileSize) {
    Header header{};
    if (!file.seekg(0).read(reinterpret_cast<char*>(&header), sizeof header)) {
        return false;
    }
    if (header.e_phnum == 0) {
        return true;
    }
    // The table is read as one array of ProgramHeader, so any other entry size would misplace
    // every entry after the first.
    if (header.e_phentsize != sizeof(ProgramHeader) ||
        !Within(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ProgramHeader), fileSize)) {
        return false;
    }
    std::vector<ProgramHeader> segments(header.e_phnum);
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!file.read(reinterpret_cast<char*>(segments.data()),
                   static_cast<std::streamsize>(segments.size() * sizeof(ProgramHeader)))) {
        return false;
    }
    for (const ProgramHeader& segment : segments) {
        // p_filesz counts the bytes taken from the file; a larger p_memsz is zero-filled memory
        // and needs none.
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC) &&
            !Within(segment.p_offset, segment.p_filesz, fileSize)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ElfImageIsWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return true;  // the loader says why it cannot open it
    }
    // Opening with ate leaves the position at the end, so tellg gives the size.
    const auto fileSize = static_cast<uint64_t>(file.tellg());
    unsigned char ident[EI_NIDENT] = {};
    if (!file.seekg(0).read(reinterpret_cast<char*>(ident), sizeof ident) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
        return true;  // not ELF: nothing is mapped before the loader refuses it
    }
    switch (ident[EI_CLASS]) {
        case ELFCLASS64:
            return SegmentsWithin<Elf64_Ehdr, Elf64_Phdr>(file, fileSize);
        case ELFCLASS32:
            return SegmentsWithin<Elf32_Ehdr, Elf32_Phdr>(file, fileSize);
        default:
            return true;
    }
}

}  // namespace platform
