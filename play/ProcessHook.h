// Per-frame input processing.
#pragma once

void ProcessHook();      // the process procedure (registered in slot 1)
void ScrollView();       // arrow keys move the view within its bounds
void UpdateCrosshair();  // the crosshair follows the mouse
