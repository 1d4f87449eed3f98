// Timer handlers that add cacos and skulls and move them.
#pragma once

void MoveEnemies();      // one movement step of every caco, then every skull
void SpawnCaco();        // one new caco low in the world
void SpawnSkull();       // one new skull beyond either end of the world
void ToggleSkullAnim();  // skull frames 1 and 2 swapped
