#include "Platform/Gfx/TextLayout.h"

#include "Core/CodePage.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace Gfx::Internal {

namespace {

using Pixel = std::int64_t; // sums of far rectangles and long lines cannot overflow

template <typename Unit>
bool Drawable(Unit unit) {
    const auto c = static_cast<std::make_unsigned_t<Unit>>(unit);
    return c >= 0x20 && c != 0x7F;
}

template <typename Unit>
bool EndsLine(Unit unit) {
    return unit == Unit('\r') || unit == Unit('\n');
}

// The ends of lines, found with the library's character search; the next CR and the next LF
// found are remembered, so finding every end of a text reads it once.
template <typename Unit>
class LineEnds {
public:
    explicit LineEnds(std::basic_string_view<Unit> text) : text_(text) {}

    // The end of the line that holds `at`: the position of its CR or LF, or the text's size.
    std::size_t From(std::size_t at) {
        return std::min({Next(cr_, Unit('\r'), at), Next(lf_, Unit('\n'), at), text_.size()});
    }
    // Where the line after the end at `end` begins (CR LF is one end).
    std::size_t After(std::size_t end) const {
        const bool crlf =
            text_[end] == Unit('\r') && end + 1 < text_.size() && text_[end + 1] == Unit('\n');
        return end + (crlf ? 2 : 1);
    }

private:
    // A position found by a search, once one was made.
    struct Found {
        bool known = false;
        std::size_t at = 0;
    };

    std::size_t Next(Found& found, Unit unit, std::size_t at) {
        if (!found.known || found.at < at) {
            found = {true, text_.find(unit, at)};
        }
        return found.at;
    }

    std::basic_string_view<Unit> text_;
    Found cr_, lf_;
};

template <typename Unit>
Pixel CountLines(std::basic_string_view<Unit> text) {
    LineEnds<Unit> ends(text);
    Pixel lines = 1;
    for (std::size_t end = ends.From(0); end != text.size(); end = ends.From(ends.After(end))) {
        ++lines;
    }
    return lines;
}

// The cells a line can show: x strictly between `first` and `last`.
struct Span {
    Pixel first, last;
};

// Lays out the line that begins at `at` on `y` and answers where it stopped reading: at the
// line's end, or past the right of the span.
template <typename Unit, typename Decode>
std::size_t LayLine(std::basic_string_view<Unit> text, std::size_t at, Pixel y, const Rect& rect,
                    std::uint32_t format, Span span, LineEnds<Unit>& ends, const TextCell& cell,
                    Decode decode) {
    Pixel x = rect.left;
    if ((format & (TextRight | TextCenter)) != 0) {
        const std::basic_string_view<Unit> line = text.substr(at, ends.From(at) - at);
        const auto count =
            static_cast<Pixel>(std::count_if(line.begin(), line.end(), Drawable<Unit>));
        const Pixel width = kAdvance * count;
        x = (format & TextRight) != 0 ? rect.right - width
                                      : rect.left + (Pixel(rect.right) - rect.left - width) / 2;
        // When every unit is a cell, the first that can show is found without reading those
        // before it.
        if (count == static_cast<Pixel>(line.size()) && x <= span.first) {
            const Pixel skip = std::min((span.first - x) / kAdvance + 1, count);
            at += static_cast<std::size_t>(skip);
            x += kAdvance * skip;
        }
    }
    for (; at < text.size() && !EndsLine(text[at]); ++at) {
        if (!Drawable(text[at])) {
            continue;
        }
        if (x >= span.last) {
            break;
        }
        if (x > span.first) {
            cell(static_cast<int>(x), static_cast<int>(y), decode(text[at]));
        }
        x += kAdvance;
    }
    return at;
}

template <typename Unit, typename Decode>
void Lay(std::basic_string_view<Unit> text, const Rect& rect, std::uint32_t format,
         const Rect& visible, int reach, const TextCell& cell, int* heightOut, Decode decode) {
    Pixel y = rect.top;
    if (heightOut != nullptr || (format & (TextBottom | TextVCenter)) != 0) {
        const Pixel block = kLineHeight * CountLines(text);
        if (heightOut != nullptr) {
            *heightOut = static_cast<int>(std::min<Pixel>(block, INT_MAX));
        }
        if ((format & TextBottom) != 0) {
            y = rect.bottom - block;
        } else if ((format & TextVCenter) != 0) {
            y = rect.top + (Pixel(rect.bottom) - rect.top - block) / 2;
        }
    }
    // A cell at x covers at most x - reach to x + kAdvance + reach, a line at y at most
    // y - reach to y + kLineHeight + reach.
    const Span span{Pixel(visible.left) - kAdvance - reach, Pixel(visible.right) + reach};
    const Pixel top = Pixel(visible.top) - kLineHeight - reach;
    const Pixel bottom = Pixel(visible.bottom) + reach;
    LineEnds<Unit> ends(text);
    for (std::size_t at = 0; y < bottom; y += kLineHeight) {
        const std::size_t stop =
            y > top ? LayLine(text, at, y, rect, format, span, ends, cell, decode) : at;
        if (y + kLineHeight >= bottom) {
            break; // no later line can show: the rest is not read
        }
        const std::size_t end = ends.From(stop);
        if (end == text.size()) {
            break;
        }
        at = ends.After(end);
    }
}

} // namespace

void LayOutText(std::string_view text, const Rect& rect, std::uint32_t format, const Rect& visible,
                int reach, const TextCell& cell, int* heightOut) {
    Lay(text, rect, format, visible, reach, cell, heightOut,
        [](char unit) { return CodePageChar(static_cast<std::uint8_t>(unit)); });
}

void LayOutText(std::wstring_view text, const Rect& rect, std::uint32_t format, const Rect& visible,
                int reach, const TextCell& cell, int* heightOut) {
    Lay(text, rect, format, visible, reach, cell, heightOut,
        [](wchar_t unit) { return static_cast<char32_t>(unit); });
}

char32_t CodePageChar(std::uint8_t byte) {
    // A byte the code page leaves unassigned shows as the replacement character's glyph.
    return *CodePage::ToChar(static_cast<char>(byte), CodePage::Missing::Replace);
}

} // namespace Gfx::Internal
