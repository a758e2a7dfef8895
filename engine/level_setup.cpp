// Level set-up, world side: a level record becomes the live field.
#include "engine/battle.h"
#include "platform/core/files.h"

namespace engine {

void Battle::SizeField() {
    SetN(MaxEnemies);
    Tnk = {};
    Shield = {};
    ShieldStart = {};
    ShieldTime = {};
    Grid = {};
}

bool Battle::LoadLevel(bool NGame, int Level, const std::string& FileName, std::string* error) {
    const auto record = FileName.empty()
                            ? read_level(platform::app_dir() + "data/levels.dat", Level, error)
                            : read_map(FileName, error);
    if (!record) return false;
    LoadLevel(NGame, *record);
    return true;
}

void Battle::LoadLevel(bool NGame, const LevelRecord& record) {
    GameOver = false;

    Grid = record.grid;
    BaseX = record.base.x;
    BaseY = record.base.y;
    StartX(0) = record.start[0].x;
    StartY(0) = record.start[0].y;
    StartX(-1) = record.start[1].x;
    StartY(-1) = record.start[1].y;
    for (int k = 1; k <= 3; ++k) {
        SpawnPt(k).X = record.spawn[k - 1].x;
        SpawnPt(k).Y = record.spawn[k - 1].y;
    }
    // No enemy enters in the first two seconds of a level.
    for (int k = 1; k <= 3; ++k) SpawnPt(k).LastSpawn = now();

    ExplSound = false;
    FortOn = false;
    StopMode = 0;
    Spawned = 0;
    Destroyed = 0;

    // A shield still running at the end of the last level ends with it.
    for (int s = NTnk(); s <= N(); ++s) {
        Shield(s) = false;
        if (s <= 0) Tnk(s).Shielded = false;
    }
    for (int s = NTnk(); s <= N(); ++s) {
        Tank& t = Tnk(s);
        if (s > 0) {
            t.Alive = false;
            Shield(s) = false;
            // An explosion left over from the last level would be drawn on the new field and
            // counted against its quota.
            t.ExplStage = 0;
        }
        for (int k = 1; k <= 4; ++k) {
            t.Shot(k).Active = false;
            t.Shot(k).Hit = false;
            t.Shot(k).Burst = false;
        }
    }
    if (NGame) {
        for (int s = -1; s <= 0; ++s) {
            Tnk(s).Lives = 3;
            Tnk(s).Alive = false;
            Tnk(s).Cash = 0;
        }
    }
    // With one player, player 2 never enters the field.
    if (NTnk() == 0) Tnk(-1).Lives = 0;

    // A player who survived the last level moves to the new start cell, standing: a step
    // left unfinished would go on from there without a wall test, into a wall.
    for (int s = -1; s <= 0; ++s) {
        Tnk(s).X = static_cast<float>(StartX(s));
        Tnk(s).Y = static_cast<float>(StartY(s));
        Tnk(s).MoveDir = 0;
    }
    BonusOn = false;
}

}  // namespace engine
