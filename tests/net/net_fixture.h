#pragma once
// Net games for the tests and benchmarks: a level set of their own, the game a host starts,
// players who press keys, shop and go on to the next level from a seed, and two games linked
// in memory on one fake clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "engine/replay.h"
#include "net/handshake.h"
#include "net/link.h"
#include "net/match.h"
#include "net/session.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace nettest {

using namespace net;

// Level n of the tests' set: walls of every kind in a grid that moves with n, the base walled
// in armour.
inline engine::LevelRecord test_level(int n) {
    engine::LevelRecord rec = engine::LevelRecord::new_map();
    for (int x = 1 + n % 3; x < 24; x += 3)
        for (int y = 2; y < 18; y += 3)
            rec.grid(x, y) = static_cast<std::int16_t>(1 + (x + y + n) % 6);
    for (int x = 11; x <= 13; ++x) rec.grid(x, 19) = engine::Armoured;
    rec.grid(11, 20) = rec.grid(13, 20) = engine::Armoured;
    return rec;
}

inline constexpr int TestLevelCount = 3;

inline LevelSource test_levels() {
    return [](int level) -> std::optional<engine::LevelRecord> {
        if (level < 1 || level > TestLevelCount) return std::nullopt;
        return test_level(level);
    };
}

// A host's new game: two players, four enemies, a small quota so that levels are won, level
// 1 of the tests' set.
inline Start new_game(std::uint64_t seed, int tick_ms = 50, int quota = 3) {
    platform::FakeClock clock(100.0);
    platform::Pcg32Random random(seed);
    engine::SilentScreen screen;
    engine::Battle battle(clock, random, screen);
    battle.reset_world();
    engine::BattleSettings settings;
    settings.lowest_player_slot = -1;
    settings.enemy_slots = 4;
    settings.quota = quota;
    settings.difficulty = 2;
    battle.set_settings(settings);
    return new_game_start(battle, random, 100'000, tick_ms, TestLevelCount,
                          LevelStart{true, 1, test_level(1), ""});
}

// A player from a seed: moves and fires, lets go, steps through the shop and buys now and
// then, presses Next soon after a level is won, and (when asked to) pauses now and then and
// says it is ready a little later.
class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(std::uint64_t seed, bool pauses = false)
        : random_(seed), pauses_(pauses) {}

    std::vector<InputEvent> frame(const Flow& flow, int player, int frame) {
        using Kind = InputEvent::Kind;
        std::vector<InputEvent> out;
        const auto roll = [this](float p) { return random_.next() < p; };
        if (flow.paused) {
            if (!flow.ready[static_cast<std::size_t>(player)] && roll(0.08f))
                out.push_back({Kind::Pause, 0});
            return out;
        }
        // Mostly up the field, where the enemies come from, firing most of the time.
        if (roll(0.12f)) {
            const auto c = roll(0.4f) ? static_cast<std::uint8_t>(Control::Up)
                                      : static_cast<std::uint8_t>(random_.next() * 4);
            out.push_back({roll(0.7f) ? Kind::Press : Kind::Release, c});
        }
        if (roll(0.2f)) out.push_back({Kind::Press, static_cast<std::uint8_t>(Control::Fire)});
        if (roll(0.05f)) out.push_back({Kind::Release, static_cast<std::uint8_t>(Control::Fire)});
        if (roll(0.03f)) out.push_back({Kind::SelectNext, 0});
        if (roll(0.01f)) out.push_back({Kind::SelectPrevious, 0});
        if (roll(0.005f))
            out.push_back({Kind::SelectItem, static_cast<std::uint8_t>(1 + frame % 10)});
        if (roll(0.02f)) out.push_back({Kind::Buy, 0});
        if (flow.next_on && roll(0.05f)) out.push_back({Kind::Next, 0});
        if (pauses_ && frame % 170 == 85 + 40 * player) out.push_back({Kind::Pause, 0});
        return out;
    }

  private:
    platform::Pcg32Random random_;
    bool pauses_;
};

