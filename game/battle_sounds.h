#pragma once
#include <array>
#include <string>

#include "context/game_sounds.h"
#include "context/paths.h"
#include "engine/battle.h"
#include "platform/core/sound.h"

namespace game {

// What the game screen plays beside the battle's own clip: the battle's cues, the players'
// engines, the pause and the music of play, each from its file in the game's table of sounds.
//
// Only the players' shots and what they hit are heard, as the battle's own impact is the
// players' alone: the enemies fire many times as often and would drown the rest. The options'
// Sound switch leaves every effect out (the music stays with its own level), as it does the
// battle's clip.
class BattleSounds {
  public:
    BattleSounds(platform::SoundPlayer& sound, const context::Paths& paths);

    void cue(engine::SoundCue cue, int slot, bool sound_on);
    // The game paused or going on.
    void pause(bool sound_on);
    // A level starts: the music of play (playing on when it plays already).
    void level_starts();
    // The tick stands while the battle does not know it (the question before leaving, a
    // replay paused): the engines fall silent, and run again when play goes on.
    void hold();
    void play_on(bool sound_on);
    // The screen is left or another battle takes the field: the engines fall silent and
    // are forgotten; the next screen chooses its music.
    void quiet();

    std::string file(context::GameSound which) const;

  private:
    void effect(context::GameSound which, bool sound_on);

    platform::SoundPlayer& sound_;
    const context::Paths& paths_;
    // Each player's engine runs, as the battle last told.
    std::array<bool, platform::SoundPlayer::LoopSlots> running_{};
};

}  // namespace game
