#pragma once

namespace velmorine::test {

// Ends this process at once when the process that started it ends, so that
// a window program of a test never outlives the script that runs it. (When
// its X server goes away, the display library ends it.)
void EndWithParent();

}  // namespace velmorine::test
