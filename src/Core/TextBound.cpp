/*
 * TextCut records only the first over-long line and a count. CutLines fills it while trimming each
 * line of a text in place, and Note turns the record into one log sentence.
 */
#include "Core/TextBound.h"

#include <algorithm>

void TextCut::Add(int number, std::size_t bytes) {
    // count is tested before it is raised, so only the first call stores the number and the
    // length.
    if (count++ == 0) {
        line = number;
        length = bytes;
    }
}

std::string TextCut::Note() const {
    if (count == 0) {
        return std::string();
    }
    std::string note = "line " + std::to_string(line) + " holds " + std::to_string(length) +
                       " bytes, more than the " + std::to_string(kMaxTextLine) +
                       " a line may hold, and is cut there";
    if (count > 1) {
        note += " (" + std::to_string(count) + " lines cut in all)";
    }
    return note;
}

TextCut CutLines(std::string& text) {
    TextCut cut;
    // Nothing is copied unless a line is cut.
    std::string kept;
    std::size_t copied = 0;
    int number = 1;
    // Lines are counted from 1, and a CR LF pair ends one line, not two. Example: a 5000-byte
    // first line keeps bytes 0 to 4095, then copied jumps to 5000, so its line end and everything
    // after are appended later.
    for (std::size_t at = 0; at < text.size(); ++number) {
        const auto end = static_cast<std::size_t>(
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                         [](char c) { return c == '\r' || c == '\n'; }) -
            text.begin());
        if (end - at > kMaxTextLine) {
            cut.Add(number, end - at);
            kept.append(text, copied, at + kMaxTextLine - copied);
            copied = end;
        }
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (cut.count != 0) {
        // The tail after the last cut, including its line ends, is appended in one step.
        kept.append(text, copied);
        text = std::move(kept);
    }
    return cut;
}
