/*
 * Picks the audio driver, soundfonts and music route from environment variables. Lookups and file
 * checks come in as functions, so nothing here touches the real environment or disk itself.
 */
#include "velmorine/audio/AudioEnvironment.h"

#include <string_view>

namespace velmorine::audio {
namespace {

// A variable set to an empty string counts as not set.
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::optional<std::string> ChooseAudioDriver(const EnvLookup& env) {
    if (IsSet(env("SDL_AUDIODRIVER"))) {
        return std::nullopt;
    }
    const char* headless = env("VELMORINE_HEADLESS");
    // Only the exact value 1 counts: "true" or "01" leaves the choice to SDL.
    if (headless != nullptr && std::string_view(headless) == "1") {
        return "dummy";
    }
    return std::nullopt;
}

std::optional<std::string> ChooseSoundFonts(const EnvLookup& env, const FileExists& exists) {
    if (IsSet(env("SDL_SOUNDFONTS"))) {
        return std::nullopt;
    }
    for (const char* path :
         {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (exists(path)) {
            return path;
        }
    }
    return std::nullopt;
}

std::vector<std::string> SoundFontList(const EnvLookup& env, const FileExists& exists) {
    std::vector<std::string> fonts;
    // A list of only colons gives no fonts at all, since the search below is skipped.
    if (const char* named = env("SDL_SOUNDFONTS"); IsSet(named)) {
        std::string_view rest(named);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (!part.empty()) {
                fonts.emplace_back(part);
            }
            // "a.sf2::b.sf2" gives a.sf2, an empty part and b.sf2. The last part has no colon, and
            // npos + 1 would wrap to 0 and repeat it for ever.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    } else if (auto found = ChooseSoundFonts(env, exists)) {
        fonts.push_back(std::move(*found));
    }
    return fonts;
}

std::string ChooseMusicRoute(const EnvLookup& env) {
    const char* named = env("VELMORINE_MUSIC");
    return named != nullptr ? named : "";
}

}  // namespace velmorine::audio
