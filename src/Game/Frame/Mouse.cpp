/*
 * Creates the exclusive foreground mouse and maps its two click buttons, swapping them for
 * left-handed players.
 */
#include "Game/Frame/Mouse.h"

#include "Game/Options/Opts.h"

Mouse::Mouse(Input::DirectInput& dinput)
    : InputDevice(dinput, Input::Device::Kind::Mouse,
                  Input::DISCL_EXCLUSIVE | Input::DISCL_FOREGROUND, "game\\Mouse") {}

std::uint32_t Mouse::PrimaryButton() {
    // The option is read on every call, so a changed setting takes effect at once.
    return opts().mouseLeftHanded_ ? Input::DIMOFS_BUTTON1 : Input::DIMOFS_BUTTON0;
}

std::uint32_t Mouse::SecondaryButton() {
    return opts().mouseLeftHanded_ ? Input::DIMOFS_BUTTON0 : Input::DIMOFS_BUTTON1;
}
