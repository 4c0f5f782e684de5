/*
 * Turns releases of the skip input (Escape, or the secondary mouse button) in a batch into calls
 * of exit.
 */
#include "States/InputRecord.h"

#include "Game/Game.h"
#include "Game/Options/Opts.h"

#include <string>

namespace State {

int CountSkipReleases(const InputRecord* records, int count, bool keyboard) {
    // Left-handed players have the buttons swapped, so button 0 is their secondary one.
    const std::uint32_t secondary = opts().mouseLeftHanded_ ? kMouseButton0 : kMouseButton1;
    const std::uint32_t skip = keyboard ? kKeyEscape : secondary;
    int releases = 0;
    for (int i = 0; i < count; ++i) {
        if (records[i].dwOfs == skip && (records[i].dwData & kPressedBit) == 0) {
            ++releases;
        }
    }
    return releases;
}

void SkipOnEachRelease(const InputRecord* records, int count, bool keyboard,
                       const std::function<void()>& exit) {
    const std::string shown = game().map_.Current();
    // Counted up front; example: two Escape releases call exit twice, unless the first call leaves
    // the shown state.
    for (int n = CountSkipReleases(records, count, keyboard);
         n > 0 && game().map_.Current() == shown; --n) {
        exit();
    }
}

} // namespace State
