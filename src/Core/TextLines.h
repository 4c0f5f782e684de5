#pragma once

#include "Core/TextBound.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Splits the bytes of a text data file into lines as they arrive, in pieces of any size, and
// hands on each line with its first kMaxTextLine bytes only: the rest of a longer line is read
// and dropped, so a file whose line holds megabytes costs no more memory than a short one. A
// UTF-8 byte-order mark at the start of the file is no part of the first line.
class TextLines {
public:
    struct Line {
        int number = 0;         // from 1
        std::string_view text;  // the line's first bytes, without its end
        std::size_t length = 0; // the bytes of the whole line
        // Where the line's first ':' is in the whole line, or npos: it may lie past the text.
        std::size_t colon = std::string_view::npos;

        bool Cut() const { return length > text.size(); }
    };
    using Take = std::function<void(const Line&)>;

    // LF and CR LF end a line; a CR alone ends one too when `crEndsLine`, else it is text.
    TextLines(bool crEndsLine, Take take);
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    void Feed(std::string_view piece);
    // Hands on the last line, which needs no end.
    void Finish();

private:
    void Append(std::string_view part);
    void EndLine();

    bool crEndsLine_;
    Take take_;
    std::string kept_;
    std::size_t length_ = 0;
    std::size_t colon_ = std::string_view::npos;
    int number_ = 0;
    bool heldCr_ = false;  // a CR that is text unless an LF follows
    bool afterCr_ = false; // a CR just ended a line: an LF next is part of that end
};
