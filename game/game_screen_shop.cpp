// The shop rows, the ten items, the bonus and the walls round the base.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "game/game_screen.h"

namespace game {

namespace {

constexpr int NoSlot = -2;

int Floor(float v) {
    return static_cast<int>(std::floor(v));
}
int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}

// A tank's unit square shares some area with the cell.
bool Overlaps(const engine::Tank& t, int cx, int cy) {
    return (Floor(t.X) == cx || Ceil(t.X) == cx) && (Floor(t.Y) == cy || Ceil(t.Y) == cy);
}

// Moves a coordinate off an odd tenth, so that 0.2-cell steps reach whole cells.
void ToEvenTenth(float& v) {
    if (static_cast<long>(std::nearbyint(v * 10.0f)) % 2 != 0) v += 0.1f;
}

}  // namespace

int GameScreen::SelectedItem(int row) const {
    const std::string& tag = LabW[static_cast<std::size_t>(row)]->tag;
    int item = 1;
    try {
        item = std::stoi(tag);
    } catch (const std::exception&) {
        item = 1;
    }
    return item < 1 || item > 10 ? 1 : item;
}

bool GameScreen::CanAfford(int row) const {
    return battle_->Tnk(-row).Cash >=
           upgrades_[static_cast<std::size_t>(SelectedItem(row) - 1)].Cost;
}

void GameScreen::ShowUpgrade(platform::ui::Label& label, int item) {
    label.tag = std::to_string(item);
    label.set_caption(UpgradeText(upgrades_[static_cast<std::size_t>(item - 1)]));
}

void GameScreen::ShowSelected(int row) {
    const auto r = static_cast<std::size_t>(row);
    ShowUpgrade(*LabW[r], SelectedItem(row));
    LabBy[r]->set_enabled(CanAfford(row));
}

void GameScreen::LabN_Click(int row) {
    const int item = SelectedItem(row) + 1;
    LabW[static_cast<std::size_t>(row)]->tag = std::to_string(item > 10 ? 1 : item);
    ShowSelected(row);
}

void GameScreen::LabP_Click(int row) {
    const int item = SelectedItem(row) - 1;
    LabW[static_cast<std::size_t>(row)]->tag = std::to_string(item < 1 ? 10 : item);
    ShowSelected(row);
}

void GameScreen::RefreshLives() {
    engine::Battle& b = battle();
    const auto spare = [](int lives) { return std::to_string(lives - 1 < 0 ? 0 : lives - 1); };
    LabL1->set_caption(spare(b.Tnk(0).Lives));
    LabL2->set_caption(spare(b.Tnk(-1).Lives));
}

void GameScreen::LabBy_Click(int row) {
    engine::Battle& b = battle();
    const int s = -row;
    engine::Tank& t = b.Tnk(s);
    const int item = SelectedItem(row);
    const int cost = upgrades_[static_cast<std::size_t>(item - 1)].Cost;
    const engine::Time now = b.clock().now();
    t.Cash -= cost;
    bool pay_back = false;
    switch (item) {
        case 1:  // armour
            if (t.Armour >= 4)
                pay_back = true;
            else
                t.Armour += 1;
            break;
        case 2:  // gun
            if (t.Power >= 4) {
                pay_back = true;
            } else if (t.Power <= 0) {
                t.Power = 1;
                t.ShotSpeed = 0.6f;
            } else {
                t.Power += 1;
            }
            break;
        case 3:  // one more shot in the air
            if (t.MaxShots >= 4)
                pay_back = true;
            else
                t.MaxShots += 1;
            break;
        case 4:  // a life
            t.Lives += 1;
            RefreshLives();
            break;
        case 5:  // armoured walls round the base for a while
            b.FortOn = true;
            b.FortStart = now;
            SetBaseWalls(engine::Armoured);
            break;
        case 6:  // crossing deep ground
            if (t.CanCross != 0)
                pay_back = true;
            else
                t.CanCross = 1;
            break;
        case 7:  // shield
            b.Shield(s) = true;
            b.ShieldTime(s) = 20;
            b.ShieldStart(s) = now;
            t.Shielded = true;
            break;
        case 8:  // enemy freeze
            b.StopStart = now;
            b.StopMode = 1;
            break;
        case 9:  // bomb: every enemy on the field explodes
            for (int e = 1; e <= b.N(); ++e) {
                if (!b.Tnk(e).Alive) continue;
                b.Tnk(e).Alive = false;
                b.Tnk(e).ExplStage = 6;
            }
            break;
        case 10:  // speed
            if (std::nearbyint(t.Speed * 10.0f) == 2.0f) {
                pay_back = true;
            } else {
                t.Speed = 0.2f;
                ToEvenTenth(t.X);
                ToEvenTenth(t.Y);
            }
            break;
        default:
            break;
    }
    if (pay_back) t.Cash += cost;
    LabC[static_cast<std::size_t>(row)]->set_caption(std::to_string(t.Cash));
    LabBy[static_cast<std::size_t>(row)]->set_enabled(CanAfford(row));
}

