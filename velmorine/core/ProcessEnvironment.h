// The process's environment variables, where the engine's switches come from.
#pragma once

namespace velmorine {

// The variable's value as UTF-8 text, or null when it is not set. On Windows
// the variable is read in its wide form, so that a path in it keeps letters
// outside the system's 8-bit code page. The text stays valid until the
// variable is read again with another value.
const char* EnvironmentValue(const char* name);

}  // namespace velmorine
