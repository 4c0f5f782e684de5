#pragma once

#include <cstddef>
#include <string>

// The most bytes of one line of text that the engine keeps from its data: the lines of subtitle
// and hints files, the texts of text controls and "set_text", the console's log entries. A
// 1024-pixel frame shows at most 128 letters of the 8-pixel font on a line and 48 lines; 4096
// bytes hold 32 full screen lines of 8-bit text, or ten of three-byte UTF-8 letters, more than
// any caption shows, while a damaged line of megabytes costs no more than this.
constexpr std::size_t kMaxTextLine = 4096;

// The lines of one text or file that were longer than kMaxTextLine bytes and were cut there.
struct TextCut {
    int line = 0;           // the number of the first of them, from 1; 0 when none was cut
    std::size_t length = 0; // its length in bytes before the cut
    int count = 0;          // how many lines were cut

    // Counts a cut line, remembering the first.
    void Add(int number, std::size_t bytes);
    // For the one log line of a text or file: "line 2 holds 20971520 bytes, more than the 4096 a
    // line may hold, and is cut there", then " (3 lines cut in all)" when there were more; empty
    // when none was cut.
    std::string Note() const;
};

// Cuts every line of the text (ending at LF, CR or CR LF) to its first kMaxTextLine bytes.
TextCut CutLines(std::string& text);
