#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/grid.h"
#include "engine/level_record.h"
#include "engine/shop.h"
#include "engine/upgrades.h"
#include "engine/world.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"

namespace engine {

// What happened in the battle that is to be heard. The battle's own three sounds (a player's
// shot bursting, a tank blowing up, cash taken) it plays itself, one clip at a time; these it
// tells the screen, which plays them as it likes.
enum class SoundCue {
    Shot,         // a tank fired
    BrickHit,     // a shot hit brick
    ArmourHit,    // a shot hit an armoured wall, or a tank whose armour held
    Purchase,     // a player bought an item (or was paid back for one)
    LevelWon,     // the level's quota is met
    GameOver,     // the base is ruined or the last life lost
    EngineRuns,   // a player's tank set off
    EngineStops,  // it has stood still for a while (or is gone, or the game paused or ended)
};

// What the battle needs from the game screen around it: its captions, the "Next" item, the
// tick's timer and the sounds.
class BattleScreen {
  public:
    enum class Caption {
        Lives1,     // player 1's spare lives
        Lives2,     // player 2's spare lives
        Fort,       // seconds left of the base fortification
        Freeze,     // seconds left of the enemy freeze
        Destroyed,  // enemies destroyed this level
    };

    virtual ~BattleScreen() = default;
    virtual void set_caption(Caption which, const std::string& text) = 0;
    virtual bool next_enabled() const = 0;
    virtual void enable_next() = 0;
    // Stops the game tick: no later tick runs.
    virtual void stop_timer() = 0;
    // A player's cash changed (a purchase, a bonus, a won level): its cash and what it can
    // afford are to be shown anew.
    virtual void cash_changed(int slot) = 0;
    // Something to be heard happened; `slot` is the tank's, for a tank's cue (0 otherwise).
    virtual void sound_cue(SoundCue cue, int slot) {
        (void)cue;
        (void)slot;
    }
};

// A screen that shows nothing and never offers Next, for a battle that is only computed or
// looked at.
class SilentScreen : public BattleScreen {
  public:
    void set_caption(Caption, const std::string&) override {}
    bool next_enabled() const override { return false; }
    void enable_next() override {}
    void stop_timer() override {}
    void cash_changed(int) override {}
};

// The layout of the battle's saved state, numbered as the replay file versions that hold
// it: versions 1 and 2 hold the same, and version 3 adds the results (World::level_tally and
// the rest after it). A state is saved, read and hashed in the layout of a version.
inline constexpr int StateVersion = 3;
inline constexpr int FirstVersionWithResults = 3;

// What a key press meant.
enum class KeyAction { None, Player, Pause };

// What the screen needs after "Next": the level to load and the highest level reached, which
// it keeps in the settings.
struct LevelAdvance {
    int level;
    int highest_level;
};

// What became of a purchase: refused (the player cannot pay), bought, or paid back because
// the tank already has the most of it.
enum class Purchase { Refused, Bought, PaidBack };

// What the game sets on the battle between its commands, and a replay keeps: the players,
// the enemy slots, the enemies of a level, the difficulty, the lengths of the timed effects
// and the shop's names and prices.
struct BattleSettings {
    int lowest_player_slot = 0;
    int enemy_slots = MaxEnemies;
    int quota = 0;  // enemies to enter a level
    int difficulty = 1;
    float fort_time = 30;
    float freeze_time = 30;
    UpgradeTable upgrades = built_in_upgrades();

