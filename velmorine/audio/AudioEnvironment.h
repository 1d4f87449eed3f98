// Decisions taken from the environment when sound is brought up. Kept free
// of SDL so that they can be tested on their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmorine::audio {

using EnvLookup = std::function<const char*(const char* name)>;
using FileExists = std::function<bool(const std::string& path)>;

// The audio driver to ask for, or nothing to let SDL choose. Headless runs
// (VELMORINE_HEADLESS=1) need no sound device, so they use SDL's "dummy"
// driver, unless SDL_AUDIODRIVER names one (a test may want "disk").
std::optional<std::string> ChooseAudioDriver(const EnvLookup& env);

// The General MIDI soundfont(s) for the MIDI synthesiser, or nothing to leave
// SDL_mixer's own choice alone. SDL_SOUNDFONTS, when set, wins; otherwise
// the first of the Debian soundfont paths that exists.
std::optional<std::string> ChooseSoundFonts(const EnvLookup& env, const FileExists& exists);

// The soundfonts to load, in order: those SDL_SOUNDFONTS names
// (`:`-separated, empty parts left out), else the one ChooseSoundFonts
// finds; none when there is none.
std::vector<std::string> SoundFontList(const EnvLookup& env, const FileExists& exists);

// The music route to play on (MusicRoute.h), as VELMORINE_MUSIC names it,
// or nothing for the platform's own.
std::string ChooseMusicRoute(const EnvLookup& env);

}  // namespace velmorine::audio
