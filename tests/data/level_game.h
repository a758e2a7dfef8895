#pragma once
// One player's game of a level of the built set, started as the game screen starts one: the
// shipped settings (enemy slots, quota, tick), a new game, the level intro's time on the clock
// before the first tick, then one tick each tick interval on a clock that reads whole
// milliseconds, as the game's does. The battle's generator is seeded, so a seed always plays
// the same game. For the level tests and the balance measurements (bench/balance.cpp).
#include <cstdint>
#include <string>

#include "context/settings.h"
#include "engine/battle.h"
#include "engine/replay.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace datatest {

class LevelGame {
  public:
    enum class End { Playing, Won, BaseDestroyed, NoLives };

    // With a recorder, the game is recorded from before its level starts. ok() is false, and
    // `error` says why, when the level cannot be loaded (or recorded).
    LevelGame(const std::string& levels_file, int level, int difficulty, std::uint64_t seed,
              engine::ReplayRecorder* recorder = nullptr, std::string* error = nullptr)
        : random_(seed), recorder_(recorder) {
        const auto& s = shipped_.settings;
        for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i] = shipped_.keys[i];
        tick_ms_ = s[context::setting::TickMs];
        battle_.reset_world();
        battle_.set_lowest_player_slot(0);
        battle_.set_enemy_slots(s[context::setting::EnemySlots]);
        battle_.set_quota(s[context::setting::EnemiesPerLevel]);
        battle_.set_difficulty(difficulty);
        battle_.set_highest_level(level);
        if (recorder_ != nullptr && !recorder_->start(battle_, error)) return;
        ok_ = battle_.load_level(true, level, "", levels_file, error);
        ms_ += s[context::setting::IntroMs];
    }
    ~LevelGame() {
        if (recorder_ != nullptr) recorder_->stop();
    }
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    bool ok() const { return ok_; }
    engine::Battle& battle() { return battle_; }
    const engine::Battle& battle() const { return battle_; }
    // Player 1's keys as shipped: left, right, up, down, fire, then player 2's.
    const engine::KeyTable& keys() const { return keys_; }

    // The next tick, a tick interval after the last.
    void tick() {
        ms_ += tick_ms_;
        clock_.set(static_cast<double>(ms_) / 1000.0);
        battle_.tick();
        ++ticks_;
    }
    // Seconds of play: the ticks so far.
    double seconds() const { return static_cast<double>(ticks_) * tick_ms_ / 1000.0; }
    int ticks_in(double seconds) const { return static_cast<int>(seconds * 1000.0 / tick_ms_); }

    End end() const {
        if (battle_.world().game_over)
            return battle_.world().grid(battle_.world().base_x, battle_.world().base_y) ==
                           engine::BaseRuin
                       ? End::BaseDestroyed
                       : End::NoLives;
        return screen_.won ? End::Won : End::Playing;
    }

  private:
    // Next comes on when the quota is destroyed: the level is won.
    class Screen : public engine::BattleScreen {
      public:
        void set_caption(Caption, const std::string&) override {}
        bool next_enabled() const override { return won; }
        void enable_next() override { won = true; }
        void stop_timer() override {}
        void cash_changed(int) override {}
        bool won = false;
    };

    const context::SettingsData shipped_ = context::default_settings();
    engine::KeyTable keys_{};
    long long ms_ = 1'000'000;
    platform::FakeClock clock_{static_cast<double>(ms_) / 1000.0};
    platform::Pcg32Random random_;
    Screen screen_;
    engine::Battle battle_{clock_, random_, screen_};
    engine::ReplayRecorder* recorder_;
    int tick_ms_ = 30;
    int ticks_ = 0;
    bool ok_ = false;
};

}  // namespace datatest
