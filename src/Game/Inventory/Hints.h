#pragma once

#include "Core/TextLines.h"
#include "Core/Utf8.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The hints files of the inventory and the library: text lines, each a key (an item or a
// book name), a colon and the hint. A file is read one way throughout: when all of it is
// valid UTF-8 (a leading byte-order mark is skipped), as UTF-8, each key converted to the
// data's code page (Windows-1252) so that it compares equal to the names of the definition;
// any other file as Windows-1252, keys and texts alike.
namespace Hints {

// Adds the hints of a file's bytes to `hints`: every line split at its first ':' (a line
// without one is skipped), the key and the hint decoded as the file's encoding says. A later
// line replaces an earlier hint of its key. Line ends are LF or CR LF. Only the first
// kMaxTextLine bytes of a line are read: a longer hint is cut there (never inside a UTF-8
// character), and a line whose key fills them gives none. The keys of a UTF-8 file that have
// no form in the data's code page can name no item or book; they are left out and added to
// `unusable`, as written.
void Parse(const std::string& bytes, std::map<std::string, std::wstring>& hints,
           std::vector<std::string>& unusable);

// Parse for a file whose bytes arrive in pieces: the lines are kept raw, cut, until the end of
// the file tells its encoding.
class Reader {
public:
    Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void Feed(std::string_view piece);
    // After the last piece: adds the hints as Parse does.
    void Finish(std::map<std::string, std::wstring>& hints, std::vector<std::string>& unusable);
    // The lines that were cut at kMaxTextLine bytes.
    const TextCut& Cut() const { return cut_; }

private:
    struct Raw {
        std::string key;
        std::string text;
        bool cut = false;
    };
    void Take(const TextLines::Line& line);

    Utf8::Check utf8_;
    TextLines lines_;
    std::vector<Raw> raw_;
    TextCut cut_;
};

} // namespace Hints