inline Identity test_identity() {
    Identity id;
    id.game_version = "test";
    id.levels_crc = 0x1e5e15u;
    id.upgrades_crc = upgrades_crc(engine::built_in_upgrades());
    id.probe = 0xbadc0deu;
    return id;
}

// Plays a replay back as the game screen shows it, the field drawn at each level start;
// returns the player at its end.
inline std::unique_ptr<engine::ReplayPlayer> play_back(const engine::Replay& replay,
                                                       engine::BattleScreen& screen) {
    auto player = std::make_unique<engine::ReplayPlayer>(replay, screen);
    while (!player->finished()) {
        for (const engine::ReplayEvent& e : player->play_to_next_tick().events)
            if (e.kind == engine::ReplayEvent::Kind::LevelStart) player->battle().draw_field();
        player->step();
    }
    return player;
}

// Two sessions, a host and a guest, over a link in memory on one fake clock; each tick gives
// each side its scripted player's inputs. The guest's ticks fall a little after the host's,
// as two machines' timers do.
struct TwoGames {
    platform::FakeClock clock{0.0};
    MemoryLinkPair links;
    engine::SilentScreen host_screen, guest_screen;
    Session host;
    Session guest;
    ScriptedPlayer host_player{11, false};
    ScriptedPlayer guest_player{22, false};
    bool scripted = true;
    int tick_ms;

    // Each side's battle draws on its surface when one is given.
    TwoGames(LinkProfile profile, std::uint64_t seed, SessionOptions host_options,
             SessionOptions guest_options, Start game, LevelSource levels = test_levels(),
             platform::DrawSurface* host_surface = nullptr,
             platform::DrawSurface* guest_surface = nullptr)
        : links(clock, profile, profile, seed),
          host(links.a(), clock, with_role(host_options, Role::Host), levels, host_screen,
               host_surface),
          guest(links.b(), clock, with_role(guest_options, Role::Guest), levels, guest_screen,
                guest_surface),
          tick_ms(game.tick_ms) {
        host.host_game(std::move(game));
    }

    static SessionOptions with_role(SessionOptions o, Role r) {
        o.role = r;
        return o;
    }

    void give_inputs(Session& s, ScriptedPlayer& p) {
        if (!scripted || s.match() == nullptr) return;
        const Match& m = *s.match();
        for (const InputEvent& e : p.frame(m.flow(), player_of(s.role()), m.frame() + 1))
            s.local(e);
    }

    // Moves the clock on by `seconds`, a millisecond at a time, ticking each side once a
    // tick and servicing both in between; stops early when `done` says so.
    void run(double seconds, const std::function<bool()>& done = {}) {
        const int steps = static_cast<int>(seconds * 1000);
        const int guest_offset = tick_ms / 3;
        for (int i = 0; i < steps; ++i) {
            clock.advance(0.001);
            ++ms_;
            if (ms_ % tick_ms == 0) {
                give_inputs(host, host_player);
                host.tick();
            }
            if (ms_ % tick_ms == guest_offset) {
                give_inputs(guest, guest_player);
                guest.tick();
            }
            if (ms_ % 5 == 0) {
                host.service();
                guest.service();
            }
            if (done && done()) return;
        }
    }

    // Plays until both have confirmed `frame` (their match ends there), within `seconds`.
    bool play_to(int frame, double seconds) {
        run(seconds, [&] {
            return host.match() != nullptr && guest.match() != nullptr &&
                   host.match()->confirmed_frame() >= frame &&
                   guest.match()->confirmed_frame() >= frame;
        });
        return host.match() != nullptr && guest.match() != nullptr &&
               host.match()->confirmed_frame() >= frame &&
               guest.match()->confirmed_frame() >= frame;
    }

  private:
    long long ms_ = 0;
};

}  // namespace nettest
