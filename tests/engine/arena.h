#pragma once
// A small battle for the tests: an open field with a solid border, a fake clock, a scripted
// random source and a game screen that records what the battle asks of it.
#include <map>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"

namespace enginetest {

using engine::BattleScreen;

class RecordingScreen : public BattleScreen {
  public:
    void SetCaption(Label label, const std::string& text) override { captions[label] = text; }
    bool NextEnabled() const override { return next_enabled; }
    void EnableNext() override {
        next_enabled = true;
        ++next_enables;
    }
    void StopTimer() override { ++timer_stops; }
    void CheckBonus() override { ++bonus_checks; }
    void PlaceBonus() override { ++bonus_places; }
    void SetBaseWalls(int code) override { base_walls.push_back(code); }

    std::string Caption(Label label) const {
        auto it = captions.find(label);
        return it == captions.end() ? std::string("<unset>") : it->second;
    }

    std::map<Label, std::string> captions;
    bool next_enabled = false;
    int next_enables = 0;
    int timer_stops = 0;
    int bonus_checks = 0;
    int bonus_places = 0;
    std::vector<int> base_walls;
};

struct Arena {
    platform::FakeClock clock{1000.0};
    platform::ScriptedRandom rnd;
    RecordingScreen screen;
    platform::DrawSurface surface;  // 700 x 588 pixels when the arena draws
    platform::NullSoundPlayer sound;
    engine::Battle b;

    // One player (two with ntnk = -1), `enemies` enemy slots, an empty field inside a solid
    // ring, the base in the bottom-left corner and the player starts out of line with the
    // cells the tests use. With `draw`, the battle draws on `surface` (25 x 21 cells).
    explicit Arena(int enemies = 1, int ntnk = 0, bool draw = false)
        : surface(draw ? 700 : 1, draw ? 588 : 1),
          b(clock, rnd, screen, draw ? &surface : nullptr, &sound) {
        surface.set_scale(0, 0, engine::GridW, engine::GridH);
        b.SetN(enemies);
        b.SetNTnk(ntnk);
        for (int x = -1; x <= engine::FieldW; ++x)
            for (int y = -1; y <= engine::FieldH; ++y)
                b.Grid(x, y) = engine::Grid::visible(x, y) ? engine::Empty : engine::Solid;
        b.BaseX = 0;
        b.BaseY = 20;
        b.Grid(0, 20) = engine::Base;
        b.StartX(0) = 22;
        b.StartY(0) = 19;
        b.StartX(-1) = 23;
        b.StartY(-1) = 18;
        // No enemy enters unless a test sets a quota.
        b.MaxTank = 0;
        b.Difc = 1;
        for (int s = -1; s <= 0; ++s) {
            b.Tnk(s).X = static_cast<float>(b.StartX(s));
            b.Tnk(s).Y = static_cast<float>(b.StartY(s));
        }
        // Player 1 stands on its start cell, so that the game is not over by lives.
        Place(0, 22, 19);
    }

    // A live tank standing on (x, y), past its appearance, with the easy stats.
    engine::Tank& Place(int slot, float x, float y, int dir = engine::DirUp) {
        engine::Tank& t = b.Tnk(slot);
        t.Alive = true;
        t.SpawnDelay = 0;
        t.ExplStage = 0;
        t.X = t.OldX = x;
        t.Y = t.OldY = y;
        t.Dir = dir;
        t.WantDir = 0;
        t.MoveDir = 0;
        t.Fire = false;
        t.Armour = 1;
        t.Speed = 0.1f;
        t.ShotSpeed = 0.3f;
        t.MaxShots = 1;
        t.Power = 0;
        t.CanCross = 0;
        t.Shielded = false;
        if (slot <= 0) t.Lives = 3;
        return t;
    }

    // An active shot of `slot` in shot slot k.
    engine::Shot& Fly(int slot, int k, float x, float y, int dir) {
        engine::Shot& s = b.Tnk(slot).Shot(k);
        s.Active = true;
        s.X = x;
        s.Y = y;
        s.Dir = dir;
        return s;
    }
};

}  // namespace enginetest
