// Player keys: a press sets a wanted direction or the fire request, a release clears it.
#include "engine/battle.h"

namespace engine {

namespace {

constexpr int PauseKey = 80;  // P, when it is not one of the bound keys

struct Binding {
    int element;  // index into the key table
    int slot;
    int dir;  // 0 for the fire key
};

// Keys are matched in this order and the first match wins, so a key bound twice acts for
// the earlier entry only.
constexpr Binding Bindings[] = {
    {0, 0, DirLeft},  {2, 0, DirUp},  {1, 0, DirRight},  {3, 0, DirDown},  {4, 0, DirNone},
    {5, -1, DirLeft}, {7, -1, DirUp}, {6, -1, DirRight}, {8, -1, DirDown}, {9, -1, DirNone},
};

const Binding* Match(const KeyTable& Keys, int key_code) {
    for (const Binding& b : Bindings)
        if (Keys[static_cast<std::size_t>(b.element)] == key_code) return &b;
    return nullptr;
}

}  // namespace

KeyAction Battle::Form_KeyDown(const KeyTable& Keys, int key_code) {
    if (const Binding* b = Match(Keys, key_code)) {
        Tank& t = Tnk(b->slot);
        if (b->dir != DirNone)
            t.WantDir = b->dir;
        else
            t.Fire = true;
        return KeyAction::Player;
    }
    return key_code == PauseKey ? KeyAction::Pause : KeyAction::None;
}

void Battle::Form_KeyUp(const KeyTable& Keys, int key_code) {
    if (const Binding* b = Match(Keys, key_code)) {
        Tank& t = Tnk(b->slot);
        if (b->dir == DirNone)
            t.Fire = false;
        else if (t.WantDir == b->dir)
            t.WantDir = 0;  // a release never brings back a key still held
    }
}

}  // namespace engine
