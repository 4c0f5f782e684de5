/*
 * Walks the folder recursively, reads each regular file whole into memory, and keys its bytes by
 * the file's path relative to the folder, converted from UTF-8 to the data's code page. The
 * finished table goes to Pack::Write in one call, so nothing is written to packPath until every
 * file has been read. An unreadable file, an unconvertible name, a listing error or a failed write
 * prints a message and returns 1; success returns 0.
 */
#include "Core/CodePage.h"
#include "FileSystem/Pack.h"
#include "PackTool.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

namespace PackTool {

int Build(const std::string& folder, const std::string& packPath) {
    Pack::Entries entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // A read counts as failed only when the stream is neither good nor at its end, as after a
        // failed open.
        if (!in.good() && !in.eof()) {
            std::cerr << "kvpack: cannot read " << it->path() << "\n";
            return 1;
        }
        // The generic form always uses '/' separators: folder "data" and file data/maps/a.bin give
        // "maps/a.bin".
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        const auto name = CodePage::FromUtf8(relative, CodePage::Missing::Refuse);
        if (!name) {
            std::cerr << "kvpack: " << relative << " is not a name of the data's code page\n";
            return 1;
        }
        // A later file whose name converts to the same code-page name replaces the earlier one's
        // bytes.
        entries[*name] = std::move(bytes);
    }
    if (error) {
        std::cerr << "kvpack: cannot list " << folder << ": " << error.message() << "\n";
        return 1;
    }
    if (!Pack::Write(entries, packPath)) {
        std::cerr << "kvpack: cannot write " << packPath << "\n";
        return 1;
    }
    return 0;
}

} // namespace PackTool
