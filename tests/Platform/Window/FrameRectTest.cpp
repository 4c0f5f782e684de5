#include "Platform/Window/FrameRect.h"

#include <gtest/gtest.h>

// Where the frame goes at desktop sizes players have, and which frame pixel the pointer is on
// at one window pixel (through the same placement): points on the bars lie outside the frame.
TEST(FrameRect, TheFrameIsTheLargestCentred4By3RectangleAndThePointerMapsThroughIt) {
    struct Case {
        int width, height;
        int x, y, w, h;
        double pointerX, pointerY; // in the window
        double frameX, frameY;     // the frame's pixel under it
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768, 600, 330, 600, 330},        // exactly the frame
        {1280, 1024, 0, 32, 1280, 960, 750, 444.5, 600, 330},    // tall: bars above and below
        {1280, 1024, 0, 32, 1280, 960, 640, 10, 512, -17.6},     // on the top bar
        {1920, 1080, 240, 0, 1440, 1080, 1680, 1080, 1024, 768}, // wide: bars left and right
        {1366, 768, 171, 0, 1024, 768, 100, 384, -71, 384},      // on the left bar
        {800, 600, 0, 0, 800, 600, 100, 75, 128, 96},            // scaled down without bars
        {2048, 1536, 0, 0, 2048, 1536, 1024, 768, 512, 384},     // scaled up without bars
        {768, 1024, 0, 224, 768, 576, 384, 512, 512, 384},       // portrait
        {1080, 1920, 0, 555, 1080, 810, 1080, 1365, 1024, 768},  // portrait, the far corner
        {1025, 768, 0, 0, 1024, 768, 1024, 0, 1024, 0}, // an odd spare column stays on the right
        {1025, 769, 0, 0, 1025, 768, 1025, 768, 1024, 768}, // odd both ways: the row below
        {0, 768, 0, 0, 0, 0, 5, 7, 5, 7},                   // nothing to map through
        {1024, -1, 0, 0, 0, 0, 5, 7, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Platform::Rect r = Platform::LetterboxRect(c.width, c.height);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.w);
        EXPECT_EQ(r.height, c.h);
        const Platform::Point p = Platform::FramePoint(r, c.pointerX, c.pointerY);
        EXPECT_NEAR(p.x, c.frameX, 1e-9);
        EXPECT_NEAR(p.y, c.frameY, 1e-9);
    }
}
