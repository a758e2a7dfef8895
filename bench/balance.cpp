// How hard a level is in play, measured on the engine alone: whole games of one player on the
// level set as built, each on its own seeded generator and a steady clock, with the game's
// shipped settings (four enemy slots, twenty enemies a level, a 30 ms tick, the intro's time
// before the first tick). Two kinds of player: none at all (no key is ever pressed), and a
// simple bot that drives its tank with the key commands a keyboard gives (see Bot). For each
// difficulty it prints, game by game, how the game ended and when, and a summary.
//
//   balance [--levels FILE] [--level N] [--difficulty D] [--runs N] [--first-seed S]
//           [--limit SECONDS] [--reaction TICKS] [--guard CELLS] [--replay FILE] [--trace]
//
// The seeds are S, S + 1, ... (1 on). --reaction and --guard change the bot (see Bot; 7 ticks
// and 12 cells by default). With --replay, the bot's first won game on the first difficulty
// measured is written as a replay file, which the game shows with `bulwark --replay FILE`.
// --trace prints every tick of every game to stderr.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <queue>
#include <string>
#include <vector>

#include "context/settings.h"
#include "engine/battle.h"
#include "engine/replay.h"
#include "tests/data/level_game.h"

namespace {

using engine::Battle;
using engine::KeyTable;
using engine::Tank;

constexpr int Dx[] = {0, -1, 0, 1, 0};
constexpr int Dy[] = {0, 0, -1, 0, 1};

// A cell stops a plain shot (or takes its hit): walls of every kind and the base.
bool stops_shot(int code) {
    return code == engine::Armoured || code == engine::Brick || code == engine::Brick2 ||
           code == engine::Brick3 || code == engine::Solid || code == engine::Base ||
           code == engine::Brick4;
}

int cell_of(float v) {
    return static_cast<int>(std::lround(v));
}

// A player of no great skill who stays by the base. It sees the field as it was `reaction`
// ticks ago, as a person reacts some 200 ms late, and keeps out of harm's way as it sees it:
// the cells ahead of an enemy, along the way it faces, and ahead of an enemy's shot. It shoots
// an enemy it sees in line with nothing in between, turning to it first; it steps aside when
// it stands in harm's way and cannot shoot first; otherwise it drives by the shortest way
// that keeps out of harm to the nearest cell near the base (within `guard` cells) from which
// it would see an enemy in line, and with none it goes back to its start cell. It never fires
// where its shot could reach its own base (or a wall of it), and never buys.
class Bot {
  public:
    Bot(Battle& battle, const KeyTable& keys, int reaction, int guard)
        : b_(battle), keys_(keys), reaction_(std::max(0, reaction)), guard_(guard) {}

    // Before each tick: looks, then presses and lets go of keys as the tick should see them.
    void act() {
        remember();
        const Tank& me = b_.world().tanks(0);
        if (!me.alive || me.spawn_delay > 0) {
            hold(engine::DirNone);
            fire(false);
            return;
        }
        mark_harm();
        const int mx = cell_of(me.x), my = cell_of(me.y);
        const int target = enemy_in_line(me);
        int loaded = 0;
        for (int k = 1; k <= me.shot_slots(); ++k) loaded += me.shots(k).active ? 0 : 1;
        // Facing an enemy in line: stand and shoot, unless the gun is not ready and the
        // enemy's fire is coming.
        if (target != engine::DirNone && me.dir == target && (loaded > 0 || !harm(mx, my))) {
            hold(engine::DirNone);
            fire(safe_to_fire(mx, my, target, target_distance_));
            return;
        }
        fire(false);
        if (me.move_dir != 0) {
            // A step ends where it was going, unless harm waits there and not where it came
            // from: a tank may turn back in the middle of a step.
            const int back = engine::reverse(me.move_dir);
            const int tx = static_cast<int>(me.move_dir == engine::DirRight  ? std::ceil(me.x)
                                            : me.move_dir == engine::DirLeft ? std::floor(me.x)
                                                                             : mx);
            const int ty = static_cast<int>(me.move_dir == engine::DirDown ? std::ceil(me.y)
                                            : me.move_dir == engine::DirUp ? std::floor(me.y)
                                                                           : my);
            const int fx = tx + Dx[back], fy = ty + Dy[back];
            hold(harm(tx, ty) && !harm(fx, fy) ? back : me.move_dir);
            return;
        }
        if (harm(mx, my)) {
            if (const int aside = step_aside(mx, my, me.can_cross); aside != engine::DirNone) {
                hold(aside);
                return;
            }
        }
        if (target != engine::DirNone) {
            tap(target);
            return;
        }
        hold(first_step(mx, my, me.can_cross));
    }

