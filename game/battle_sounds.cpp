#include "game/battle_sounds.h"

namespace game {

using context::GameSound;
using engine::SoundCue;

BattleSounds::BattleSounds(platform::SoundPlayer& sound, const context::Paths& paths)
    : sound_(sound), paths_(paths) {}

std::string BattleSounds::file(GameSound which) const {
    return context::sound_path(paths_, which);
}

void BattleSounds::effect(GameSound which, bool sound_on) {
    if (sound_on) sound_.play_effect(file(which));
}

void BattleSounds::cue(SoundCue cue, int slot, bool sound_on) {
    const bool player = slot <= 0;
    // Player 1 (slot 0) hums in loop 0, player 2 (slot -1) in loop 1.
    const int loop = -slot;
    switch (cue) {
        case SoundCue::Shot:
            if (player) effect(GameSound::Shot, sound_on);
            break;
        case SoundCue::BrickHit:
            if (player) effect(GameSound::HitBrick, sound_on);
            break;
        case SoundCue::ArmourHit:
            if (player) effect(GameSound::HitArmour, sound_on);
            break;
        case SoundCue::Purchase:
            effect(GameSound::Purchase, sound_on);
            break;
        case SoundCue::LevelWon:
            effect(GameSound::LevelWon, sound_on);
            break;
        case SoundCue::GameOver:
            // The music gives way to the last phrase.
            sound_.play_music("");
            effect(GameSound::GameOver, sound_on);
            break;
        case SoundCue::EngineRuns:
        case SoundCue::EngineStops:
            if (!player) break;
            running_[static_cast<std::size_t>(loop)] = cue == SoundCue::EngineRuns;
            sound_.set_loop(loop, cue == SoundCue::EngineRuns && sound_on
                                      ? file(GameSound::EngineHum)
                                      : std::string());
            break;
    }
}

void BattleSounds::pause(bool sound_on) {
    effect(GameSound::Pause, sound_on);
}

void BattleSounds::level_starts() {
    sound_.play_music(file(GameSound::PlayMusic));
}

void BattleSounds::hold() {
    for (int loop = 0; loop < platform::SoundPlayer::LoopSlots; ++loop) sound_.set_loop(loop, "");
}

void BattleSounds::play_on(bool sound_on) {
    for (int loop = 0; loop < platform::SoundPlayer::LoopSlots; ++loop)
        if (running_[static_cast<std::size_t>(loop)] && sound_on)
            sound_.set_loop(loop, file(GameSound::EngineHum));
}

void BattleSounds::quiet() {
    hold();
    running_ = {};
}

}  // namespace game
