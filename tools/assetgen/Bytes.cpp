/*
 * Puts a finished byte buffer on disk in one write, replacing earlier contents.
 */
#include "Bytes.h"

#include <fstream>
#include <stdexcept>

namespace assetgen {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed, so this check catches that too.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace assetgen
