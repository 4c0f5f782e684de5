#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 read strictly: a character is a Unicode scalar value (no surrogate, nothing past
// U+10FFFF) in its shortest form. The engine's own readers of UTF-8 all go through Next, so
// they agree on what is valid.
namespace Utf8 {

// What a reader that replaces rather than refuses puts for a byte that begins no character.
inline constexpr char32_t kReplacement = 0xFFFD;

// The character that starts at a place of a text.
struct Read {
    enum class Kind {
        Character,  // `code`, in `length` bytes
        Malformed,  // a byte that begins no character, a missing continuation byte, an
                    // overlong form, a surrogate or a number past U+10FFFF
        Incomplete, // the text ends inside a sequence whose bytes are right so far
    };
    Kind kind = Kind::Malformed;
    std::size_t length = 0;
    char32_t code = 0;
};

// The character at `at`, which is inside the text.
Read Next(std::string_view text, std::size_t at);

// The bytes before the first that begins no complete character: the whole text when it is
// valid UTF-8.
std::size_t ValidPrefix(std::string_view text);

// Calls `take` with each character of the text, and with kReplacement for each byte that
// begins no complete character.
template <typename Take>
void ForEach(std::string_view text, Take take) {
    for (std::size_t at = 0; at < text.size();) {
        const Read read = Next(text, at);
        const bool whole = read.kind == Read::Kind::Character;
        take(whole ? read.code : kReplacement);
        at += whole ? read.length : 1;
    }
}

// The text as wide characters, each byte that begins no complete character as kReplacement.
std::wstring Decode(std::string_view text);

// Appends the UTF-8 bytes of `code`, a Unicode scalar value.
void Append(std::string& utf8, char32_t code);

// Where a text may be cut at or before `at` without splitting a character: `at` moved back
// over the continuation bytes found there (three at most, as a character has no more).
std::size_t Boundary(std::string_view text, std::size_t at);

// Whether bytes that arrive in pieces are valid UTF-8 as a whole; a character may be split
// between two pieces.
class Check {
public:
    void Feed(std::string_view piece);
    // After the last piece.
    bool Valid() const { return valid_ && pending_.empty(); }

private:
    bool valid_ = true;
    std::string pending_; // the start of a character that the last piece ended inside
};

} // namespace Utf8
