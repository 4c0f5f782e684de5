/*
 * Fits the 1024x768 frame into a drawable area and maps points of that area back into frame
 * coordinates through the same rectangle.
 */
#include "Platform/Window/FrameRect.h"

#include <cstdint>

namespace Platform {

namespace {
constexpr std::int64_t kFrameWidth = 1024;
constexpr std::int64_t kFrameHeight = 768;
} // namespace

Rect LetterboxRect(int width, int height) {
    if (width <= 0 || height <= 0) {
        return Rect{};
    }
    Rect rect;
    // For a 1920x1080 area, 1474560 >= 1105920, so the result is width 1440, height 1080, x 240, y
    // 0. An exact 4:3 area takes this branch with no bars.
    if (std::int64_t(width) * kFrameHeight >= std::int64_t(height) * kFrameWidth) {
        // Wider than 4:3: bars left and right.
        rect.height = height;
        rect.width = static_cast<int>(std::int64_t(height) * kFrameWidth / kFrameHeight);
    } else {
        // Taller: bars above and below.
        rect.width = width;
        rect.height = static_cast<int>(std::int64_t(width) * kFrameHeight / kFrameWidth);
    }
    rect.x = (width - rect.width) / 2;
    rect.y = (height - rect.height) / 2;
    return rect;
}

Point FramePoint(const Rect& frame, double x, double y) {
    if (frame.width <= 0 || frame.height <= 0) {
        return Point{x, y};
    }
    // In the frame {240, 0, 1440, 1080}, the point (960, 540) maps to (512, 384).
    return Point{(x - frame.x) * double(kFrameWidth) / frame.width,
                 (y - frame.y) * double(kFrameHeight) / frame.height};
}

} // namespace Platform