    // The lengths compare by their bits.
    bool operator==(const BattleSettings& other) const;
};

// Every command of the battle, once, in the order of their numbers in a replay file, with
// whether it reads the clock. BattleCommand::Kind and ReplayEvent::Kind are both made from
// this list, so they cannot part.
#define BULWARK_BATTLE_COMMANDS(COMMAND) \
    COMMAND(ResetWorld, false)           \
    COMMAND(LevelStart, true)            \
    COMMAND(NextLevel, false)            \
    COMMAND(Tick, true)                  \
    COMMAND(KeyDown, false)              \
    COMMAND(KeyUp, false)                \
    COMMAND(SelectItem, false)           \
    COMMAND(SelectNext, false)           \
    COMMAND(SelectPrevious, false)       \
    COMMAND(Buy, true)                   \
    COMMAND(Pause, true)                 \
    COMMAND(Resume, true)

class Battle;

// A command of the battle as it reports itself to a ReplayLog, once it has run.
struct BattleCommand {
#define BULWARK_COMMAND_NAME(name, timed) name,
    enum class Kind { BULWARK_BATTLE_COMMANDS(BULWARK_COMMAND_NAME) };
#undef BULWARK_COMMAND_NAME
    // The command went by a clock reading (a tick, a level start, a purchase, a pause, a
    // resume).
    static constexpr bool reads_clock(Kind kind) {
        switch (kind) {
#define BULWARK_COMMAND_CLOCK(name, timed) \
    case Kind::name:                       \
        return timed;
            BULWARK_BATTLE_COMMANDS(BULWARK_COMMAND_CLOCK)
#undef BULWARK_COMMAND_CLOCK
        }
        return false;
    }

    Kind kind = Kind::Tick;
    // The clock reading the command went by; 0 for those that read none.
    Time time = 0;
    int slot = 0;           // the shop's commands: the player's slot
    int value = 0;          // the key code; the item selected; Next's level count; a level's number
    bool new_game = false;  // LevelStart
    const KeyTable* keys = nullptr;       // KeyDown, KeyUp: the key table in use
    const LevelRecord* record = nullptr;  // LevelStart
    std::string_view map_name;            // LevelStart: the map file's name, empty for a level
};

// Hears of every command of the battle, in order, after it has run: what a replay recorder
// is. The screen's calls that a command makes must not issue another command.
class ReplayLog {
  public:
    virtual ~ReplayLog() = default;
    virtual void command_done(const Battle& battle, const BattleCommand& command) = 0;
    // The battle is being destroyed: it reports nothing more.
    virtual void battle_gone(const Battle&) {}
};

// The battle: the world model and everything that happens in it, tick by tick.
//
// Its commands (reset_world, load_level, next_level, tick, pause, resume, key_down, key_up,
// the shop's select and buy) are all that changes the world, and each tells the replay log
// once it has run. Between them the game gives the battle its settings through the setters;
// everything else is read through world() and the queries. A command reads the clock once,
// when it starts: every rule in it sees that one instant, and a replay needs no more than
// that reading to play the command again.
//
// The rules themselves are private. The tests and the benchmarks reach them, and build
// worlds by hand, through BattleInternals (engine/battle_internals.h), which the game never
// includes.
class Battle : private World {
  public:
    // The surface and the sound player may be null: the battle then runs without pixels or
    // sound, and the drawing's counters (appearance, explosion, destroyed count) still run.
    Battle(platform::Clock& clock, platform::Random& random, BattleScreen& screen,
           platform::DrawSurface* surface = nullptr, platform::SoundPlayer* sound = nullptr);
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;
    ~Battle();

    // ---- the world, read only
    const World& world() const { return *this; }
    // A grid cell; outside the ring it reads as Solid, so nothing leaves the grid.
    int cell_at(int x, int y) const {
        return engine::Grid::inside(x, y) ? grid(x, y) : static_cast<int>(Solid);
    }
    // The first slot from the lowest player slot up whose live tank overlaps the cell;
    // NoSlot for none.
    int tank_at(int x, int y) const;
    // True when a live tank of any slot in play overlaps the cell.
    bool tank_on_cell(int x, int y) const { return tank_at(x, y) != NoSlot; }
    // The tank on the bonus cell: tank_at(bonus_x, bonus_y).
    int tank_on_bonus() const { return tank_at(bonus_x, bonus_y); }
    bool paused() const { return paused_; }

