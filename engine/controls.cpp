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
    const KeyAction action = press_key(keys, key_code);
    report(BattleCommand::Kind::KeyDown, 0, 0, key_code, &keys);
    return action;
}

KeyAction Battle::press_key(const KeyTable& keys, int key_code) {
    if (const Binding* b = find_binding(keys, key_code)) {
        Tank& t = tanks(b->slot);
        if (b->dir != DirNone) {
            t.wanted_dir = b->dir;
            keys_seen_(b->slot).dir_unseen = true;
        } else {
            t.fire = true;
            keys_seen_(b->slot).fire_unseen = true;
        }
        return KeyAction::Player;
    }
    return key_code == PauseKey ? KeyAction::Pause : KeyAction::None;
}

int Battle::pause_key(const KeyTable& keys) {
    return find_binding(keys, PauseKey) != nullptr ? 0 : PauseKey;
}

void Battle::key_up(const KeyTable& keys, int key_code) {
    if (const Binding* b = find_binding(keys, key_code)) {
        Tank& t = tanks(b->slot);
        KeysSeen& seen = keys_seen_(b->slot);
        if (b->dir == DirNone) {
            t.fire = false;
            if (seen.fire_unseen) seen.fire_tapped = true;
        } else if (t.wanted_dir == b->dir) {
            t.wanted_dir = 0;  // a release never brings back a key still held
            if (seen.dir_unseen) seen.dir_tapped = b->dir;
        }
    }
    report(BattleCommand::Kind::KeyUp, 0, 0, key_code, &keys);
}

void Battle::update_player(int s) {
    Tank& t = tanks(s);
    const KeysSeen& seen = keys_seen_(s);
    const int held_dir = t.wanted_dir;
    const bool held_fire = t.fire;
    // A key held now wins over a tap.
    if (t.wanted_dir == 0) t.wanted_dir = seen.dir_tapped;
    if (seen.fire_tapped) t.fire = true;
    update_tank(s);
    t.wanted_dir = held_dir;
    t.fire = held_fire;
}

}  // namespace engine
