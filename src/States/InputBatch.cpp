/*
 * Dispatches a batch of input records to a scene's handlers; the rule for the secondary button
 * lives here, so every clickable scene shares it.
 */
#include "States/InputBatch.h"

#include "Game/Frame/Mouse.h"
#include "Game/Game.h"
#include "States/ScreenServices.h"

#include <string>

namespace State {

namespace {

void SecondaryUp() {
    if (ScreenServices::PointerHoldsItem()) {
        ScreenServices::InventoryDrop();
    } else {
        ScreenServices::InventoryToggle();
    }
}

} // namespace

void WalkBatch(const InputRecord* records, int count, bool keyboard, ClickHandlers& clicks,
               const MotionHandler& motion) {
    const std::string shown = game().map_.Current();
    const std::uint32_t primary = Mouse::PrimaryButton();
    const std::uint32_t secondary = Mouse::SecondaryButton();
    bool left = false;
    for (int i = 0; i < count; ++i) {
        const InputRecord& record = records[i];
        // Motions are handled before the check on left, so they still reach the scene after a
        // state change.
        if (!keyboard && (record.dwOfs == kMouseX || record.dwOfs == kMouseY)) {
            motion(record.dwOfs, static_cast<std::int32_t>(record.dwData));
            continue;
        }
        if (left) {
            continue;
        }
        // Presses of the secondary button and of keys fall through every branch and do nothing.
        const bool pressed = (record.dwData & kPressedBit) != 0;
        if (!keyboard && record.dwOfs == primary) {
            pressed ? clicks.PrimaryDown() : clicks.PrimaryUp();
        } else if (!keyboard && record.dwOfs == secondary && !pressed) {
            SecondaryUp();
        } else if (keyboard && !pressed) {
            clicks.KeyUp(record.dwOfs);
        }
        // Compared after each button or key record, since any handler may switch the shown state.
        left = game().map_.Current() != shown;
    }
}

} // namespace State
