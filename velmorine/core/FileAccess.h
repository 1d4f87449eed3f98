// Reading the engine's data files. Names may use either separator, `\` or
// `/`; they are turned into the platform's own before the file is opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmorine {

std::string NativePath(const std::string& name);
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name);

}  // namespace velmorine