// ---- the walls round the base

bool GameScreen::TankOnCell(int x, int y) const {
    const engine::Battle& b = *battle_;
    for (int s = b.NTnk(); s <= b.N(); ++s)
        if (b.Tnk(s).Alive && Overlaps(b.Tnk(s), x, y)) return true;
    return false;
}

void GameScreen::SetBaseWalls(int code) {
    engine::Battle& b = battle();
    static constexpr int Ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                       {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    for (const auto& d : Ring) {
        const int x = b.BaseX + d[0], y = b.BaseY + d[1];
        // The border ring stays, and so does a cell under a tank.
        if (!engine::Grid::inside(x, y) || b.Grid(x, y) == engine::Solid || TankOnCell(x, y))
            continue;
        b.Grid(x, y) = code;
        b.DrawCell(x, y);
    }
}

// ---- the bonus

int GameScreen::TankOnBonus() const {
    const engine::Battle& b = *battle_;
    for (int s = b.NTnk(); s <= b.N(); ++s)
        if (b.Tnk(s).Alive && Overlaps(b.Tnk(s), b.BonusX, b.BonusY)) return s;
    return NoSlot;
}

// The bonus cell as its ground shows it, without the bonus.
void GameScreen::PaintBonusCell() {
    battle_->DrawCell(battle_->BonusX, battle_->BonusY);
}

void GameScreen::PlaceBonus() {
    engine::Battle& b = battle();
    PaintBonusCell();
    // A field without empty ground gets no bonus (the search would never end).
    bool any_empty = false;
    for (int x = 0; x < engine::FieldW && !any_empty; ++x)
        for (int y = 0; y < engine::FieldH && !any_empty; ++y)
            any_empty = b.Grid(x, y) == engine::Empty;
    if (!any_empty) {
        b.BonusOn = false;
        return;
    }
    b.BonusOn = true;
    do {
        b.BonusX = std::min(Floor(random_.next() * engine::GridW), engine::FieldW - 1);
        b.BonusY = std::min(Floor(random_.next() * engine::GridH), engine::FieldH - 1);
    } while (b.Grid(b.BonusX, b.BonusY) != engine::Empty);
}

void GameScreen::CheckBonus() {
    engine::Battle& b = battle();
    if (!b.BonusOn) return;
    const int s = TankOnBonus();
    if (s == -1 || s == 0) {
        b.BonusOn = false;
        if (b.Sound) {
            app().sound().set_file(b.Snd[2]);
            app().sound().play();
        }
        PaintBonusCell();
        b.Tnk(s).Cash += 10;
        LabBy[static_cast<std::size_t>(-s)]->set_enabled(CanAfford(-s));
        LabC[0]->set_caption(std::to_string(b.Tnk(0).Cash));
        LabC[1]->set_caption(std::to_string(b.Tnk(-1).Cash));
    }
    // An enemy on the bonus neither takes it nor hides it.
    if (b.BonusOn)
        b.surface()->draw_picture(b.Pics.BonusPic, static_cast<float>(b.BonusX),
                                  static_cast<float>(b.BonusY));
}

}  // namespace game
