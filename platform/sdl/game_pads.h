#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/pad.h"

struct _SDL_GameController;
union SDL_Event;

namespace platform::sdl {

// The game pads through SDL's game controllers: any pad SDL knows a mapping for (its own
// database, SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE), plugged in before
// or during the game. The first two take slots 0 and 1 in the order they connect; a third
// waits until a slot is free. Their buttons are reported in the toolkit's terms (pad.h):
// the d-pad and the left stick as one set of directions, the right trigger as a button, each
// change once.
//
// SDL is told not to read the pads by itself: it would then wake every millisecond while
// any joystick is plugged in, even one that is no pad. The window's wait reads them with
// update() instead: often while a pad is in use, less often while one lies still, and once
// in a while to see whether one was plugged in.
class GamePads {
  public:
    // How far a stick must be pushed, or the trigger pulled, to press its button, and how
    // far back it must come to let go (of 32767): the gap keeps a stick held near the edge
    // from chattering.
    static constexpr int StickPress = 16000;
    static constexpr int StickRelease = 8000;
    static constexpr int TriggerPress = 20000;
    static constexpr int TriggerRelease = 8000;

    // Opens SDL's game-controller subsystem; without it there are no pads and the game runs
    // on without them.
    GamePads();
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    bool available() const { return available_; }
    bool any_open() const;
    // When a pad last pressed or let go of anything, or connected (SDL ticks).
    std::uint64_t used_at() const { return used_at_; }
    // Reads the pads and looks for pads plugged in or out; their events are then waiting.
    void update();
    // Handles a pad's event; false for any other event.
    bool handle_event(const SDL_Event& e, ui::InputSink& input);

  private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t instance = -1;
        std::string name;
        ui::PadButtons buttons = 0;  // the buttons, d-pad and directions of the stick
        ui::PadButtons stick = 0;
        ui::PadButtons dpad = 0;
        ui::PadButtons reported = 0;  // what the toolkit was told is held
    };

    void add(int device_index, ui::InputSink& input);
    void remove(std::int32_t instance, ui::InputSink& input);
    Pad* find(std::int32_t instance);
    void stick_moved(Pad& pad, int axis, int value);
    void report(int slot, ui::InputSink& input);

    bool available_ = false;
    std::uint64_t used_at_ = 0;
    std::array<Pad, ui::MaxPads> pads_{};
};

}  // namespace platform::sdl
