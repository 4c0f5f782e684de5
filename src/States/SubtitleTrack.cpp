#include "States/SubtitleTrack.h"

#include "Core/Log.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace State {

namespace {

// A time field of `length` bytes of which `field` holds the first: decimal digits only, within
// 32 bits. Anything else is no time, and `reason` says why; the first eleven bytes decide.
std::optional<float> ParseTime(std::string_view field, std::size_t length, std::string& reason) {
    if (length == 0) {
        reason = "no time before the colon";
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            reason =
                "the time '" + LogValue(field, length) + "' is not a whole number of milliseconds";
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            reason = "the time '" + LogValue(field, length) + "' is above 4294967295 milliseconds";
            return std::nullopt;
        }
    }
    return static_cast<float>(value);
}

// The text after the colon with every backslash-n pair turned into a line break.
std::string ParseText(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += field[i];
        }
    }
    return text;
}

} // namespace

SubtitleTrack::Reader::Reader()
    : lines_(true, [this](const TextLines::Line& line) { Take(line); }) {}

void SubtitleTrack::Reader::Take(const TextLines::Line& line) {
    if (line.colon == std::string_view::npos) {
        return;
    }
    std::string reason;
    const std::string_view field = line.text.substr(0, line.colon);
    if (const std::optional<float> time = ParseTime(field, line.colon, reason)) {
        if (entries_.emplace(*time, ParseText(line.text.substr(line.colon + 1))).second &&
            line.Cut()) {
            cut_.Add(line.number, line.length);
        }
    } else {
        bad_.push_back({line.number, reason});
    }
}

std::vector<SubtitleTrack::BadLine> SubtitleTrack::Parse(const std::string& text) {
    Reader reader;
    reader.Feed(text);
    return Take(reader);
}

std::vector<SubtitleTrack::BadLine> SubtitleTrack::Take(Reader& reader) {
    reader.lines_.Finish();
    lines_.merge(reader.entries_);
    position_ = lines_.end();
    return std::move(reader.bad_);
}

} // namespace State