  private:
    struct Seen {
        float x, y;
        int dir;
    };
    struct Frame {
        std::vector<Seen> enemies;  // those on the field, their appearance over
        std::vector<Seen> shots;    // the enemies' shots in flight
    };
    static constexpr int W = engine::FieldW, H = engine::FieldH;
    // How far ahead of an enemy or its shot a cell is in harm's way.
    static constexpr int Reach = 10;
    // How near an enemy a cell is in harm's way whatever way the enemy faces.
    static constexpr int Near = 1;

    void remember() {
        Frame now;
        for (int e = 1; e <= b_.enemy_slots(); ++e) {
            const Tank& t = b_.world().tanks(e);
            if (t.alive && t.spawn_delay == 0) now.enemies.push_back({t.x, t.y, t.dir});
            for (int k = 1; k <= t.shot_slots(); ++k)
                if (t.shots(k).active)
                    now.shots.push_back({t.shots(k).x, t.shots(k).y, t.shots(k).dir});
        }
        seen_.push_back(std::move(now));
        while (seen_.size() > static_cast<std::size_t>(reaction_) + 1) seen_.pop_front();
    }
    const Frame& seen() const { return seen_.front(); }

    // The cells ahead of each enemy and each enemy shot, up to the first wall.
    void mark_harm() {
        harm_.fill(false);
        auto ahead = [this](int x, int y, int dir, bool from_here) {
            for (int i = 0; i <= Reach && engine::Grid::visible(x, y); ++i) {
                if (i > 0 || from_here) harm_[static_cast<std::size_t>(y * W + x)] = true;
                x += Dx[dir];
                y += Dy[dir];
                if (stops_shot(b_.cell_at(x, y))) break;
            }
        };
        for (const Seen& e : seen().enemies) {
            // Near an enemy nobody gets to shoot first.
            const int ex = cell_of(e.x), ey = cell_of(e.y);
            for (int y = ey - Near; y <= ey + Near; ++y)
                for (int x = ex - Near; x <= ex + Near; ++x)
                    if (std::abs(x - ex) + std::abs(y - ey) <= Near && engine::Grid::visible(x, y))
                        harm_[static_cast<std::size_t>(y * W + x)] = true;
            // A tank between two cells is in line with neither yet, but will be.
            ahead(static_cast<int>(std::floor(e.x)), static_cast<int>(std::floor(e.y)), e.dir,
                  false);
            ahead(static_cast<int>(std::ceil(e.x)), static_cast<int>(std::ceil(e.y)), e.dir, false);
        }
        for (const Seen& s : seen().shots)
            ahead(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)), s.dir,
                  true);
    }
    bool harm(int x, int y) const {
        return engine::Grid::visible(x, y) && harm_[static_cast<std::size_t>(y * W + x)];
    }
    bool passable(int x, int y, int can_cross) const {
        return engine::Grid::visible(x, y) && b_.cell_at(x, y) < can_cross + 2;
    }

    int key(int dir) const {
        static constexpr int slot[] = {context::key::P1Fire, context::key::P1Left,
                                       context::key::P1Up, context::key::P1Right,
                                       context::key::P1Down};
        return keys_[static_cast<std::size_t>(slot[dir])];
    }
    void hold(int dir) {
        if (dir == held_) return;
        if (held_ != engine::DirNone) b_.key_up(keys_, key(held_));
        if (dir != engine::DirNone) b_.key_down(keys_, key(dir));
        held_ = dir;
    }
    // A press let go before the tick: the tank turns that way and stays, once.
    void tap(int dir) {
        hold(engine::DirNone);
        b_.key_down(keys_, key(dir));
        b_.key_up(keys_, key(dir));
    }
    void fire(bool on) {
        if (on == firing_) return;
        if (on)
            b_.key_down(keys_, key(engine::DirNone));
        else
            b_.key_up(keys_, key(engine::DirNone));
        firing_ = on;
    }

    bool near_base(int x, int y) const {
        return std::abs(x - b_.world().base_x) <= 1 && std::abs(y - b_.world().base_y) <= 1;
    }
    // A shot from cell (x, y) going `dir` stops short of the base and its walls, or hits an
    // enemy `enemy` cells away first.
    bool safe_to_fire(int x, int y, int dir, int enemy = 1 << 20) const {
        for (int i = 1;; ++i) {
            x += Dx[dir];
            y += Dy[dir];
            if (i >= enemy) return true;
            if (stops_shot(b_.cell_at(x, y))) return !near_base(x, y);
        }
    }
    // No wall stops a shot from cell (x, y) going `dir` before it reaches the row or column
    // `target` (x for a shot across, y for one up or down).
    bool clear_between(int x, int y, int target, int dir) const {
        const bool across = dir == engine::DirLeft || dir == engine::DirRight;
        for (;;) {
            x += Dx[dir];
            y += Dy[dir];
            if ((across ? x : y) == target) return true;
            if (stops_shot(b_.cell_at(x, y))) return false;
        }
    }
    // The way to the nearest enemy in the tank's row or column with no wall between; none
    // for none.
    int enemy_in_line(const Tank& me) {
        int best = engine::DirNone;
        float nearest = 1e9f;
        for (const Seen& e : seen().enemies) {
            int dir = engine::DirNone;
            float distance = 0;
            if (std::fabs(e.y - me.y) <= 0.5f && std::fabs(e.x - me.x) >= 0.5f) {
                dir = e.x < me.x ? engine::DirLeft : engine::DirRight;
                distance = std::fabs(e.x - me.x);
            } else if (std::fabs(e.x - me.x) <= 0.5f && std::fabs(e.y - me.y) >= 0.5f) {
                dir = e.y < me.y ? engine::DirUp : engine::DirDown;
                distance = std::fabs(e.y - me.y);
            }
            if (dir == engine::DirNone || distance >= nearest) continue;
            const bool across = dir == engine::DirLeft || dir == engine::DirRight;
            if (!clear_between(cell_of(me.x), cell_of(me.y), across ? cell_of(e.x) : cell_of(e.y),
                               dir))
                continue;
            best = dir;
            nearest = distance;
        }
        target_distance_ = static_cast<int>(std::lround(nearest));
        return best;
    }
    // A free cell beside the tank out of harm's way, the one towards its start cell first.
    int step_aside(int x, int y, int can_cross) const {
        int best = engine::DirNone, best_home = 1 << 20;
        for (int d = engine::DirLeft; d <= engine::DirDown; ++d) {
            const int nx = x + Dx[d], ny = y + Dy[d];
            if (!passable(nx, ny, can_cross) || harm(nx, ny)) continue;
            const int home =
                std::abs(nx - b_.world().start_x(0)) + std::abs(ny - b_.world().start_y(0));
            if (home < best_home) best = d, best_home = home;
        }
        return best;
    }
    // From cell (x, y), near the base and out of harm's way, some enemy would be in a clear,
    // safe line of fire.
    bool firing_place(int x, int y) const {
        if (std::abs(x - b_.world().base_x) + std::abs(y - b_.world().base_y) > guard_ ||
            harm(x, y))
            return false;
        for (const Seen& e : seen().enemies) {
            const int ex = cell_of(e.x), ey = cell_of(e.y);
            int dir = engine::DirNone;
            if (ey == y && ex != x) dir = ex < x ? engine::DirLeft : engine::DirRight;
            if (ex == x && ey != y) dir = ey < y ? engine::DirUp : engine::DirDown;
            const bool across = dir == engine::DirLeft || dir == engine::DirRight;
            if (dir != engine::DirNone && clear_between(x, y, across ? ex : ey, dir) &&
                safe_to_fire(x, y, dir, std::abs(ex - x) + std::abs(ey - y)))
                return true;
        }
        return false;
    }
    // The first step of the shortest drive out of harm's way to a firing place, or with none
    // to the start cell; none when the tank stands there or cannot get there.
    int first_step(int x, int y, int can_cross) const {
        if (firing_place(x, y)) return engine::DirNone;
        const int home_x = b_.world().start_x(0), home_y = b_.world().start_y(0);
        int way_home = engine::DirNone;
        std::array<int, W * H> first{};
        first.fill(-1);
        std::queue<std::pair<int, int>> todo;
        first[static_cast<std::size_t>(y * W + x)] = engine::DirNone;
        todo.push({x, y});
        while (!todo.empty()) {
            const auto [cx, cy] = todo.front();
            todo.pop();
            const int from = first[static_cast<std::size_t>(cy * W + cx)];
            for (int d = engine::DirLeft; d <= engine::DirDown; ++d) {
                const int nx = cx + Dx[d], ny = cy + Dy[d];
                if (!passable(nx, ny, can_cross) || harm(nx, ny)) continue;
                int& f = first[static_cast<std::size_t>(ny * W + nx)];
                if (f != -1) continue;
                f = from == engine::DirNone ? d : from;
                if (firing_place(nx, ny)) return f;
                if (nx == home_x && ny == home_y) way_home = f;
                todo.push({nx, ny});
            }
        }
        return way_home;
    }

    Battle& b_;
    const KeyTable& keys_;
    int reaction_;
    int guard_;
    std::deque<Frame> seen_;
    std::array<bool, W * H> harm_{};
    int held_ = engine::DirNone;
    bool firing_ = false;
    int target_distance_ = 0;  // cells to the enemy enemy_in_line found
};

