#pragma once

#include "States/InputRecord.h"

#include <cstdint>
#include <functional>

namespace State {

// What a scene that the player clicks and types into (a screen or a panorama) does with the
// primary button and the keys of an input batch.
class ClickHandlers {
public:
    virtual void PrimaryDown() = 0;
    virtual void PrimaryUp() = 0;
    virtual void KeyUp(std::uint32_t key) = 0;

protected:
    ~ClickHandlers() = default;
};

// One relative motion of the mouse along kMouseX or kMouseY.
using MotionHandler = std::function<void(std::uint32_t axis, std::int32_t motion)>;

// Walks a batch in order: every mouse motion goes to `motion`; a press or release of the
// primary button and a key release go to their handler; a release of the secondary button
// (the two buttons swap for a left-handed player) drops the item the pointer carries, or
// else opens or closes the inventory bar, alike in every such scene. Once a handler has
// moved the game to another state, the buttons and keys left in the batch belong to no one
// and are dropped; motions still count.
void WalkBatch(const InputRecord* records, int count, bool keyboard, ClickHandlers& clicks,
               const MotionHandler& motion);

} // namespace State
