#pragma once
#include <array>
#include <string>

#include "engine/grid.h"
#include "engine/level_record.h"
#include "engine/world.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"

namespace engine {

// What the battle needs from the game screen around it: its labels, the "Next" item, the
// tick's timer and the bonus and base-wall routines, which belong to the shop.
class BattleScreen {
  public:
    enum class Label {
        Lives1,     // player 1's spare lives
        Lives2,     // player 2's spare lives
        Fort,       // seconds left of the base fortification
        Freeze,     // seconds left of the enemy freeze
        Destroyed,  // enemies destroyed this level
    };

    virtual ~BattleScreen() = default;
    virtual void SetCaption(Label label, const std::string& text) = 0;
    virtual bool NextEnabled() const = 0;
    virtual void EnableNext() = 0;
    // Stops the game tick: no later tick runs.
    virtual void StopTimer() = 0;
    virtual void CheckBonus() = 0;
    virtual void PlaceBonus() = 0;
    virtual void SetBaseWalls(int code) = 0;
};

// What a key press meant.
enum class KeyAction { None, Player, Pause };

// The battle: the world model and everything that happens in it, tick by tick.
class Battle {
  public:
    // The surface and the sound player may be null: the battle then runs without pixels or
    // sound, and the drawing's counters (appearance, explosion, destroyed count) still run.
    Battle(platform::Clock& clock, platform::Random& random, BattleScreen& screen,
           platform::DrawSurface* surface = nullptr, platform::SoundPlayer* sound = nullptr);

    // ---- world model
    engine::Grid Grid;
    IndexedArray<Tank, FirstSlot, MaxEnemies> Tnk;
    IndexedArray<SpawnPoint, 1, 3> SpawnPt;
    IndexedArray<int, -1, 0> StartX;
    IndexedArray<int, -1, 0> StartY;
    int BaseX = 0;
    int BaseY = 0;
    int Destroyed = 0;
    int Spawned = 0;
    bool GameOver = false;
    IndexedArray<bool, FirstSlot, MaxEnemies> Shield;
    IndexedArray<Time, FirstSlot, MaxEnemies> ShieldStart;
    IndexedArray<float, FirstSlot, MaxEnemies> ShieldTime;
    int StopMode = 0;
    Time StopStart = 0;
    float StopTime = 30;
    bool FortOn = false;
    Time FortStart = 0;
    float FortTime = 30;
    bool BonusOn = false;
    int BonusX = 0;
    int BonusY = 0;
    bool ExplSound = false;
    Time PauseStart = 0;
    std::array<std::string, 3> Snd;  // impact, tank destroyed, bonus

    // ---- the game screen's public properties
    bool Sound = false;
    int MaxTank = 0;
    int Difc = 1;
    int CLev = 0;
    int Lev = 0;

    // Enemy slots: the table holds four, so a value outside 1..4 is clamped to that range.
    int N() const { return n_; }
    void SetN(int n);
    // Lowest player slot: 0 with one player, -1 with two; other values are clamped.
    int NTnk() const { return ntnk_; }
    void SetNTnk(int ntnk);

    // The sprite pictures; the game screen fills them from the skin.
    FieldPictures Pics;

    // ---- level set-up
    // Every record to zero, N = 4 (once, when the game screen loads).
    void SizeField();
    // The world part of a level start from a record: grid, base, starts, spawn points,
    // counters, timed effects, enemy slots, and for a new game the players' lives and cash.
    void LoadLevel(bool NGame, const LevelRecord& record);
    // Reads the record (the map file when `FileName` is not empty, else level `Level` of
    // data/levels.dat) and loads it. False, with the world unchanged and `error` naming the
    // file and the problem, when the record cannot be read.
    bool LoadLevel(bool NGame, int Level, const std::string& FileName, std::string* error);

    // ---- the tick
    void Timer1_Timer();
    bool SpawnBlocked(int x, int y) const;
    void ApplyTankStats(Tank& tank, int difficulty, bool enemy);

    // ---- motion, firing, shots
    void UpdateTank(int s);
    bool CanAdvance(int s) const;
    int ShotCell(int s, int k);
    void ResolveHits();

    // ---- enemy decisions
    struct Scan {
        std::array<bool, 8> Blocked{};  // 1..7 used: 1-4 diagonals, 5 left, 6 front, 7 right
        int M = 0;                      // 1 left free + 2 front free + 4 right free
        int F = 0;                      // free cells of the seven
    };
    Scan ScanAround(int e) const;
    int ChooseDir(int e);
    bool DecideFire(int e);

    // ---- player keys
    KeyAction Form_KeyDown(const KeyTable& Keys, int key_code);
    void Form_KeyUp(const KeyTable& Keys, int key_code);

    // ---- field drawing
    void DrawTanks(int mode);
    void MoveTankSprite(int s);
    void DrawTank(int x1, int y1, int x2, int y2, int s, bool standing);
    void DrawTankSprite(int s);
    void DrawCell(int x, int y);
    void RedrawHitCells();
    void DrawB();
    void DrawShot(int s, int k);

    // A grid cell; outside the ring it reads as Solid, so nothing leaves the grid.
    int CellAt(int x, int y) const {
        return engine::Grid::inside(x, y) ? Grid(x, y) : static_cast<int>(Solid);
    }

    platform::Clock& clock() { return clock_; }
    platform::DrawSurface* surface() { return surface_; }

  private:
    void MoveTank(int s);
    void FireAndFly(int s);
    void ApplyHit(Tank& shooter, Tank& target, Shot& shot, bool target_is_enemy);
    void EnemyEnters(int e, int k);
    void PrintGameOver();

    // Drawing primitives that do nothing without a surface.
    void FillBox(float x1, float y1, float x2, float y2, platform::Colour c);
    void OutlineBox(float x1, float y1, float x2, float y2, platform::Colour c);
    void DrawPicture(const platform::Image& picture, float x, float y);
    bool SoundPlaying() const;
    void PlaySound(int which);

    Time now() const { return clock_.now(); }

    platform::Clock& clock_;
    platform::Random& rnd_;
    BattleScreen& screen_;
    platform::DrawSurface* surface_;
    platform::SoundPlayer* player_;
    int n_ = MaxEnemies;
    int ntnk_ = 0;
};

}  // namespace engine
