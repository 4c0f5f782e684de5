/*
 * Creates the system keyboard device, shared with other programs and read only in the foreground.
 */
#include "Game/Frame/Keyboard.h"

Keyboard::Keyboard(Input::DirectInput& dinput)
    : InputDevice(dinput, Input::Device::Kind::Keyboard,
                  Input::DISCL_NONEXCLUSIVE | Input::DISCL_FOREGROUND, "game\\Keyboard") {}
