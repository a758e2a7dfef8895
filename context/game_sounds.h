#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "context/paths.h"

namespace context {

// Every sound the game plays. The data build synthesises each into the sound folder under
// its file name (tools/wavgen.cpp); the screens play them by these names (Paths::sound).
enum class GameSound {
    Impact,     // a player's shot bursting (the battle's clip)
    Destroyed,  // a tank blowing up (the battle's clip)
    Bonus,      // cash picked up (the battle's clip)
    Shot,       // a tank firing
    HitBrick,   // a shot crumbling brick
    HitArmour,  // a shot glancing off armour
    Purchase,   // an upgrade bought
    Pause,      // the game paused or going on
    LevelWon,   // the quota met
    GameOver,   // the base or the last life lost
    EngineHum,  // a player's tank moving: a loop
    MenuMusic,  // loops on the menu
    PlayMusic,  // loops in a game
};

enum class SoundUse { Effect, Loop, Music };

struct GameSoundFile {
    GameSound sound;
    std::string_view file;
    SoundUse use;
};

inline constexpr std::array GameSoundFiles = {
    GameSoundFile{GameSound::Impact, "bomb.wav", SoundUse::Effect},
    GameSoundFile{GameSound::Destroyed, "tnkdes.wav", SoundUse::Effect},
    GameSoundFile{GameSound::Bonus, "bonus.wav", SoundUse::Effect},
    GameSoundFile{GameSound::Shot, "shot.wav", SoundUse::Effect},
    GameSoundFile{GameSound::HitBrick, "hit_brick.wav", SoundUse::Effect},
    GameSoundFile{GameSound::HitArmour, "hit_armour.wav", SoundUse::Effect},
    GameSoundFile{GameSound::Purchase, "purchase.wav", SoundUse::Effect},
    GameSoundFile{GameSound::Pause, "pause.wav", SoundUse::Effect},
    GameSoundFile{GameSound::LevelWon, "level_won.wav", SoundUse::Effect},
    GameSoundFile{GameSound::GameOver, "game_over.wav", SoundUse::Effect},
    GameSoundFile{GameSound::EngineHum, "engine.wav", SoundUse::Loop},
    GameSoundFile{GameSound::MenuMusic, "music_menu.wav", SoundUse::Music},
    GameSoundFile{GameSound::PlayMusic, "music_play.wav", SoundUse::Music},
};

constexpr const GameSoundFile& game_sound(GameSound s) {
    return GameSoundFiles[static_cast<std::size_t>(s)];
}

// Where the game's sound is.
inline std::string sound_path(const Paths& paths, GameSound s) {
    return paths.sound(std::string(game_sound(s).file));
}

// The table is in the order of the enum, each sound once.
constexpr bool game_sounds_in_order() {
    for (std::size_t i = 0; i < GameSoundFiles.size(); ++i)
        if (static_cast<std::size_t>(GameSoundFiles[i].sound) != i) return false;
    return true;
}
static_assert(game_sounds_in_order());
static_assert(GameSoundFiles.back().sound == GameSound::PlayMusic, "a sound without its file");

}  // namespace context
