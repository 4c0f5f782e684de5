/*
 * Checks, decodes and reads UTF-8 hint files, with DecodeOne reading one sequence for the others
 * to build on. Utf8Check carries a sequence cut between two pieces over to the next piece. Reader
 * sends each piece both to a UTF-8 check and to the line splitter and keeps each line's raw key
 * and text. Only Finish, once the whole file has shown whether it is UTF-8, decodes them. Parse is
 * a Reader fed the whole file at once.
 */
#include "Game/Hints.h"

#include "FileSystem/CodePage.h"
#include "Platform/Gfx/Font.h"

#include <cstdint>
#include <optional>

namespace Hints {
namespace {

// What DecodeOne answers for the valid start of a sequence that the text ends inside.
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-1);

// The length of the UTF-8 sequence at `at` with its character in `code`; 0 when the bytes
// there are no valid sequence, kIncomplete when the text ends inside one.
std::size_t DecodeOne(std::string_view text, std::size_t at, std::uint32_t& code) {
    // `at` must be below text.size(). Example: E2 82 AC builds code 0x20AC, above its 0x800
    // minimum, so 3 is returned; C0 80 builds 0, under its 0x80 minimum, so 0.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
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
        return 0;
    }
    // The end of the text is tested before each continuation byte, so E2 41 gives 0 but a lone E2
    // at the end gives kIncomplete.
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k == text.size()) {
            return kIncomplete;
        }
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, values past 0x10FFFF and surrogate halves are refused.
    const bool valid = code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 0;
}

// The length of a valid UTF-8 text without the character its end cuts through, if any.
std::size_t WholeCharacters(std::string_view text) {
    // A lead byte lies at most three bytes back in valid text. For "ab" E2 82 the search stops at
    // E2 (at 2), whose sequence runs past the end, so 2 bytes are kept.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const std::size_t at = text.size() - back;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            std::uint32_t code = 0;
            return DecodeOne(text, at, code) == kIncomplete ? at : text.size();
        }
    }
    return text.size();
}

} // namespace

void Utf8Check::Feed(std::string_view piece) {
    // Once a bad sequence has been seen, the check stays invalid and ignores every later piece.
    if (!valid_) {
        return;
    }
    // A character cut between two pieces is decoded from its joined bytes.
    const std::string joined = pending_.empty() ? std::string() : pending_ + std::string(piece);
    const std::string_view text = pending_.empty() ? piece : std::string_view(joined);
    pending_.clear();
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeOne(text, i, code);
        if (length == kIncomplete) {
            // The tail is kept to be joined with the next piece; a sequence cut by the end of the
            // last piece stays here.
            pending_ = text.substr(i);
            return;
        }
        if (length == 0) {
            valid_ = false;
            return;
        }
        i += length;
    }
}

bool IsUtf8(const std::string& text) {
    Utf8Check check;
    check.Feed(text);
    return check.Valid();
}

std::wstring DecodeUtf8(const std::string& text) {
    constexpr wchar_t kReplacement = 0xFFFD;
    std::wstring out;
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = DecodeOne(text, i, code);
        // An invalid or cut sequence yields one U+FFFD and moves on by one byte, so a trailing E2
        // 82 gives two replacements.
        length = length == kIncomplete ? 0 : length;
        out.push_back(length != 0 ? static_cast<wchar_t>(code) : kReplacement);
        i += length != 0 ? length : 1;
    }
    return out;
}

Reader::Reader() : lines_(false, [this](const TextLines::Line& line) { Take(line); }) {}

void Reader::Feed(std::string_view piece) {
    utf8_.Feed(piece);
    lines_.Feed(piece);
}

void Reader::Take(const TextLines::Line& line) {
    if (line.colon == std::string_view::npos) {
        return;
    }
    // Cut lines are recorded even when they then give no hint.
    if (line.Cut()) {
        cut_.Add(line.number, line.length);
    }
    // A key that fills the bytes kept leaves no hint.
    if (line.colon >= line.text.size()) {
        return;
    }
    raw_.push_back({std::string(line.text.substr(0, line.colon)),
                    std::string(line.text.substr(line.colon + 1)), line.Cut()});
}

void Reader::Finish(std::map<std::string, std::wstring>& hints,
                    std::vector<std::string>& unusable) {
    lines_.Finish();
    const bool utf8 = utf8_.Valid();
    for (Raw& line : raw_) {
        // Without valid UTF-8 the raw key bytes stay the key.
        if (!utf8) {
            hints[line.key] = Gfx::DecodeCodePage(line.text);
        } else if (const std::optional<std::string> name = CodePage::FromUtf8(line.key)) {
            if (line.cut) {
                line.text.resize(WholeCharacters(line.text));
            }
            hints[*name] = DecodeUtf8(line.text);
        } else {
            unusable.push_back(line.key);
        }
    }
    // Emptied so that a further Finish adds nothing twice.
    raw_.clear();
}

void Parse(const std::string& bytes, std::map<std::string, std::wstring>& hints,
           std::vector<std::string>& unusable) {
    Reader reader;
    reader.Feed(bytes);
    reader.Finish(hints, unusable);
}

} // namespace Hints
