// File names of sounds and music come with either separator; the file
// system is asked with the native one.
#pragma once

#include <string>
#include <string_view>

namespace velmorine::audio {

// Turns every '\' and '/' into the platform's separator.
std::string NativePath(std::string_view name);

}  // namespace velmorine::audio
