// Timer handlers that play out the death animations.
#pragma once

void StepDeathFrames();  // every animation one frame further; finished ones end
void StepDeathFall();    // dead cacos fall; rows below the screen end
