/*
 * Receives SDL events through OnEvent and turns mouse motion, buttons, wheel, unrepeated keys and
 * focus changes into calls on the attached devices. Deliver stamps each record with the current
 * sequence and pushes it to every live device of the matching kind. Focus goes to all live
 * devices. Devices are held weakly, so a destroyed one stops receiving and is pruned at the next
 * Attach. Outside relative mode, motion is mapped into frame pixels, and fractions are carried
 * from one event to the next.
 */
#include "Platform/Input/EventTranslator.h"

#include "Platform/Window/NativeWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Input {

namespace {

// One notch of the wheel, in the classic interface's units.
constexpr std::int64_t kWheelDelta = 120;

// The value travels as the bit pattern of a clamped signed 32-bit number: -5 becomes 0xFFFFFFFB
// and 3000000000 becomes 0x7FFFFFFF.
std::uint32_t AxisData(std::int64_t value) {
    const std::int64_t clamped = std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped));
}

} // namespace

void EventTranslator::Attach(const std::shared_ptr<Device>& device) {
    // Pruning here stops the list from growing as devices come and go. Attaching one device twice
    // would make it receive every record twice.
    std::erase_if(devices_, [](const std::weak_ptr<Device>& d) { return d.expired(); });
    devices_.push_back(device);
}

// The caller advances sequence_ beforehand, so all records of one event carry the same number.
void EventTranslator::Deliver(Device::Kind kind, std::uint32_t offset, std::uint32_t data,
                              std::uint32_t timeStamp) {
    Record record;
    record.dwOfs = offset;
    record.dwData = data;
    record.dwTimeStamp = timeStamp;
    record.dwSequence = sequence_;
    for (const std::weak_ptr<Device>& weak : devices_) {
        if (std::shared_ptr<Device> device = weak.lock(); device && device->GetKind() == kind) {
            device->Push(record);
        }
    }
}

// Focus changes reach every live device, whatever its kind.
void EventTranslator::Focus(bool focused) {
    for (const std::weak_ptr<Device>& weak : devices_) {
        if (std::shared_ptr<Device> device = weak.lock()) {
            device->OnFocus(focused);
        }
    }
}

void EventTranslator::OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        const auto [dx, dy] = MotionInFrame(event.motion);
        // A motion that maps to nothing in the frame delivers no record and uses no sequence
        // number.
        if (dx != 0 || dy != 0) {
            ++sequence_;
            if (dx != 0) {
                Deliver(Device::Kind::Mouse, DIMOFS_X, AxisData(dx), event.motion.timestamp);
            }
            if (dy != 0) {
                Deliver(Device::Kind::Mouse, DIMOFS_Y, AxisData(dy), event.motion.timestamp);
            }
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Buttons with no offset are dropped and take no sequence number.
        if (std::optional<std::uint32_t> offset = OffsetFromButton(event.button.button)) {
            ++sequence_;
            Deliver(Device::Kind::Mouse, *offset, event.button.state == SDL_PRESSED ? Pressed : 0,
                    event.button.timestamp);
        }
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped report is negated back. Each notch is then 120 units, so y = -2 delivers -240.
        const std::int64_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                         ? -std::int64_t(event.wheel.y)
                                         : std::int64_t(event.wheel.y);
        if (notches != 0) {
            ++sequence_;
            Deliver(Device::Kind::Mouse, DIMOFS_Z, AxisData(notches * kWheelDelta),
                    event.wheel.timestamp);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The classic keyboard reports no auto-repeat: only the first press counts.
        if (event.key.repeat == 0) {
            // Keys with no classic code are dropped and take no sequence number.
            if (std::optional<std::uint32_t> code = DikFromScancode(event.key.keysym.scancode)) {
                ++sequence_;
                Deliver(Device::Kind::Keyboard, *code, event.key.state == SDL_PRESSED ? Pressed : 0,
                        event.key.timestamp);
            }
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            Focus(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Focus(false);
        }
        break;
    default:
        break;
    }
}

std::pair<std::int64_t, std::int64_t>
EventTranslator::MotionInFrame(const SDL_MouseMotionEvent& motion) {
    SDL_Window* window = SDL_GetWindowFromID(motion.windowID);
    // Session motion is built with no window, so its relative counts pass through unmapped, as
    // relative-mode counts do.
    if (window == nullptr || SDL_GetRelativeMouseMode()) {
        return {motion.xrel, motion.yrel};
    }
    const Platform::Rect frame = Platform::FrameRectOf(window);
    const Platform::Point to = Platform::FramePoint(frame, motion.x, motion.y);
    // Both ends of the movement are mapped and then subtracted, so the window's placement applies
    // to the delta.
    const Platform::Point from =
        Platform::FramePoint(frame, motion.x - motion.xrel, motion.y - motion.yrel);
    // Whole units are delivered; what is left joins the next motion, so a slow pointer on a
    // large window still moves the cursor.
    const double x = to.x - from.x + carryX_;
    const double y = to.y - from.y + carryY_;
    // Truncation goes toward zero: a carry of 0.6 plus a move of 0.6 gives 1.2, which delivers 1
    // and keeps 0.2. A move of -0.6 delivers 0 and carries -0.6.
    const double dx = std::trunc(x);
    const double dy = std::trunc(y);
    carryX_ = x - dx;
    carryY_ = y - dy;
    return {std::int64_t(dx), std::int64_t(dy)};
}

std::optional<std::uint32_t> EventTranslator::OffsetFromButton(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return DIMOFS_BUTTON0;
    case SDL_BUTTON_RIGHT:
        return DIMOFS_BUTTON1;
    case SDL_BUTTON_MIDDLE:
        return DIMOFS_BUTTON2;
    case SDL_BUTTON_X1:
        return DIMOFS_BUTTON3;
    default:
        // X2 and every other button have no offset.
        return std::nullopt;
    }
}

} // namespace Input