    // ---- what the game sets for the battle
    const BattleSettings& settings() const { return settings_; }
    // All of them at once, as a replay gives them.
    void set_settings(const BattleSettings& settings);
    // Lowest player slot: 0 with one player, -1 with two; other values are clamped.
    int lowest_player_slot() const { return settings_.lowest_player_slot; }
    void set_lowest_player_slot(int slot);
    // Enemy slots: the table holds four, so a value outside 1..4 is clamped to that range.
    int enemy_slots() const { return settings_.enemy_slots; }
    void set_enemy_slots(int slots);
    int quota() const { return settings_.quota; }
    void set_quota(int quota) { settings_.quota = quota; }
    int difficulty() const { return settings_.difficulty; }
    void set_difficulty(int difficulty) { settings_.difficulty = difficulty; }
    // Seconds of the base fortification and of the enemy freeze.
    float fort_time() const { return settings_.fort_time; }
    void set_fort_time(float seconds) { settings_.fort_time = seconds; }
    float freeze_time() const { return settings_.freeze_time; }
    void set_freeze_time(float seconds) { settings_.freeze_time = seconds; }
    // The names and prices of the shop items; the game screen reads them from its file.
    const UpgradeTable& upgrades() const { return settings_.upgrades; }
    void set_upgrades(const UpgradeTable& upgrades) { settings_.upgrades = upgrades; }
    // The highest level reached, which the settings file keeps and Next raises.
    void set_highest_level(int level) { highest_level = level; }

    bool sound_on() const { return sound_on_; }
    void set_sound_on(bool on) { sound_on_ = on; }
    // The impact, tank destroyed and bonus sounds.
    const std::array<std::string, 3>& sound_files() const { return sound_files_; }
    void set_sound_files(const std::array<std::string, 3>& files) { sound_files_ = files; }
    // The sprite pictures; the game screen cuts them from the skin.
    const FieldPictures& pictures() const { return pictures_; }
    void set_pictures(const FieldPictures& pictures) { pictures_ = pictures; }

    // ---- level set-up
    // Every record to zero, no game over, four enemy slots, Armour selected in the shop
    // (once, when the game screen loads).
    void reset_world();
    // A level start from a record: grid, base, starts, spawn points, counters, timed
    // effects, and for a new game the players' lives and cash. `level` is the level's number
    // (0 for a map file), `map_name` names the map file the record came from (empty for a
    // level of the set) for the replay log.
    void load_level(bool new_game, int level, const LevelRecord& record,
                    std::string_view map_name = {});
    // Reads the record (the map file when `map_file` is not empty, else level `level` of the
    // level set `levels_file`) and starts it. The level asked for is the level in play even
    // when its record cannot be read, so that Restart asks for it again; the rest of the
    // world stays as it was, and `error` names the file and the problem.
    bool load_level(bool new_game, int level, const std::string& map_file,
                    const std::string& levels_file, std::string* error);

    // "Next": one level on, held to the `level_count` levels of the set, 15 cash to each
    // player in play (the screen is told), and the highest level reached raised to it. The
    // screen then loads the level. Once the game is over there is no next level: nothing
    // changes, and the level in play is given back.
    LevelAdvance next_level(int level_count);

    // ---- the tick
    void tick();
    // The screen stops its tick and calls pause(); when it starts the tick again, resume()
    // lets the fortification, the freeze and the shields go on with the time they had left.
    // An effect bought during the pause starts when play resumes. A level start ends a pause.
    void pause();
    void resume();

    // ---- player keys
    // A press sets the request and a release clears it. A key pressed and released before
    // any tick saw it still acts in the next tick, once: a tap is never lost.
    KeyAction key_down(const KeyTable& keys, int key_code);
    void key_up(const KeyTable& keys, int key_code);
    // The key that pauses: P, unless it is bound to a tank; then none (0).
    static int pause_key(const KeyTable& keys);

    // ---- the shop
    // Each player's selected item: Armour at the start of every level; stepping wraps round
    // from the last item to the first and back.
    ShopItem selected_item(int slot) const { return selected_items_(slot); }
    void select_item(int slot, ShopItem item);
    ShopItem select_next_item(int slot);
    ShopItem select_previous_item(int slot);
    const Upgrade& upgrade(ShopItem item) const { return settings_.upgrades[item_index(item)]; }
    // What the item does, in a few words to follow its name (see ShopItemRow::effects).
    std::vector<std::string> item_effects(ShopItem item) const;
    // The player's cash pays for the selected item, and the game is not over.
    bool can_afford(int slot) const;
    // Buys the selected item for the player. An upgrade the tank already has to the full is
    // paid back. The screen is told of the cash, of the lives when a life was bought and of
    // the countdown when one starts. Nothing is sold once the game is over.
    Purchase buy(int slot);

