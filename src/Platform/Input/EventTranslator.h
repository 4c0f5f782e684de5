#pragma once

// Inside the platform layers only: game code never includes this header.

#include "Platform/Input/Device.h"
#include "Platform/Window/EventSink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Input {

// Turns the platform's mouse, keyboard and focus events into records of the devices that
// are still alive. One sequence counter serves both devices; the two axes of one motion
// share their number.
class EventTranslator final : public Platform::EventSink {
public:
    void Attach(const std::shared_ptr<Device>& device);

    void OnEvent(const SDL_Event& event) override;

    // The key code of a physical key, none for keys the classic keyboard lacks.
    static std::optional<std::uint32_t> DikFromScancode(SDL_Scancode scancode);
    // The offset of a mouse button, none for buttons beyond the fourth.
    static std::optional<std::uint32_t> OffsetFromButton(std::uint8_t button);

private:
    // A motion in the frame's pixels. Without relative mode the platform reports where the
    // system pointer went in the window: that path is mapped into the frame through the
    // frame's placement, so the cursor crosses the frame as the pointer does at any window
    // size. Relative counts, and motion of no window (a session's), pass unchanged.
    std::pair<std::int64_t, std::int64_t> MotionInFrame(const SDL_MouseMotionEvent& motion);
    void Deliver(Device::Kind kind, std::uint32_t offset, std::uint32_t data,
                 std::uint32_t timeStamp);
    void Focus(bool focused);

    std::vector<std::weak_ptr<Device>> devices_;
    std::uint32_t sequence_ = 0;
    // The fractions of a frame pixel that MotionInFrame has not delivered yet.
    double carryX_ = 0;
    double carryY_ = 0;
};

} // namespace Input
