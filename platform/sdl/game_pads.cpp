#include "platform/sdl/game_pads.h"

#include <SDL.h>

#include <iostream>
#include <optional>

namespace platform::sdl {

namespace {

using ui::pad_bit;
using ui::PadButton;

std::optional<PadButton> button_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            return std::nullopt;
    }
}

bool is_direction(PadButton b) {
    return b == PadButton::Up || b == PadButton::Down || b == PadButton::Left ||
           b == PadButton::Right;
}

// Whether a button driven by an axis is held after it moved to `value`: pressed once the
// axis reaches `press`, let go once it falls back below `release`.
bool held_after(bool held, int value, int press, int release) {
    return held ? value >= release : value >= press;
}

void set_bit(ui::PadButtons& set, PadButton b, bool on) {
    set = on ? set | pad_bit(b) : set & ~pad_bit(b);
}

}  // namespace

GamePads::GamePads() {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "Game pads cannot be used: " << SDL_GetError() << "\n";
        return;
    }
    available_ = true;
}

GamePads::~GamePads() {
    if (!available_) return;
    for (Pad& p : pads_)
        if (p.controller != nullptr) SDL_GameControllerClose(p.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::any_open() const {
    for (const Pad& p : pads_)
        if (p.controller != nullptr) return true;
    return false;
}

void GamePads::update() {
    if (available_) SDL_GameControllerUpdate();
}

GamePads::Pad* GamePads::find(std::int32_t instance) {
    for (Pad& p : pads_)
        if (p.controller != nullptr && p.instance == instance) return &p;
    return nullptr;
}

bool GamePads::handle_event(const SDL_Event& e, ui::InputSink& input) {
    if (!available_) return false;
    switch (e.type) {
        // A joystick that SDL has a mapping for is a pad. Both events are heeded: the
        // joystick's comes too for one whose mapping was added after it was plugged in.
        case SDL_CONTROLLERDEVICEADDED:
            add(e.cdevice.which, input);
            return true;
        case SDL_JOYDEVICEADDED:
            add(e.jdevice.which, input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(e.cdevice.which, input);
            return true;
        case SDL_JOYDEVICEREMOVED:
            remove(e.jdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = find(e.cbutton.which);
            const std::optional<PadButton> b = button_from_sdl(e.cbutton.button);
            if (pad == nullptr || !b) return true;
            set_bit(is_direction(*b) ? pad->dpad : pad->buttons, *b,
                    e.type == SDL_CONTROLLERBUTTONDOWN);
            report(static_cast<int>(pad - pads_.data()), input);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = find(e.caxis.which);
            if (pad == nullptr) return true;
            stick_moved(*pad, e.caxis.axis, e.caxis.value);
            report(static_cast<int>(pad - pads_.data()), input);
            return true;
        }
        default:
            return false;
    }
}

void GamePads::add(int device_index, ui::InputSink& input) {
    if (!SDL_IsGameController(device_index)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device_index);
    if (instance < 0 || find(instance) != nullptr) return;
    for (std::size_t slot = 0; slot < pads_.size(); ++slot) {
        Pad& p = pads_[slot];
        if (p.controller != nullptr) continue;
        SDL_GameController* c = SDL_GameControllerOpen(device_index);
        if (c == nullptr) return;
        const char* name = SDL_GameControllerName(c);
        p = Pad{};
        p.controller = c;
        p.instance = instance;
        p.name = name != nullptr ? name : "";
        used_at_ = SDL_GetTicks64();
        input.pad_connected(static_cast<int>(slot), p.name, true);
        return;
    }
    // Both slots are taken: the pad waits until one is free.
}

void GamePads::remove(std::int32_t instance, ui::InputSink& input) {
    Pad* pad = find(instance);
    if (pad == nullptr) return;
    const int slot = static_cast<int>(pad - pads_.data());
    // What it held is let go before it goes, so that nothing it drove goes on by itself.
    pad->buttons = pad->dpad = pad->stick = 0;
    report(slot, input);
    SDL_GameControllerClose(pad->controller);
    const std::string name = pad->name;
    *pad = Pad{};
    input.pad_connected(slot, name, false);
    // A pad that was waiting takes the slot.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i, input);
}

void GamePads::stick_moved(Pad& pad, int axis, int value) {
    const auto follow = [&pad, value](PadButton negative, PadButton positive) {
        const bool neg = (pad.stick & pad_bit(negative)) != 0;
        const bool pos = (pad.stick & pad_bit(positive)) != 0;
        set_bit(pad.stick, negative, held_after(neg, -value, StickPress, StickRelease));
        set_bit(pad.stick, positive, held_after(pos, value, StickPress, StickRelease));
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            follow(PadButton::Left, PadButton::Right);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // up is negative
            follow(PadButton::Up, PadButton::Down);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            const bool held = (pad.buttons & pad_bit(PadButton::RightTrigger)) != 0;
            set_bit(pad.buttons, PadButton::RightTrigger,
                    held_after(held, value, TriggerPress, TriggerRelease));
            break;
        }
        default:
            break;
    }
}

// Tells the toolkit what changed since it was last told: what was let go first, then what
// was pressed, so that a stick swung from one side to the other releases before it presses.
void GamePads::report(int slot, ui::InputSink& input) {
    Pad& pad = pads_[static_cast<std::size_t>(slot)];
    const ui::PadButtons now = pad.buttons | pad.dpad | pad.stick;
    const ui::PadButtons was = pad.reported;
    if (now == was) return;
    pad.reported = now;
    used_at_ = SDL_GetTicks64();
    for (bool down : {false, true}) {
        for (int b = 0; b < ui::PadButtonCount; ++b) {
            const auto button = static_cast<PadButton>(b);
            const bool before = (was & pad_bit(button)) != 0;
            const bool after = (now & pad_bit(button)) != 0;
            if (before != after && after == down) input.pad_button(slot, button, down);
        }
    }
}

}  // namespace platform::sdl
