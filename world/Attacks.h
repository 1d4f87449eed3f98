// Timer handlers of the enemies' attacks: cacos spit fires that swell and
// burst, skulls charge and explode; both cost health in the hurt zone.
#pragma once

#include <cstdint>

void StartCacoAttack();
void StepCacoAttack();
void SpawnFire(int32_t x, int32_t y);  // x, y: the spitting caco's X and Y
void StartSkullAttack();
void GrowFires();
void StepSkullCharge();
