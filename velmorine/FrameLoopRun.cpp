// The run on the desktop: StartEngine returns when the run is over.
#include "velmorine/FrameLoop.h"

namespace velmorine {

bool FrameLoop::Run(const ToolingConfig& config) {
    if (!Start(config)) {
        return false;
    }
    while (Turn()) {
        Pace();
    }
    Finish();
    return true;
}

}  // namespace velmorine
