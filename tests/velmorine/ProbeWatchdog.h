#pragma once

namespace velmorine::test {

// Ends this process at once when the process that started it ends or when
// the X server of $DISPLAY goes away, so that a window program of a test
// never outlives its test or its display. (The display library's own end
// on a lost connection runs the exit handlers, which can hang.)
void EndWithParentAndDisplay();

}  // namespace velmorine::test
