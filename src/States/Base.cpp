/*
 * Holds the defaults of a state's virtual operations and the drivers around them. Event scripts
 * come from the events_ map and run under an error scope naming the part, state and event. The
 * clock fields drive Tick, which fires "timer" once per 100 ms of game time. FireStart resets that
 * clock and prepares the state only the first time.
 */
#include "States/Base.h"

#include "Core/Log.h"
#include "FileSystem/Locator.h"
#include "Game/Game.h"
#include "Game/Options/Opts.h"
#include "States/ScopedBinding.h"

namespace State {

namespace {

// Compared with a strict greater-than, so 100 ms exactly waits for the next tick.
constexpr float kTimerPeriod = 100.0f; // ms between "timer" events

bool HoldsPrimaryRelease(const InputRecord* records, int count) {
    // Left-handed play makes button 1 the primary one.
    const std::uint32_t primary = opts().mouseLeftHanded_ ? kMouseButton1 : kMouseButton0;
    for (int i = 0; i < count; ++i) {
        // A release is a record of the primary button with the pressed bit clear.
        if (records[i].dwOfs == primary && (records[i].dwData & kPressedBit) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Defaults for kinds that do not override: do nothing, and Activate, ShowCursor and ShowInventory
// answer true.
void Base::LoadState(xs::IArchive&) {}
void Base::SaveState(xs::OArchive&) {}
void Base::Load(const XmlDom::Element&) {}
void Base::Prepare() {}
void Base::Start() {}
void Base::Stop() {}
void Base::Reset() {}
void Base::Render() {}
bool Base::Activate() {
    return true;
}
void Base::Deactivate() {}
void Base::Input(const InputRecord*, int, bool) {}
void Base::SetView(float, float) {}
bool Base::ShowCursor() {
    return true;
}
bool Base::ShowInventory() {
    return true;
}
void Base::CollectResources(std::vector<MapResource>&, MapPart&) {}
std::string Base::GetEffect() {
    return effect_;
}
void Base::CancelPress() {}

void Base::LoadSubtitles(SubtitleTrack& track, const std::string& path) {
    if (path.empty()) {
        return;
    }
    SubtitleTrack::Reader reader;
    // The file is fed to the reader piece by piece, not loaded whole.
    if (!Locator::Instance().ReadPieces(
            path, [&reader](std::string_view piece) { reader.Feed(piece); })) {
        LogWrite("Cannot open subtitles file");
        return;
    }
    // Take keeps the good lines in the track and returns the bad ones for logging.
    for (const SubtitleTrack::BadLine& line : track.Take(reader)) {
        LogFormat("Subtitles file '%1%', line %2%: %3%; the line is skipped", path, line.number,
                  line.reason);
    }
    if (reader.Cut().count != 0) {
        LogFormat("Subtitles file '%1%', %2%", path, reader.Cut().Note());
    }
}

void Base::UpdateSubtitles(SubtitleTrack& track, float elapsed) {
    track.Update(elapsed, [](const std::string& text) { game().SetSubtitle(text); });
}

void Base::LoadCommon(const XmlDom::Element& element, const std::string& partName) {
    // Only "name" is required; "effect" and "sound" default to empty.
    name_ = XmlDom::RequiredAttr(element, "name");
    effect_ = XmlDom::Attr(element, "effect", "");
    sound_ = XmlDom::Attr(element, "sound", "");
    part_ = partName;
    const XmlDom::Selection events = XmlDom::SelectNodes(element, "event");
    for (int i = 0; i < events.Length(); ++i) {
        const XmlDom::Element event = XmlDom::Item(events, i);
        // A repeated event name keeps the last script.
        events_[XmlDom::RequiredAttr(event, "name")] = XmlDom::Text(event);
    }
    // The kind's Load runs before "init", so that event sees the whole definition.
    Load(element);
    FireEvent("init");
}

void Base::FireEvent(const std::string& event) {
    const auto found = events_.find(event);
    // "render" and "timer" fire too often to log.
    if (opts().verbose_ && event != "render" && event != "timer") {
        LogWrite(name_ + " -> " + event);
    }
    // An unknown event or an empty script does nothing beyond the log line.
    if (found == events_.end() || found->second.empty()) {
        return;
    }
    const std::string script = found->second;
    const Where::Scope place(Place(), Where::kEvent, Where::Named("event", event));
    lua::State& lua = game().lua_;
    // The binding lasts until the script has returned.
    ScopedBinding binding(lua);
    binding.Bind("is_active", this, &Base::IsActive);
    lua.Execute(script);
}

Where::Place Base::Place() const {
    return {Where::Named("part", part_), Where::Named("state", name_)};
}

void Base::Tick() {
    now_ = game().Time();
    // A first Tick without FireStart takes the current time as its last tick, so the first delta
    // is 0.
    if (!clockSet_) {
        lastTick_ = now_;
        clockSet_ = true;
    }
    Render();
    FireEvent("render");
    timer_ += now_ - lastTick_;
    // With 250 ms gathered, "timer" fires twice and 50 ms carry over.
    while (timer_ > kTimerPeriod) {
        FireEvent("timer");
        timer_ -= kTimerPeriod;
    }
    lastTick_ = now_;
}

void Base::HandleInput(Base& state, const InputRecord* records, int count, bool keyboard) {
    Opts::Data& settings = opts();
    if (settings.debug_ && keyboard) {
        for (int i = 0; i < count; ++i) {
            const InputRecord& record = records[i];
            if ((record.dwOfs == kKeyApostrophe || record.dwOfs == kKeyGrave) &&
                (record.dwData & kPressedBit) == 0) {
                // All three flags end equal and opposite to the previous console_ value.
                settings.area_ = !settings.console_;
                settings.console_ = settings.area_;
                settings.info_ = settings.area_;
            }
        }
    }
    // Before haltUntil_, the whole batch is dropped.
    if (game().Time() < game().haltUntil_) {
        // Halted input is lost; a lost release must not leave a press captured.
        if (!keyboard && HoldsPrimaryRelease(records, count)) {
            state.CancelPress();
        }
        return;
    }
    state.Input(records, count, keyboard);
}

void Base::FireStart() {
    // Prepare runs on the first start only; later starts skip it.
    if (!prepared_) {
        Prepare();
    }
    prepared_ = true;
    // The clock restarts at the start, so timers count from here and not from the last shown
    // frame.
    startTime_ = lastTick_ = now_ = game().Time();
    timer_ = 0.0f;
    clockSet_ = true;
    if (!sound_.empty()) {
        game().sound_.PlayMusic(sound_);
    }
    Start();
    // The kind's Start runs before its "start" script.
    FireEvent("start");
}

void Base::FireStop() {
    // The "stop" script runs before the kind's Stop.
    FireEvent("stop");
    Stop();
}

void Base::FireActivate() {
    // Set before "activate", so that script's is_active gives Activate's answer.
    active_ = Activate();
    FireEvent("activate");
}

void Base::FireDeactivate() {
    // Cleared first, so Deactivate and the "deactivate" script already see the state as inactive.
    active_ = false;
    Deactivate();
    FireEvent("deactivate");
}

void Base::Restart() {
    Reset();
    FireEvent("init");
    FireEvent("reset");
}

} // namespace State
