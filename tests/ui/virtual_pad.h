#pragma once
// A game pad of SDL's own making: a virtual joystick with a game-controller mapping added
// for it, so SDL takes it for a pad as it would a real one from its database. Its buttons
// and axes are numbered as SDL numbers a controller's, so `press(SDL_CONTROLLER_BUTTON_A)`
// presses A. SDL's game-controller subsystem must be up (a window backend's window is open).
#include <SDL.h>

#include <string>

namespace testsupport {

class VirtualPad {
  public:
    explicit VirtualPad(std::string name) : name_(std::move(name)) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // a plain joystick: the mapping makes it a pad
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MISC1;
        desc.name = name_.c_str();
        // SDL matches a mapping to a joystick by maker and product (without them it does
        // not), and each pad gets a product of its own so that each has its own mapping.
        static Uint16 products = 0;
        desc.vendor_id = 0x1209;  // the open-source makers' test number
        desc.product_id = ++products;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            error_ = std::string("cannot attach a virtual joystick: ") + SDL_GetError();
            return;
        }
        joystick_ = SDL_JoystickOpen(index);
        if (joystick_ == nullptr) {
            error_ = std::string("cannot open the virtual joystick: ") + SDL_GetError();
            return;
        }
        instance_ = SDL_JoystickInstanceID(joystick_);
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), guid, sizeof guid);
        std::string mapping = std::string(guid) + "," + name_;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MISC1; ++b)
            mapping += "," +
                       std::string(SDL_GameControllerGetStringForButton(
                           static_cast<SDL_GameControllerButton>(b))) +
                       ":b" + std::to_string(b);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            mapping += "," +
                       std::string(SDL_GameControllerGetStringForAxis(
                           static_cast<SDL_GameControllerAxis>(a))) +
                       ":a" + std::to_string(a);
        // The closing comma counts: SDL 2.26 drops the last element of a mapping without one.
        mapping += ",";
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
            error_ = std::string("cannot add the mapping: ") + SDL_GetError();
            return;
        }
        // A trigger at rest is at the bottom of its axis.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Empty when the pad is plugged in and mapped.
    const std::string& error() const { return error_; }

    // The state changes are read with the pads' next update.
    void press(SDL_GameControllerButton b, bool down = true) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void release(SDL_GameControllerButton b) { press(b, false); }
    // A stick's axis from -32768 to 32767; a trigger's from -32768 (at rest) to 32767, which
    // the controller reads as 0 to 32767.
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, value);
    }

    void unplug() {
        if (joystick_ == nullptr) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }

  private:
    std::string name_;
    std::string error_;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

}  // namespace testsupport
