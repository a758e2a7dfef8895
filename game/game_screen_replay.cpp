// Replays on the game screen: saving the game's recording into the replays folder after Game
// Over or on leaving, and showing a replay file on the field, tick for tick, through the same
// drawing and panel as a game.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "context/screen_layout.h"
#include "context/sound_settings.h"
#include "game/game_screen.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "platform/core/utf8.h"

namespace game {

using namespace context::layout;

namespace {

namespace vk = platform::vk;
using Kind = engine::ReplayEvent::Kind;

constexpr int Speeds[] = {1, 2, 4};
const platform::FontSpec ReplayLineFont = arial(9.75f, true);
// A map's name in a replay's name is cut to at most this many bytes, between characters.
constexpr std::size_t MaxMapPart = 60;

std::tm local_now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// A level as a replay's name gives it: "level 3", or the map's name.
std::string level_part(int level, const std::string& map_name) {
    if (map_name.empty()) return "level " + std::to_string(level);
    return platform::utf8::prefix(std::filesystem::path(map_name).stem().string(), MaxMapPart);
}

// "2026-12-24 11.30 level 3": when it was saved and what was played; a run of levels reads
// "levels 1-3".
std::string replay_name(const std::tm& when, const engine::Replay& replay) {
    const engine::ReplaySummary s = engine::summarize(replay);
    std::string what = "game";
    if (s.level_starts > 0) {
        if (s.first_level == s.last_level && s.first_map == s.last_map)
            what = level_part(s.first_level, s.first_map);
        else if (s.first_map.empty() && s.last_map.empty())
            what = "levels " + std::to_string(s.first_level) + "-" + std::to_string(s.last_level);
        else
            what = level_part(s.first_level, s.first_map) + " to " +
                   level_part(s.last_level, s.last_map);
    }
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d.%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
    return std::string(date) + " " + what;
}

}  // namespace

void GameScreen::build_replay_controls() {
    // Over the field's top left corner while a replay plays, in the messages' colours.
    replay_line_ = &add_label("replay line", px(6, 9));
    replay_line_->set_font(ReplayLineFont).set_visible(false);
    replay_line_->on_click = [this] { field_->set_focus(); };
    // The question's third answer shows only when there is a replay to save.
    item(Item::SaveAndLeave).set_visible(false);
    answer_frame(Item::SaveAndLeave).set_visible(false);
}

// ---- saving

bool GameScreen::replay_to_save() const {
    return has_replay_ && !playing() && recorder_.replay().tick_count() > 0;
}

bool GameScreen::replay_unsaved() const {
    return replay_to_save() &&
           (replay_saved_as_.empty() || replay_saved_ticks_ < recorder_.replay().tick_count());
}

std::string GameScreen::take_note_for_menu() {
    return std::exchange(note_for_menu_, {});
}

// After Game Over the Pause item, which has nothing to pause, saves the replay.
void GameScreen::offer_replay_save() {
    if (replay_to_save()) set_item_caption(Item::Pause, "Save replay");
}

void GameScreen::save_replay_now() {
    field_->set_focus();
    // Pressed again, it says where the replay is rather than saving it twice.
    if (replay_unsaved() && !save_replay_or_say_why()) return;
    show_replay_note("Replay saved",
                     "as \"" + replay_saved_as_ + "\". Watch it from Replays on the menu.");
}

void GameScreen::leave_after_game_over() {
    if (replay_unsaved())
        ask_before_leaving();
    else
        carry_out(Item::Yes);
}

// The third answer before leaving: the replay is saved and the game left; when it cannot be
// saved the question stays, and the field says why.
void GameScreen::save_replay_and_leave() {
    if (replay_unsaved() && !save_replay_or_say_why()) return;
    note_for_menu_ = "Replay saved as \"" + replay_saved_as_ + "\". Watch it from Replays.";
    leave_for_menu();
}

bool GameScreen::save_replay_or_say_why() {
    std::string error;
    const auto name = save_recorded_replay(&error);
    if (!name) {
        show_replay_note("Replay not saved", error);
        return false;
    }
    replay_saved_as_ = *name;
    replay_saved_ticks_ = recorder_.replay().tick_count();
    return true;
}

std::optional<std::string> GameScreen::save_recorded_replay(std::string* error) {
    return save_replay_file(recorder_.replay(), "", error);
}

std::optional<std::string> GameScreen::save_replay_file(const engine::Replay& replay,
                                                        const std::string& suffix,
                                                        std::string* error) {
    const std::string folder = ctx_.paths.replays_dir();
    const auto fail = [error](std::string why) -> std::optional<std::string> {
        std::cerr << why << "\n";
        *error = std::move(why);
        return std::nullopt;
    };
    if (std::string why; !platform::files::make_folder(folder, &why))
        return fail("The replays folder " + folder + " cannot be made: " + why + ".");
    const std::string base =
        replay_name(local_time_ ? local_time_() : local_now(), replay) + suffix;
    // Never over another replay: a second one in the same minute is numbered. A game saved
    // and played on since is saved as another file, the first still holding its start.
    std::string name = base;
    for (int n = 2; platform::files::exists(folder + "/" + name + engine::ReplayEnding); ++n)
        name = base + " (" + std::to_string(n) + ")";
    std::string why;
    if (!engine::write_replay(folder + "/" + name + engine::ReplayEnding, replay, &why))
        return fail("The replay could not be written: " + why);
    return name;
}

void GameScreen::show_replay_note(std::string title, std::string line) {
    replay_note_ = {std::move(title), std::move(line)};
    show_message();
}

// ---- playback

bool GameScreen::play_replay(const std::string& path, std::string* error) {
    std::string why;
    auto player = engine::ReplayPlayer::open(path, *this, &field_->canvas(), &app().sound(), &why);
    const bool opened = player != nullptr;
    if (opened && start_playback(std::move(player), &why)) return true;
    if (error != nullptr) *error = opened ? path + ": " + why : why;
    return false;
}

bool GameScreen::start_playback(std::unique_ptr<engine::ReplayPlayer> player, std::string* error) {
    if (!player->problem().empty()) {
        *error = "the replay cannot be played: " + player->problem();
        return false;
    }
    if (player->tick_count() == 0) {
        *error = "the replay holds no play to watch";
        return false;
    }
    // Leaving a game for a replay ends the game's recording; its engines fall silent.
    recorder_.stop();
    sounds_.quiet();
    tick_timer_->set_enabled(false);
    engine::Battle& shown = player->battle();
    shown.set_pictures(battle_->pictures());
    shown.set_sound_files(battle_->sound_files());
    shown.set_sound_on(battle_->sound_on());
    const int speed = playing() ? playback_.speed : 1;
    player_ = std::move(player);
    playback_ = {};
    playback_.speed = speed;
    paused_ = false;
    paused_for_key_help_ = false;
    notice_ = {};
    replay_note_ = {};
    confirm_box_->set_visible(false);
    replay_line_->set_fore_colour(message_title_->fore_colour())
        .set_halo(battle_->pictures().back_colour);
    show_playback_events(player_->play_to_next_tick());
    show_playback_state();
    show();
    field_->set_focus();
    tick_timer_->set_enabled(true);
    return true;
}

void GameScreen::leave_playback() {
    tick_timer_->set_enabled(false);
    player_.reset();
    playback_ = {};
    paused_for_key_help_ = false;
    replay_line_->set_visible(false);
    set_item_caption(Item::Pause, "Pause");
    item(Item::Pause).set_enabled(true);
    set_item_caption(Item::Next, "Next");
    item(Item::Next).set_enabled(false);
    // The game's level is no longer on the field: a game starts afresh from the menu.
    level_ready_ = false;
    paused_ = false;
    show_message();
    leave_for_menu();
}

void GameScreen::carry_out_in_playback(Item which) {
    switch (which) {
        case Item::Pause:
            toggle_playback_pause();
            break;
        case Item::Next: {
            const auto at = std::find(std::begin(Speeds), std::end(Speeds), playback_.speed);
            set_playback_speed(at + 1 < std::end(Speeds) ? *(at + 1) : Speeds[0]);
            break;
        }
        case Item::Restart: {
            std::string error;
            start_playback(player_->from_start(*this, &field_->canvas(), &app().sound()), &error);
            break;
        }
        case Item::Exit:
            leave_playback();
            break;
        default:  // the question is never asked while a replay plays
            break;
    }
}

void GameScreen::playback_key(int key_code) {
    if (show_key_help_on_f1(key_code)) {
        // The replay waits while the key list is up.
        paused_for_key_help_ = !playback_.paused && !playback_.ended;
        if (paused_for_key_help_) toggle_playback_pause();
        return;
    }
    switch (key_code) {
        case vk::letter('P'):
        case vk::Space:
            toggle_playback_pause();
            break;
        case vk::digit(1):
            set_playback_speed(1);
            break;
        case vk::digit(2):
            set_playback_speed(2);
            break;
        case vk::digit(4):
            set_playback_speed(4);
            break;
        case vk::Escape:
            leave_playback();
            break;
        case context::MuteKey:
            toggle_mute();
            break;
        default:  // the players' keys and the shop's do nothing to a replay
            break;
    }
}

void GameScreen::toggle_playback_pause() {
    field_->set_focus();
    if (playback_.ended) return;
    playback_.paused = !playback_.paused;
    tick_timer_->set_enabled(!playback_.paused);
    show_playback_state();
    if (playback_.paused)
        sounds_.hold();
    else
        sounds_.play_on(battle().sound_on());
}

void GameScreen::set_playback_speed(int speed) {
    playback_.speed = speed;
    show_playback_state();
}

void GameScreen::playback_tick() {
    if (playback_.paused || playback_.ended) {
        tick_timer_->set_enabled(false);
        return;
    }
    for (int i = 0; i < playback_.speed && !playback_.ended; ++i) play_one_tick();
    show_time_played();
    draw_cash_gains();
}

// The events before the next tick are shown before it: a level start draws its field first.
void GameScreen::play_one_tick() {
    show_playback_events(player_->play_to_next_tick());
    const engine::ReplayStep step = player_->step();
    show_playback_events(step);
    if (!step.ticked || player_->ticks_played() >= player_->tick_count()) {
        show_playback_events(player_->play_to_next_tick());
        end_playback();
    }
}

void GameScreen::show_playback_events(const engine::ReplayStep& step) {
    for (const engine::ReplayEvent& e : step.events) {
        switch (e.kind) {
            case Kind::LevelStart:
                // After the whole step: the map of the last level it started.
                playback_.level_won = false;
                show_level_start(e.value, player_->level_map_name());
                break;
            case Kind::SelectItem:
            case Kind::SelectNext:
            case Kind::SelectPrevious:
            case Kind::Buy:
                show_selected_item(-e.slot);
                break;
            default:  // a recorded pause takes no time; the battle reports the rest
                break;
        }
    }
    if (!step.ticked) return;
    // Nothing is sold after the end, as in the game.
    if (battle().world().game_over)
        for (int p = 0; p < 2; ++p) show_selected_item(p);
    // Said once, at the first tick that differs.
    if (!step.matched && step.tick == player_->first_mismatch()) {
        std::cerr << "The replay parts from the game at tick " << step.tick << ".\n";
        show_message();
    }
}

void GameScreen::end_playback() {
    playback_.ended = true;
    playback_.paused = false;
    tick_timer_->set_enabled(false);
    sounds_.hold();
    show_playback_state();
}

// The line over the field, the Pause item and the speed on the Next item.
void GameScreen::show_playback_state() {
    const std::string speed = std::to_string(playback_.speed) + "\u00d7";
    std::string line = "Replay";
    if (playback_.ended)
        line += " ended";
    else
        line += " at " + speed + (playback_.paused ? ", paused" : "");
    replay_line_->set_caption(line).set_visible(true);
    set_item_caption(Item::Pause, playback_.paused ? "Resume" : "Pause");
    item(Item::Pause).set_enabled(!playback_.ended);
    set_item_caption(Item::Next, "Speed " + speed);
    item(Item::Next).set_enabled(true);
    show_message();
}

bool GameScreen::playback_message(std::string& title, std::string& line) const {
    const int parted_at = playback_parted_at();
    const std::string parted =
        "The replay parts from the game at tick " + std::to_string(parted_at);
    if (playback_.paused) {
        title = "Paused";
        line = "Press P or Space to watch on";
    } else if (playback_.ended) {
        title = "End of the replay";
        line = parted_at != 0 ? parted + "."
                              : "Click Restart to watch it again, or Exit to go back to the menu";
    } else if (parted_at != 0) {
        title = "Out of step";
        line = parted + ": what follows is not what was played.";
    } else if (playback_.level_won && !battle().world().game_over) {
        title = "Level complete";
    } else {
        return false;
    }
    return true;
}

}  // namespace game
