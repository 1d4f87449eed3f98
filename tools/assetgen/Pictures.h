// Every picture of the game, drawn at twice (or more) its on-screen size
// wherever the engine shows it smaller, as one strip of frames.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "FontFace.h"

namespace assetgen {

Picture FarSky();   // sky3.bmp: 1024x480, opaque
Picture NearSky();  // sky4.bmp: 1024x480, skyline over key blue

Picture Caco();        // c.bmp
Picture CacoAttack();  // CacoAtack.bmp, 3 frames
Picture CacoDeath();   // CacoDie.bmp, 6 frames

// The game's icon, the caco, square and see-through around it; drawn at
// each size rather than shrunk, so that the small ones stay crisp.
RgbaPicture CacoIcon(int size);
// The sizes desktops look for, all of them also in the Windows icon file.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The sizes a web page's manifest names for a home screen and a splash
// screen, drawn beside the others in the icon theme's layout.
inline constexpr int kPageIconSizes[] = {192, 512};
inline constexpr int kWindowIconSize = 64;

Picture Skull();        // skull.bmp, 2 frames
Picture SkullCharge();  // skullAtack.bmp
Picture SkullDeath();   // LostDie.bmp, 6 frames

Picture Fireball();   // Fire.bmp
Picture FireDeath();  // FireDie.bmp, 3 frames

Picture Head();                          // head.bmp, 5 frames, frame 1 the most hurt
Picture GunAtRest();                     // sh1.bmp
Picture GunFiring();                     // shoot.bmp, 3 frames
Picture Bullet();                        // bullet.bmp
Picture Crosshair();                     // krest.bmp
Picture GameOverBanner(FontFace& bold);  // GameOver.bmp, 7 frames

// File name under data/ and picture, in the game's loading order.
std::vector<std::pair<std::string, Picture>> MakePictures(FontFace& bold);

}  // namespace assetgen
