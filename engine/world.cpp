#include "engine/world.h"

#include <algorithm>

#include "engine/battle.h"

namespace engine {

int TurnLeft(int d) {
    return d == 1 ? 4 : d - 1;
}

int TurnRight(int d) {
    return d == 4 ? 1 : d + 1;
}

int Reverse(int d) {
    return d < 3 ? d + 2 : d - 2;
}

bool StepCell(int x, int y, int d, int& out_x, int& out_y) {
    switch (d) {
        case DirLeft:
            out_x = x - 1;
            out_y = y;
            return true;
        case DirUp:
            out_x = x;
            out_y = y - 1;
            return true;
        case DirRight:
            out_x = x + 1;
            out_y = y;
            return true;
        case DirDown:
            out_x = x;
            out_y = y + 1;
            return true;
        default:
            return false;
    }
}

int RelDir(int a, int b) {
    return a - b > 0 ? a - b : a - b + 4;
}

void Bump(std::int16_t& v) {
    ++v;
}

void MoveBy(float& x, float& y, int d, float step) {
    switch (d) {
        case DirLeft:
            x = x - step;
            break;
        case DirUp:
            y = y - step;
            break;
        case DirRight:
            x = x + step;
            break;
        case DirDown:
            y = y + step;
            break;
        default:
            break;
    }
}

Battle::Battle(platform::Clock& clock, platform::Random& random, BattleScreen& screen,
               platform::DrawSurface* surface, platform::SoundPlayer* sound)
    : clock_(clock), rnd_(random), screen_(screen), surface_(surface), player_(sound) {
    SizeField();
}

void Battle::SetN(int n) {
    n_ = std::clamp(n, 1, MaxEnemies);
}

void Battle::SetNTnk(int ntnk) {
    ntnk_ = std::clamp(ntnk, FirstSlot, 0);
}

}  // namespace engine
