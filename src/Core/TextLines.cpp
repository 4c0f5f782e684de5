/*
 * Feed walks each piece, appending runs of ordinary bytes to the current line and ending lines at
 * LF, CR LF, or a lone CR when crEndsLine is set. The line state (kept bytes, full length and
 * first colon) lasts between pieces, so a CR LF split across two pieces is still one end. EndLine
 * hands each line to the callback and resets that state. Finish must follow the last piece, or a
 * final line without an end is never handed on.
 */
#include "Core/TextLines.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

TextLines::TextLines(bool crEndsLine, Take take)
    : crEndsLine_(crEndsLine), take_(std::move(take)) {}

void TextLines::Feed(std::string_view piece) {
    std::size_t at = 0;
    while (at < piece.size()) {
        const char c = piece[at];
        // afterCr_ is cleared at every byte, so only an LF directly after a CR that ended a line
        // is swallowed.
        if (std::exchange(afterCr_, false) && c == '\n') {
            ++at;
        } else if (c == '\n') {
            heldCr_ = false;
            EndLine();
            ++at;
        } else if (c == '\r' && crEndsLine_) {
            EndLine();
            afterCr_ = true;
            ++at;
        } else if (c == '\r') {
            if (std::exchange(heldCr_, true)) {
                Append("\r");
            }
            ++at;
        } else {
            if (std::exchange(heldCr_, false)) {
                Append("\r");
            }
            const auto end =
                std::find_if(piece.begin() + static_cast<std::ptrdiff_t>(at), piece.end(),
                             [](char b) { return b == '\r' || b == '\n'; });
            const auto stop = static_cast<std::size_t>(end - piece.begin());
            Append(piece.substr(at, stop - at));
            at = stop;
        }
    }
}

void TextLines::Finish() {
    // A CR at the very end closes the last line in either mode.
    if (length_ != 0 || std::exchange(heldCr_, false)) {
        EndLine();
    }
}

// The colon is placed in the whole line (length_ before this part), not in the kept bytes, so it
// may point past kept_ once the line is cut. Bytes past kMaxTextLine are counted but not stored.
void TextLines::Append(std::string_view part) {
    if (colon_ == std::string_view::npos) {
        if (const std::size_t colon = part.find(':'); colon != std::string_view::npos) {
            colon_ = length_ + colon;
        }
    }
    if (kept_.size() < kMaxTextLine) {
        kept_.append(part.substr(0, kMaxTextLine - kept_.size()));
    }
    length_ += part.size();
}

void TextLines::EndLine() {
    Line line{++number_, kept_, length_, colon_};
    if (number_ == 1 && line.text.starts_with(kByteOrderMark)) {
        const std::size_t mark = kByteOrderMark.size();
        line.text.remove_prefix(mark);
        line.length -= mark;
        if (line.colon != std::string_view::npos) {
            line.colon -= mark;
        }
    }
    take_(line);
    kept_.clear();
    length_ = 0;
    colon_ = std::string_view::npos;
}
