#pragma once
// A small battle for the tests: an open field with a solid border, a fake clock, a scripted
// random source and a game screen that records what the battle asks of it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/battle.h"
#include "engine/battle_internals.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"
#include "tests/engine/tank_setup.h"

namespace enginetest {

using engine::BattleScreen;

// A player's cash as the screen saw it when told that it changed.
struct CashChange {
    int slot;
    int cash;
    bool operator==(const CashChange&) const = default;
};

class RecordingScreen : public BattleScreen {
  public:
    void set_caption(Caption which, const std::string& text) override { captions[which] = text; }
    bool next_enabled() const override { return next_on; }
    void enable_next() override {
        next_on = true;
        ++next_enables;
    }
    void stop_timer() override { ++timer_stops; }
    void cash_changed(int slot) override {
        cash_changes.push_back({slot, battle != nullptr ? battle->world().tanks(slot).cash : -1});
    }
    void sound_cue(engine::SoundCue cue, int slot) override { cues.push_back({cue, slot}); }

    std::string caption(Caption which) const {
        auto it = captions.find(which);
        return it == captions.end() ? std::string("<unset>") : it->second;
    }

    std::map<Caption, std::string> captions;
    bool next_on = false;
    int next_enables = 0;
    int timer_stops = 0;
    std::vector<CashChange> cash_changes;                // in the order told
    std::vector<std::pair<engine::SoundCue, int>> cues;  // with the tank's slot, in order
    const engine::Battle* battle = nullptr;              // the battle whose cash it reads
};

struct Arena {
    platform::FakeClock clock{1000.0};
    platform::ScriptedRandom rnd;
    RecordingScreen screen;
    platform::DrawSurface surface;  // 700 x 588 pixels when the arena draws
    platform::NullSoundPlayer sound;
    engine::Battle b;
    // The battle's rules one at a time, and its world to set up by hand.
    engine::BattleInternals inner{b};
    engine::World& w = inner.world();

    // One player (two with lowest_slot = -1), `enemies` enemy slots, an empty field inside a solid
    // ring, the base in the bottom-left corner and the player starts out of line with the
    // cells the tests use. With `draw`, the battle draws on `surface` (25 x 21 cells).
    explicit Arena(int enemies = 1, int lowest_slot = 0, bool draw = false)
        : surface(draw ? 700 : 1, draw ? 588 : 1),
          b(clock, rnd, screen, draw ? &surface : nullptr, &sound) {
        surface.set_scale(0, 0, engine::FieldW, engine::FieldH);
        screen.battle = &b;
        b.set_enemy_slots(enemies);
        b.set_lowest_player_slot(lowest_slot);
        for (int x = -1; x <= engine::FieldW; ++x)
            for (int y = -1; y <= engine::FieldH; ++y)
                w.grid(x, y) = engine::Grid::visible(x, y) ? engine::Empty : engine::Solid;
        w.base_x = 0;
        w.base_y = 20;
        w.grid(0, 20) = engine::Base;
        w.start_x(0) = 22;
        w.start_y(0) = 19;
        w.start_x(-1) = 23;
        w.start_y(-1) = 18;
        // No enemy enters unless a test sets a quota.
        b.set_quota(0);
        b.set_difficulty(1);
        for (int s = -1; s <= 0; ++s) {
            w.tanks(s).x = static_cast<float>(w.start_x(s));
            w.tanks(s).y = static_cast<float>(w.start_y(s));
        }
        // Player 1 stands on its start cell, so that the game is not over by lives.
        place(0, 22, 19);
    }

    // A live tank standing on (x, y), past its appearance, with the easy stats; a player
    // with three lives.
    engine::Tank& place(int slot, float x, float y, int dir = engine::DirUp) {
        engine::Tank& t = place_tank(b, slot, x, y, dir, engine::EasyStats);
        if (slot <= 0) t.lives = 3;
        return t;
    }

    // An active shot of `slot` in shot slot k.
    engine::Shot& fly(int slot, int k, float x, float y, int dir) {
        engine::Shot& s = w.tanks(slot).shots(k);
        s.active = true;
        s.x = x;
        s.y = y;
        s.dir = dir;
        return s;
    }
};

}  // namespace enginetest
