#pragma once

namespace Platform {

// A rectangle in pixels of a window's drawable area, origin at the top left.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A point in pixels, of a drawable area or of the frame, origin at the top left.
struct Point {
    double x = 0;
    double y = 0;
};

// Where the 1024x768 frame goes in a drawable area of width x height: the largest 4:3
// rectangle that fits, centred (black bars fill the rest). Empty for an empty area. The
// presentation draws the frame there, and pointer motion reported in the window's pixels is
// mapped back into the frame through the same rectangle (FramePoint).
Rect LetterboxRect(int width, int height);

// The point of the frame shown at (x, y) of the drawable area when the frame fills `frame`;
// a point on a bar lies outside 0..1024 x 0..768. An empty rectangle maps nothing: the
// point is answered unchanged.
Point FramePoint(const Rect& frame, double x, double y);

} // namespace Platform
