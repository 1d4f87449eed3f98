// The table of the music routes this build has (MusicRoute.h).
#include <array>

#include "velmorine/audio/MusicRoute.h"

namespace velmorine::audio {
namespace {

// The platform's own route first. (One list for each build, without a
// condition inside the braces, which clang-format 14 and 19 lay out
// differently.)
#if defined(VELMORINE_SYNTHESISER_MUSIC)
constexpr std::array kRoutes = {MusicRouteEntry{"synthesiser", MakeSynthesiserMusic},
                                MusicRouteEntry{"player", MakePlayerMusic}};
#else
constexpr std::array kRoutes = {MusicRouteEntry{"player", MakePlayerMusic}};
#endif

}  // namespace

std::span<const MusicRouteEntry> MusicRoutes() {
    return kRoutes;
}

std::unique_ptr<MusicRoute> MakeMusicRoute(std::string_view name, MusicRouteSetup setup) {
    for (const MusicRouteEntry& route : kRoutes) {
        if (name == route.name) {
            return route.make(std::move(setup));
        }
    }
    return nullptr;
}

std::unique_ptr<MusicRoute> MakeMusicRoute(int sampleRate, std::vector<std::string> soundFonts,
                                           WhileLoading whileLoading,
                                           WhileRendering whileRendering) {
    return kRoutes.front().make(MusicRouteSetup{sampleRate, std::move(soundFonts),
                                                PlayerInstruments(), std::move(whileLoading),
                                                std::move(whileRendering)});
}

}  // namespace velmorine::audio
