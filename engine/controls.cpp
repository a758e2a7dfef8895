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

const Binding* find_binding(const KeyTable& keys, int key_code) {
    for (const Binding& b : Bindings)
        if (keys[static_cast<std::size_t>(b.element)] == key_code) return &b;
    return nullptr;
}

}  // namespace

KeyAction Battle::key_down(const KeyTable& keys, int key_code) {
    if (const Binding* b = find_binding(keys, key_code)) {
        Tank& t = tanks(b->slot);
        if (b->dir != DirNone)
            t.wanted_dir = b->dir;
        else
            t.fire = true;
        return KeyAction::Player;
    }
    return key_code == PauseKey ? KeyAction::Pause : KeyAction::None;
}

void Battle::key_up(const KeyTable& keys, int key_code) {
    if (const Binding* b = find_binding(keys, key_code)) {
        Tank& t = tanks(b->slot);
        if (b->dir == DirNone)
            t.fire = false;
        else if (t.wanted_dir == b->dir)
            t.wanted_dir = 0;  // a release never brings back a key still held
    }
}

}  // namespace engine
