/*
 * A manual-reset event: once Set it stays set and wakes every waiter until Reset.
 */
#include "Platform/Audio/Event.h"

#include <utility>

namespace Audio {

Event::Event(std::string name) : name_(std::move(name)) {}

void Event::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::Wait(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups; this returns false only on timeout.
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

} // namespace Audio
