// The Windows sound and display systems print nothing on standard error by
// themselves: there is nothing to mute.
#include "velmorine/core/QuietStandardError.h"

namespace velmorine {

QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

}  // namespace velmorine
