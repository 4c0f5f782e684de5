// Save-game documents from arbitrary bytes: reading a record either succeeds or throws
// xs::exception or boost::bad_lexical_cast; nothing else may escape, crash or leak. The same
// bytes taken as 8-bit text must also survive a write and a read unchanged, and the first
// four taken as a finite float must read back as that float.
#include "Include/common/Text.h"
#include "Include/common/XmlSer.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// One body serves both directions: SaveState and LoadState pass their archive to the same
// Serialize, so the fields are written and read in the same order.
struct Entry {
    template <typename A>
    void Serialize(A& archive) {
        archive& xs::nvp("course", course) & xs::nvp("on", on, false) & xs::nvp("text", text);
    }
    void SaveState(xs::OArchive& archive) { Serialize(archive); }
    void LoadState(xs::IArchive& archive) { Serialize(archive); }
    float course = 0.0f;
    bool on = false;
    std::string text;
};

struct Record {
    std::string from;
    std::vector<std::string> items;
    // states starts with an Entry under "a" and a null pointer under "b", so the map serializer
    // meets both cases; RoundTrip relies on "a" being non-null when it sets and compares its text.
    std::map<std::string, std::shared_ptr<Entry>> states{{"a", std::make_shared<Entry>()},
                                                         {"b", nullptr}};
    void SaveXml(xs::OArchive& archive) {
        archive& xs::nvp("from", from) & xs::nvp("item", items) &
            xs::map_nvp("state", states, "name");
    }
    // Reading takes the members in a different order from SaveXml (item, state, from against from,
    // item, state), so the round trip below holds only if elements are found by name rather than
    // by position.
    void LoadXml(xs::IArchive& archive) {
        archive& xs::nvp("item", items) & xs::map_nvp("state", states, "name") &
            xs::nvp("from", from);
    }
};

// Only xs::exception and boost::bad_lexical_cast are caught here; any other exception escapes to
// the fuzzer and counts as a failure. A document without a "game" child reads nothing.
void ReadDocument(const std::string& text) {
    xs::IArchive archive(text);
    Record record;
    try {
        if (archive.OpenChild("game")) {
            archive& xs::nvp("inventory", record);
        }
    } catch (const xs::exception&) {
    } catch (const boost::bad_lexical_cast&) {
    }
}

// The text goes into three places (a plain string, a vector of two, and the text of the entry
// inside the map), so each serializer path must carry arbitrary bytes out and back unchanged; a
// false Finish aborts, so writing must succeed for any text.
void RoundTrip(const std::string& text) {
    Record saved;
    saved.from = text;
    saved.items = {text, text};
    saved.states["a"]->text = text;
    wxMemoryOutputStream out;
    xs::OArchive writer(out);
    writer.AddChild("game");
    writer& xs::nvp("inventory", saved);
    writer.Close();
    if (!writer.Finish()) {
        std::abort();
    }
    // The writer's bytes are copied into a string of their full length, which the reader then
    // parses.
    std::string document(out.GetLength(), '\0');
    out.CopyTo(document.data(), document.size());
    xs::IArchive reader(document);
    Record loaded;
    if (!reader.OpenChild("game")) {
        std::abort();
    }
    reader& xs::nvp("inventory", loaded);
    if (loaded.from != text || loaded.items != saved.items || loaded.states["a"]->text != text) {
        std::abort();
    }
}

// Inputs shorter than a float are skipped, and NaN and the infinities are excluded, since NaN
// never equals itself. Example: bytes 00 00 80 3F on a little-endian machine give 1.0f, whose
// formatted text must parse back to exactly 1.0f.
void FloatRoundTrip(const std::uint8_t* data, std::size_t size) {
    float value = 0.0f;
    if (size < sizeof value) {
        return;
    }
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value) && xs::text::ParseFloat(xs::text::FormatFloat(value)) != value) {
        std::abort();
    }
}

} // namespace

// wxWidgets is set up once for the whole run, before the first input reaches its streams.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wxInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wxLogNull quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadDocument(text);
    RoundTrip(text);
    FloatRoundTrip(data, size);
    return 0;
}
