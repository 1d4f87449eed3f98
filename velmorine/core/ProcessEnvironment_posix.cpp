// Elsewhere than on Windows the environment holds the bytes as given.
#include "velmorine/core/ProcessEnvironment.h"

#include <cstdlib>

namespace velmorine {

const char* EnvironmentValue(const char* name) {
    return std::getenv(name);
}

}  // namespace velmorine
