// Building file contents byte by byte, and writing them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class Bytes {
  public:
    void U8(uint32_t v) { data_.push_back(static_cast<uint8_t>(v)); }
    void U16le(uint32_t v) { U8(v), U8(v >> 8); }
    void U32le(uint32_t v) { U16le(v), U16le(v >> 16); }
    void U16be(uint32_t v) { U8(v >> 8), U8(v); }
    void U32be(uint32_t v) { U16be(v >> 16), U16be(v); }
    void Text(const std::string& s) { data_.insert(data_.end(), s.begin(), s.end()); }
    void Append(const std::vector<uint8_t>& more) {
        data_.insert(data_.end(), more.begin(), more.end());
    }
    void PatchU32le(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            data_[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    size_t Size() const { return data_.size(); }
    const std::vector<uint8_t>& Data() const { return data_; }

  private:
    std::vector<uint8_t> data_;
};

// Writes the file, creating its folder; throws std::runtime_error on failure.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace assetgen
