// Reading a pack for the tool: its directory, validated against the file as the engine does,
// and its entries' bytes.

#include "Core/CodePage.h"
#include "FileSystem/Pack.h"
#include "FileSystem/PackDirectory.h"
#include "FileSystem/PackFile.h"
#include "PackTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace PackTool {

namespace {

// Entries are copied through a buffer of at most 1 << 20 bytes, so a large entry is never held
// whole in memory.
constexpr std::size_t kChunk = 1 << 20;

// The file is kept beside its directory because each entry holds only an offset and size into it.
struct OpenPack {
    std::shared_ptr<PackFile> file;
    PackEntryTable entries;
};

// Each failure prints its own message, so callers only need to return 1.
std::optional<OpenPack> Open(const std::string& packPath) {
    OpenPack pack;
    pack.file = PackFile::Open(packPath);
    if (!pack.file) {
        std::cerr << "kvpack: cannot open " << packPath << "\n";
        return std::nullopt;
    }
    if (!ReadPackDirectory(*pack.file, packPath, pack.entries)) {
        std::cerr << "kvpack: " << packPath << " is not a pack, or is damaged\n";
        return std::nullopt;
    }
    return pack;
}

// A name as it can be shown whatever its bytes: those outside printable ASCII as \xHH.
std::string Printable(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A real backslash is escaped too, so it cannot be read as the start of an escape; byte
        // 0xE9 shows as \xE9.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return shown;
}

// The entry's name as a path inside the folder, or none when it is not a name of the code
// page or would lead out of the folder.
std::optional<fs::path> RelativePath(const std::string& name) {
    const auto utf8 = CodePage::ToUtf8(name, CodePage::Missing::Refuse);
    // Names that do not convert, that are empty, or that contain a NUL are refused outright.
    if (!utf8 || utf8->empty() || utf8->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    fs::path path;
    std::size_t begin = 0;
    for (;;) {
        // When no '/' remains, find gives npos and min clamps it to the size, so "maps/a.bin"
        // yields "maps" and then "a.bin".
        const std::size_t end = std::min(utf8->find('/', begin), utf8->size());
        const std::string part = utf8->substr(begin, end - begin);
        // This rejects a leading '/', doubled or trailing slashes, and "." or "..", so the path
        // stays relative and cannot climb out.
        if (part.empty() || part == "." || part == "..") {
            return std::nullopt;
        }
        path /= part;
        if (end == utf8->size()) {
            return path;
        }
        begin = end + 1;
    }
}

// The entry's bytes, unscrambled, into a new file at path (its folders made first).
bool WriteEntry(const PackFile& file, const PackEntry& entry, const fs::path& path) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Errors from creating the folders are checked here, together with the stream's state.
    if (error || !out) {
        return false;
    }
    // A 10-byte entry gets a 10-byte buffer; a zero-size entry skips the loop and leaves an empty
    // file.
    std::vector<std::uint8_t> chunk(std::min<std::size_t>(kChunk, entry.size_));
    for (std::uint64_t done = 0; done < entry.size_;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), entry.size_ - done));
        // A short read returns false and leaves the partly written file on disk.
        if (file.ReadAt(entry.offset_ + done, chunk.data(), n) != static_cast<std::ptrdiff_t>(n)) {
            return false;
        }
        Pack::Unscramble(chunk.data(), chunk.data(), n);
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
        done += n;
    }
    // Closing flushes the stream, so a failed final write shows up in fail().
    out.close();
    return !out.fail();
}

} // namespace

// Prints each entry as its UTF-8 name, a tab, then its size. A name that does not convert is
// reported and sets the status to 1, but listing goes on.
int List(const std::string& packPath) {
    const std::optional<OpenPack> pack = Open(packPath);
    if (!pack) {
        return 1;
    }
    int status = 0;
    for (const auto& [name, entry] : pack->entries) {
        const auto utf8 = CodePage::ToUtf8(name, CodePage::Missing::Refuse);
        if (!utf8) {
            std::cerr << "kvpack: the name " << Printable(name)
                      << " is not text of the data's code page\n";
            status = 1;
            continue;
        }
        std::cout << *utf8 << '\t' << entry.size_ << '\n';
    }
    // Output is flushed before good() is checked, so a buffered write error still yields 1.
    std::cout.flush();
    return std::cout.good() ? status : 1;
}

int Extract(const std::string& packPath, const std::string& folder, const std::string& entry) {
    const std::optional<OpenPack> pack = Open(packPath);
    if (!pack) {
        return 1;
    }
    // Extraction starts from the whole table; naming an entry narrows it to that single record.
    PackEntryTable chosen = pack->entries;
    if (!entry.empty()) {
        const auto name = CodePage::FromUtf8(entry, CodePage::Missing::Refuse);
        // A name that cannot convert to the code page is reported the same way as a name missing
        // from the pack.
        const auto found = name ? pack->entries.find(*name) : pack->entries.end();
        if (found == pack->entries.end()) {
            std::cerr << "kvpack: " << packPath << " has no entry " << entry << "\n";
            return 1;
        }
        chosen = PackEntryTable{*found};
    }
    int status = 0;
    // Every chosen entry is tried even after one fails; the status is 1 if any entry was refused
    // or not written.
    for (const auto& [name, record] : chosen) {
        const std::optional<fs::path> relative = RelativePath(name);
        if (!relative) {
            std::cerr << "kvpack: refusing the entry " << Printable(name)
                      << ": its name is not a path inside the folder\n";
            status = 1;
            continue;
        }
        const fs::path path = fs::path(folder) / *relative;
        if (!WriteEntry(*pack->file, record, path)) {
            std::cerr << "kvpack: cannot write " << path << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace PackTool
