/*
 * Makes, deletes and drains under one guard, blocks_, which the device's rendering only tries to
 * take. MakePlayer, DeletePlayer and RenderAway hold it for their whole run, so a buffer due
 * meanwhile goes without music instead of walking a player list that is changing. The guard also
 * owns the arrays the synthesiser writes into.
 */
#include "velmorine/audio/PlayerGate.h"

#include <cmath>
#include <cstdio>

namespace velmorine::audio {

fluid_player_t* PlayerGate::MakePlayer(fluid_synth_t* synth, const std::vector<uint8_t>& tune,
                                       bool loop, std::string* why) {
    return blocks_.With([&](Blocks&) { return MakePlayerLocked(synth, tune, loop, why); });
}

fluid_player_t* PlayerGate::MakePlayerLocked(fluid_synth_t* synth, const std::vector<uint8_t>& tune,
                                             bool loop, std::string* why) {
    ExpectNoRendering("made");
    fluid_player_t* player = new_fluid_player(synth);
    if (player == nullptr) {
        *why = "the synthesiser cannot make a player";
        return nullptr;
    }
    if (fluid_player_add_mem(player, tune.data(), tune.size()) != FLUID_OK) {
        *why = "the synthesiser does not take the tune";
    } else if (fluid_player_set_loop(player, loop ? -1 : 1) != FLUID_OK ||
               fluid_player_play(player) != FLUID_OK) {
        *why = "the synthesiser cannot start the tune";
    } else {
        return player;
    }
    // Deleted directly, since DeletePlayer would take blocks_ again while MakePlayer still holds
    // it.
    delete_fluid_player(player);
    return nullptr;
}

size_t PlayerGate::RenderAway(fluid_synth_t* synth, float quiet, size_t maxFrames) {
    return blocks_.With([&](Blocks& blocks) {
        size_t frames = 0;
        // The limit is tested before each whole block, so the count can pass it: a maxFrames of
        // 1500 ends at 2048 at the latest.
        for (int quietBlocks = 0; quietBlocks < 2 && frames < maxFrames; frames += kBlockFrames) {
            blocks.Write(synth, kBlockFrames);
            const auto louder = [quiet](float v) { return std::fabs(v) >= quiet; };
            const bool still = std::any_of(blocks.left.begin(), blocks.left.end(), louder) ||
                               std::any_of(blocks.right.begin(), blocks.right.end(), louder);
            // One loud sample on either side starts the count again; a single quiet block is not
            // enough.
            quietBlocks = still ? 0 : quietBlocks + 1;
        }
        return frames;
    });
}

void PlayerGate::DeletePlayer(fluid_player_t* player) {
    blocks_.With([&](Blocks&) {
        ExpectNoRendering("deleted");
        delete_fluid_player(player);
    });
}

void PlayerGate::ExpectNoRendering(const char* what) const {
    // Only reports: the caller still makes or deletes the player afterwards.
    if (rendering_.load(std::memory_order_acquire)) {
        std::fprintf(
            stderr, "Velmorine: a player of the music is %s while the synthesiser renders\n", what);
    }
}

}  // namespace velmorine::audio
