// The game's asset files, relative to the working directory. The separator is
// the platform's own: data\sky3.bmp on Windows, data/sky3.bmp elsewhere.
#pragma once

#ifdef _WIN32
#define GALLERY_DATA_SEPARATOR "\\"
#else
#define GALLERY_DATA_SEPARATOR "/"
#endif

#define GALLERY_DATA_FILE(name) "data" GALLERY_DATA_SEPARATOR name
#define GALLERY_SOUND_FILE(name) GALLERY_DATA_FILE("sound" GALLERY_DATA_SEPARATOR name)

namespace DataFiles {

// Samples, in the order they are loaded. FireDie.wav is loaded twice: once
// for a dying skull and once for a bursting fire.
inline constexpr const char* SndFire = GALLERY_SOUND_FILE("fire.wav");
inline constexpr const char* SndReload = GALLERY_SOUND_FILE("reload.wav");
inline constexpr const char* SndRanenie = GALLERY_SOUND_FILE("ranenie.wav");
inline constexpr const char* SndCacoDie = GALLERY_SOUND_FILE("CACODIE.wav");
inline constexpr const char* SndLostDie = GALLERY_SOUND_FILE("FireDie.wav");
inline constexpr const char* SndFireDie = GALLERY_SOUND_FILE("FireDie.wav");
inline constexpr const char* SndSkullAtack = GALLERY_SOUND_FILE("SKULLATACK.wav");
inline constexpr const char* SndCacoAtac = GALLERY_SOUND_FILE("CACOATAC.wav");
inline constexpr const char* SndGameOver = GALLERY_SOUND_FILE("GAMEOVER.wav");

inline constexpr const char* Music = GALLERY_SOUND_FILE("music.mid");
inline constexpr const char* Font = GALLERY_DATA_FILE("font.dft");

// Pictures, in the order they are loaded.
inline constexpr const char* TexSky3 = GALLERY_DATA_FILE("sky3.bmp");
inline constexpr const char* TexSky4 = GALLERY_DATA_FILE("sky4.bmp");
inline constexpr const char* TexKrest = GALLERY_DATA_FILE("krest.bmp");
inline constexpr const char* TexC = GALLERY_DATA_FILE("c.bmp");
inline constexpr const char* TexSh1 = GALLERY_DATA_FILE("sh1.bmp");
inline constexpr const char* TexShoot = GALLERY_DATA_FILE("shoot.bmp");
inline constexpr const char* TexSkull = GALLERY_DATA_FILE("skull.bmp");
inline constexpr const char* TexSkullAtack = GALLERY_DATA_FILE("skullAtack.bmp");
inline constexpr const char* TexHead = GALLERY_DATA_FILE("head.bmp");
inline constexpr const char* TexCacoAtack = GALLERY_DATA_FILE("CacoAtack.bmp");
inline constexpr const char* TexBullet = GALLERY_DATA_FILE("bullet.bmp");
inline constexpr const char* TexGameOver = GALLERY_DATA_FILE("GameOver.bmp");
inline constexpr const char* TexCacoDie = GALLERY_DATA_FILE("CacoDie.bmp");
inline constexpr const char* TexLostDie = GALLERY_DATA_FILE("LostDie.bmp");
inline constexpr const char* TexFireDie = GALLERY_DATA_FILE("FireDie.bmp");
inline constexpr const char* TexFire = GALLERY_DATA_FILE("Fire.bmp");

}  // namespace DataFiles

#undef GALLERY_SOUND_FILE
#undef GALLERY_DATA_FILE
#undef GALLERY_DATA_SEPARATOR