struct Options {
    std::string levels = std::string(BULWARK_RUNTIME_DIR) + "/data/levels.dat";
    int level = 1;
    std::vector<int> difficulties = {1, 2, 3};
    int runs = 5;
    std::uint64_t first_seed = 1;
    double limit = 300;
    int reaction = 7;
    int guard = 12;
    std::string replay;
    bool trace = false;
};

struct Outcome {
    using End = datatest::LevelGame::End;
    End end = End::Playing;  // still going when the time ran out
    double seconds = 0;
    int kills = 0;
    int lives_lost = 0;
};

const char* end_name(Outcome::End end) {
    switch (end) {
        case Outcome::End::Won:
            return "won";
        case Outcome::End::BaseDestroyed:
            return "base destroyed";
        case Outcome::End::NoLives:
            return "no lives left";
        case Outcome::End::Playing:
            return "still going";
    }
    return "";
}

// One line of a tick for --trace: the player and every enemy (place, facing) and the first
// shot of each in flight.
void trace(int tick, const Battle& b) {
    const Tank& me = b.world().tanks(0);
    std::fprintf(stderr, "tick %d: player %s (%.1f, %.1f) facing %d, wants %d, fire %d |", tick,
                 me.alive ? "at" : "dead", static_cast<double>(me.x), static_cast<double>(me.y),
                 me.dir, me.wanted_dir, me.fire ? 1 : 0);
    for (int e = 1; e <= b.enemy_slots(); ++e) {
        const Tank& t = b.world().tanks(e);
        if (t.alive)
            std::fprintf(stderr, " enemy %d (%.1f, %.1f) facing %d", e, static_cast<double>(t.x),
                         static_cast<double>(t.y), t.dir);
    }
    for (int s = 0; s <= b.enemy_slots(); ++s) {
        const engine::Shot& shot = b.world().tanks(s).shots(1);
        if (shot.active)
            std::fprintf(stderr, " shot of %d (%.1f, %.1f) going %d", s,
                         static_cast<double>(shot.x), static_cast<double>(shot.y), shot.dir);
    }
    std::fprintf(stderr, "\n");
}

