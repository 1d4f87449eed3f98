// A look at a shared library file before the system's loader maps it. The
// loader maps a library's segments straight from the file, so a file cut
// short (an interrupted copy, a full disk) would fault the process the first
// time a missing page is touched instead of being refused.
#pragma once

#include <string>

namespace platform {

// False when the file is an ELF image whose program headers or loadable
// segments reach past the end of the file. Files that are not ELF at all are
// left to the loader, which refuses them without mapping anything.
bool ElfImageIsWhole(const std::string& path);

}  // namespace platform
