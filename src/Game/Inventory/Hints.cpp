#include "Game/Inventory/Hints.h"

#include "Core/CodePage.h"
#include "Platform/Gfx/Font.h"

#include <optional>

namespace Hints {

Reader::Reader() : lines_(false, [this](const TextLines::Line& line) { Take(line); }) {}

void Reader::Feed(std::string_view piece) {
    utf8_.Feed(piece);
    lines_.Feed(piece);
}

void Reader::Take(const TextLines::Line& line) {
    if (line.colon == std::string_view::npos) {
        return;
    }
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
        if (!utf8) {
            hints[line.key] = Gfx::DecodeCodePage(line.text);
        } else if (const std::optional<std::string> name =
                       CodePage::FromUtf8(line.key, CodePage::Missing::Refuse)) {
            // The file is valid UTF-8, so only a character that the cut went through can end
            // the valid part of a cut line; it is dropped.
            if (line.cut) {
                line.text.resize(Utf8::ValidPrefix(line.text));
            }
            hints[*name] = Utf8::Decode(line.text);
        } else {
            unusable.push_back(line.key);
        }
    }
    raw_.clear();
}

void Parse(const std::string& bytes, std::map<std::string, std::wstring>& hints,
           std::vector<std::string>& unusable) {
    Reader reader;
    reader.Feed(bytes);
    reader.Finish(hints, unusable);
}

} // namespace Hints