// One game of level `level` from a new game, as the game screen starts one.
Outcome play(const Options& o, int difficulty, std::uint64_t seed, bool with_bot,
             engine::ReplayRecorder* recorder, std::string* error) {
    datatest::LevelGame game(o.levels, o.level, difficulty, seed, recorder, error);
    if (!game.ok()) return {};
    error->clear();
    Battle& b = game.battle();
    Bot bot(b, game.keys(), o.reaction, o.guard);
    const int ticks = game.ticks_in(o.limit);
    Outcome out;
    for (int t = 1; t <= ticks && game.end() == datatest::LevelGame::End::Playing; ++t) {
        if (with_bot) bot.act();
        const int lives = b.world().tanks(0).lives;
        game.tick();
        if (o.trace) trace(t, b);
        out.lives_lost += lives - b.world().tanks(0).lives;
    }
    out.seconds = game.seconds();
    out.kills = b.world().destroyed;
    out.end = game.end();
    // A recorded win goes on for two seconds, so that the replay shows the last explosion end
    // and the count reach the quota.
    if (recorder != nullptr && game.end() == datatest::LevelGame::End::Won)
        for (int t = game.ticks_in(2); t > 0 && !b.world().game_over; --t) {
            bot.act();
            game.tick();
        }
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* difficulty_name(int d) {
    return d == 1 ? "Easy" : d == 2 ? "Medium" : "Hard";
}

int usage() {
    std::fprintf(stderr,
                 "usage: balance [--levels FILE] [--level N] [--difficulty D] [--runs N]\n"
                 "               [--first-seed S] [--limit SECONDS] [--reaction TICKS]\n"
                 "               [--guard CELLS] [--replay FILE] [--trace]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace") {
            o.trace = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--levels")
            o.levels = v;
        else if (a == "--level")
            o.level = std::atoi(v.c_str());
        else if (a == "--difficulty")
            o.difficulties = {std::atoi(v.c_str())};
        else if (a == "--runs")
            o.runs = std::atoi(v.c_str());
        else if (a == "--first-seed")
            o.first_seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--limit")
            o.limit = std::atof(v.c_str());
        else if (a == "--reaction")
            o.reaction = std::atoi(v.c_str());
        else if (a == "--guard")
            o.guard = std::atoi(v.c_str());
        else if (a == "--replay")
            o.replay = v;
        else
            return usage();
    }
    for (int d : o.difficulties)
        if (d < 1 || d > 3) return usage();
    if (o.runs < 1 || o.level < 1 || o.limit <= 0) return usage();

    const context::SettingsData shipped = context::default_settings();
    const auto& s = shipped.settings;
    std::printf(
        "level %d of %s; %d enemy slots, %d enemies to destroy, %d ms tick, one player,\n"
        "%d seeds from %llu, games stopped after %.0f s, bot reacting in %d ticks (%d ms)\n",
        o.level, o.levels.c_str(), s[context::setting::EnemySlots],
        s[context::setting::EnemiesPerLevel], s[context::setting::TickMs], o.runs,
        static_cast<unsigned long long>(o.first_seed), o.limit, o.reaction,
        o.reaction * s[context::setting::TickMs]);
    bool replay_written = o.replay.empty();
    for (int d : o.difficulties) {
        std::printf("\n%s (difficulty %d)\n", difficulty_name(d), d);
        for (bool with_bot : {false, true}) {
            std::vector<double> times;
            int won = 0, base_lost = 0, base_held = 0;
            double first_fall = 0;
            std::string lines;
            for (int r = 0; r < o.runs; ++r) {
                const std::uint64_t seed = o.first_seed + static_cast<std::uint64_t>(r);
                engine::ReplayRecorder recorder;
                const bool record = with_bot && !replay_written;
                std::string error;
                const Outcome out =
                    play(o, d, seed, with_bot, record ? &recorder : nullptr, &error);
                if (!error.empty()) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    return 1;
                }
                times.push_back(out.seconds);
                won += out.end == Outcome::End::Won;
                if (out.end == Outcome::End::BaseDestroyed) {
                    if (base_lost++ == 0 || out.seconds < first_fall) first_fall = out.seconds;
                }
                // The base held a minute when the game lasted that long, or was won sooner.
                base_held += out.end == Outcome::End::Won || out.seconds >= 60;
                char text[160];
                std::snprintf(text, sizeof text,
                              "    seed %llu: %s at %.1f s, %d destroyed, %d lives lost\n",
                              static_cast<unsigned long long>(seed), end_name(out.end), out.seconds,
                              out.kills, out.lives_lost);
                lines += text;
                if (record && out.end == Outcome::End::Won) {
                    if (!engine::write_replay(o.replay, recorder.replay(), &error)) {
                        std::fprintf(stderr, "%s\n", error.c_str());
                        return 1;
                    }
                    std::snprintf(text, sizeof text, "    (seed %llu's game is the replay %s)\n",
                                  static_cast<unsigned long long>(seed), o.replay.c_str());
                    lines += text;
                    replay_written = true;
                }
            }
            std::printf("  %s: won %d of %d; base destroyed in %d", with_bot ? "bot" : "no input",
                        won, o.runs, base_lost);
            if (base_lost > 0) std::printf(" (first at %.1f s)", first_fall);
            std::printf("; base held 60 s in %d of %d; median game %.1f s\n%s", base_held, o.runs,
                        median(times), lines.c_str());
        }
    }
    if (!replay_written) {
        std::fprintf(stderr, "the bot won no game: no replay written to %s\n", o.replay.c_str());
        return 1;
    }
    return 0;
}
