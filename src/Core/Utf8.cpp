/*
 * Decodes and encodes UTF-8 one character at a time. Next classifies the bytes at a position as a
 * character, a sequence cut off by the end of the text, or anything else, and ValidPrefix and
 * Check build on it. Append writes a code point in one to four bytes, and Boundary steps back off
 * continuation bytes. Check validates text arriving in pieces by carrying an unfinished sequence
 * over to the next piece.
 */
#include "Core/Utf8.h"

namespace Utf8 {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

Read Next(std::string_view text, std::size_t at) {
    // The caller must pass at < text.size().
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {Read::Kind::Character, 1, lead};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0; // below it the form is overlong
    // The lead byte fixes the length and its payload bits; 0x80 to 0xBF and 0xF8 upward are no
    // leads and give the default Read.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Running out of text before the last continuation byte counts as Incomplete, so a piece
        // that ends inside a character can be continued. A byte that is not a continuation before
        // that point is an error.
        if (at + k == text.size()) {
            return {Read::Kind::Incomplete};
        }
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(next)) {
            return {};
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms, code points above U+10FFFF and surrogates. Example: C0 80 decodes to
    // 0, below the minimum 0x80, so it is refused.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {Read::Kind::Character, length, code};
}

// Stops at the first sequence that is not a character and returns its offset; a fully valid text
// returns its size.
std::size_t ValidPrefix(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const Read read = Next(text, at);
        if (read.kind != Read::Kind::Character) {
            break;
        }
        at += read.length;
    }
    return at;
}

std::wstring Decode(std::string_view text) {
    static_assert(sizeof(wchar_t) == 4, "a wide character holds any character");
    std::wstring wide;
    wide.reserve(text.size());
    ForEach(text, [&](char32_t code) { wide.push_back(static_cast<wchar_t>(code)); });
    return wide;
}

void Append(std::string& utf8, char32_t code) {
    const auto put = [&](char32_t byte) { utf8.push_back(static_cast<char>(byte)); };
    // The byte count follows the code's size: below 0x80 one byte, below 0x800 two, below 0x10000
    // three, otherwise four.
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | code >> 6);
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3F));
        put(0x80 | (code >> 6 & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

std::size_t Boundary(std::string_view text, std::size_t at) {
    // Moves back over at most three continuation bytes, landing on the lead byte of a well-formed
    // character; at 0, or at or past the end, is returned as is. Example: in C3 A9 with at 1, it
    // returns 0.
    for (int i = 0; i < 3 && at > 0 && at < text.size() &&
                    IsContinuation(static_cast<unsigned char>(text[at]));
         ++i) {
        --at;
    }
    return at;
}

void Check::Feed(std::string_view piece) {
    // After the first malformed sequence the check stays invalid and ignores every later piece. An
    // incomplete tail is kept in pending_ and put before the next piece.
    if (!valid_) {
        return;
    }
    // A character cut between two pieces is read from its joined bytes.
    const std::string joined = pending_.empty() ? std::string() : pending_ + std::string(piece);
    const std::string_view text = pending_.empty() ? piece : std::string_view(joined);
    pending_.clear();
    for (std::size_t at = 0; at < text.size();) {
        const Read read = Next(text, at);
        if (read.kind == Read::Kind::Incomplete) {
            pending_ = text.substr(at);
            return;
        }
        if (read.kind == Read::Kind::Malformed) {
            valid_ = false;
            return;
        }
        at += read.length;
    }
}

} // namespace Utf8