    // ---- drawing
    // The whole field anew: cleared, the live tanks, then every cell over them.
    void draw_field();
    // The field as it stands, drawn anew for a screen that went back in time (a net game
    // playing again on what it now knows): every cell, the bonus, the live tanks as this
    // tick drew them and the shots in flight, without a sound. Nothing moves on: the
    // drawing's counters are as they were (engine/field_redraw.cpp).
    void redraw_field();

    // ---- the clock and generators it was given
    const platform::Clock& clock() const { return clock_; }
    platform::Random& random() const { return random_; }
    platform::Random& bonus_random() const { return *bonus_random_; }
    // The bonus cell is drawn from the battle's generator unless another is given here (the
    // recorded games do, since they were made while the bonus drew nothing from it).
    void set_bonus_random(platform::Random& random) { bonus_random_ = &random; }

    // ---- replays
    // Every command reports itself to `log` once it has run; null for none.
    void set_replay_log(ReplayLog* log) { log_ = log; }
    ReplayLog* replay_log() const { return log_; }
    // The battle's whole state: its settings, the world model, the shop's selections, the
    // keys no tick has seen yet and the pause; not the pictures, the sound or the log.
    // save_state writes it as bytes, and load_state reads them back: false (and the battle
    // unchanged, `error` saying why) for bytes cut short or running on, or for a value the
    // battle can never hold. checksum hashes the bytes of all but the settings: what the
    // rules make of the world. Each goes by the layout of `version` (see StateVersion); a
    // state of a layout without the results leaves them at zero.
    platform::Bytes save_state(int version = StateVersion) const;
    bool load_state(const platform::Bytes& bytes, std::string* error = nullptr,
                    int version = StateVersion);
    std::uint32_t checksum(int version = StateVersion) const;

  private:
    friend class BattleInternals;
    // The shop table's rules (shop.cpp) do what buying an item does, inside the battle.
    friend struct ShopRules;

    // A command's span: the first (outermost) one reads the clock, and now() gives that
    // reading until it ends.
    class Command {
      public:
        explicit Command(Battle& battle);
        ~Command();
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;
        Time time() const { return battle_.command_time_; }

      private:
        Battle& battle_;
        bool outer_;
    };
    void report(const BattleCommand& command) {
        if (log_ != nullptr) log_->command_done(*this, command);
    }
    void report(BattleCommand::Kind kind, Time time = 0, int slot = 0, int value = 0,
                const KeyTable* keys = nullptr) {
        if (log_ == nullptr) return;
        BattleCommand command;
        command.kind = kind;
        command.time = time;
        command.slot = slot;
        command.value = value;
        command.keys = keys;
        log_->command_done(*this, command);
    }
    void run_tick();
    Purchase purchase(int slot);
    KeyAction press_key(const KeyTable& keys, int key_code);
    template <class Self, class Visitor>
    static void visit_state(Self& battle, Visitor& visitor, int version);

    // ---- the tick's rules
    bool spawn_blocked(int x, int y) const;
    void apply_tank_stats(Tank& tank, int difficulty, bool enemy);
    void enemy_enters(int e, int k);
    // A player's update, with the keys tapped since the last tick.
    void update_player(int s);

    // ---- motion, firing, shots
    void update_tank(int s);
    bool can_advance(int s) const;
    void resolve_hits();
    void move_tank(int s);
    void fire_and_fly(int s);
    void apply_hit(Tank& shooter, Tank& target, Shot& shot, bool target_is_enemy);

    // ---- enemy decisions
    struct Scan {
        std::array<bool, 8> blocked{};  // 1..7 used: 1-4 diagonals, 5 left, 6 front, 7 right
        int mask = 0;                   // 1 left free + 2 front free + 4 right free
        int free_count = 0;             // free cells of the seven
    };
    Scan scan_around(int e) const;
    int choose_direction(int e);
    bool decide_fire(int e);

    // ---- the bonus
    // On an enemy destroyed: the old bonus cell shows its ground again and the bonus lands on
    // a random empty cell that a player can get to from a start; a field without one gets
    // none.
    void place_bonus();
    // In the tick: a player on the bonus takes it (10 cash, the bonus sound); an enemy on it
    // neither takes nor hides it. A bonus still there is drawn.
    void check_bonus();

    // ---- the results
    // Adds to the player's tallies of the level and of the game.
    void tally(int slot, const Tally& more) {
        level_tally(slot) += more;
        game_tally(slot) += more;
    }

    // ---- the walls round the base
    // Puts `code` on the eight cells round the base and draws them. Cells of the solid
    // border ring stay, and so do a cell under a live tank and the cells where tanks enter.
    void set_base_walls(int code);
    // A start cell of a player in play or a spawn point.
    bool tanks_enter_at(int x, int y) const;

    // ---- field drawing
    // One tick's drawing of the tanks: moves, appearances and explosions.
    void draw_tanks();
    void move_tank_sprite(int s);
    // The tank on the cells it stands on or passes between, without erasing where it was.
    void draw_tank_in_place(int s);
    void draw_tank(int x1, int y1, int x2, int y2, int s, bool standing);
    void draw_tank_sprite(int s);
    void draw_cell(int x, int y);
    // The tank square at (x, y) cleared, and the cells under it drawn again.
    void erase_square(float x, float y);
    void redraw_hit_cells();
    void draw_shots();
    void draw_shot(int s, int k);
    void print_game_over();
    // Drawing primitives that do nothing without a surface.
    void fill_box(float x1, float y1, float x2, float y2, platform::Colour c);
    void outline_box(float x1, float y1, float x2, float y2, platform::Colour c);
    void draw_picture(const platform::Image& picture, float x, float y);

    // ---- the shop's parts
    // Both players' spare lives on the screen, or one player's.
    void show_spare_lives();
    void show_spare_lives(int slot);
    // Armour selected in the shop for both players.
    void select_armour() { selected_items_.items.fill(ShopItem::Armour); }
    // Speed: the tank moves onto even tenths, so that 0.2-cell steps reach whole cells.
    void move_to_even_tenths(int s);

    // ---- what the players' engines sound like (engine_sounds.cpp)
    // After a tick: a player's engine runs once the tank moves and stops once it has stood
    // still a few ticks (a turn on the spot or a step's end does not stop it).
    void hear_engines();
    // Every engine that runs stops: the game is paused, over, or a level starts.
    void stop_engines();

    // Sound is on and there is a player to play it.
    bool sound_wanted() const { return sound_on_ && sound_player_ != nullptr; }
    bool sound_playing() const;
    void play_sound(int which);

    Time now() const { return in_command_ ? command_time_ : clock_.now(); }

    platform::Clock& clock_;
    platform::Random& random_;
    platform::Random* bonus_random_;
    BattleScreen& screen_;
    platform::DrawSurface* surface_;
    platform::SoundPlayer* sound_player_;
    BattleSettings settings_;
    bool sound_on_ = false;
    std::array<std::string, 3> sound_files_;
    FieldPictures pictures_;
    IndexedArray<ShopItem, FirstSlot, 0> selected_items_;
    // Each player's keys as the ticks have seen them.
    struct KeysSeen {
        bool dir_unseen = false;   // the last direction press came after the last tick
        int dir_tapped = 0;        // a direction released before a tick saw it
        bool fire_unseen = false;  // likewise for the fire key
        bool fire_tapped = false;
    };
    IndexedArray<KeysSeen, FirstSlot, 0> keys_seen_;
    // Each player's engine as it is heard: no part of the world (not in its state, the
    // checksum or a replay), only what the screen was told.
    IndexedArray<bool, FirstSlot, 0> engine_running_;
    IndexedArray<int, FirstSlot, 0> engine_still_ticks_;
    bool paused_ = false;
    bool in_command_ = false;
    Time command_time_ = 0;
    ReplayLog* log_ = nullptr;
};

}  // namespace engine
