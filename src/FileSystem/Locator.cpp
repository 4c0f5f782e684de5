/*
 * Opens game data files for the process through one locator. Initialisation registers the virtual
 * file system's handlers once, mounts the data folder's packs into the pack tables and loads its
 * ZIP archives. Each open then searches loose files on disk, the packs and the ZIP archives, in
 * that order, under one mutex. Paths are normalised first and refused paths are never searched.
 * Whole-file reads hand the opened stream to WholeStream and log its failure text.
 */
#include "FileSystem/Locator.h"

#include "Core/CodePage.h"
#include "Core/Log.h"
#include "FileSystem/DataPaths.h"
#include "FileSystem/KpkFSHandler.h"
#include "FileSystem/LocalFile.h"
#include "FileSystem/Pack.h"
#include "FileSystem/WholeStream.h"
#include "FileSystem/ZipArchive.h"

#include <mutex>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/stream.h>

namespace {

// The file system's handlers are process-wide: the local-file handler (which the
// library's start-up normally adds itself), the ZIP archive handler, then the packs'.
void AddHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!wxFileSystem::HasHandlerForPath(wxFileSystem::FileNameToURL(wxFileName("/")))) {
            wxFileSystem::AddHandler(new wxLocalFSHandler);
        }
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        wxFileSystem::AddHandler(new KpkFSHandler);
    });
}

// A "file:" URL for a full path: a '#' or '%' in the path cannot be taken for a
// location's separator or an escape.
std::string FileUrl(const std::string& path) {
    return std::string(
        wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(path))).utf8_str());
}

// The names a data path may have on disk: its 8-bit text as UTF-8 (the file system's usual
// names), then the bytes unchanged (files copied from the data's own file system as they were).
std::vector<std::string> DiskNames(const std::string& relative) {
    std::vector<std::string> names;
    // A path in plain ASCII is the same in both forms and gives one name. When the UTF-8
    // conversion is refused, only the raw bytes are tried.
    if (const auto utf8 = CodePage::ToUtf8(relative, CodePage::Missing::Refuse)) {
        names.push_back(*utf8);
    }
    if (names.empty() || names.front() != relative) {
        names.push_back(relative);
    }
    return names;
}

// The stream of a virtual file, which is released; none for none.
std::unique_ptr<wxInputStream> StreamOf(wxFSFile* opened) {
    // Detaching the stream before the wxFSFile is deleted keeps the stream alive past its file
    // object.
    const std::unique_ptr<wxFSFile> file(opened);
    return std::unique_ptr<wxInputStream>(file != nullptr ? file->DetachStream() : nullptr);
}

} // namespace

Locator& Locator::Instance() {
    // Built and initialised once, under the language's guarantee for local statics, so concurrent
    // first calls share one locator.
    static const std::unique_ptr<Locator> instance = [] {
        auto locator = std::make_unique<Locator>();
        locator->Init();
        return locator;
    }();
    return *instance;
}

Locator::Locator() = default;
Locator::~Locator() = default;

void Locator::Init() {
    Init(DataPaths::ExecutableRoot());
}

void Locator::Init(const std::string& root) {
    const std::lock_guard lock(mutex_);
    AddHandlers();
    fs_ = std::make_unique<wxFileSystem>();
    root_ = root;
    // Trailing slashes are trimmed, but a root of "/" stays as it is.
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
    const std::string data = root_ + "/Data";
    const std::vector<std::string> packs = DataPaths::ListArchives(data, ".kpk");
    const std::vector<std::string> zips = DataPaths::ListArchives(data, ".kpz");
    // The pack tables are process-wide, so the previous root's data packs are dropped before this
    // root's are mounted. Packs mount in the sorted order of ListArchives, so when two packs share
    // a name, the pack later in that order serves it.
    Pack::UnmountAll();
    packs_.clear();
    zips_.clear();
    for (const std::string& pack : packs) {
        // A pack that fails to mount has been logged and serves nothing.
        if (Pack::Mount(pack, Pack::Table::Data)) {
            packs_.push_back(pack);
        }
    }
    for (const std::string& path : zips) {
        ZipArchive zip;
        if (zip.Load(path)) {
            zips_.push_back(std::move(zip));
        } else {
            LogFormat("Bad ZIP archive '%1%'", path);
        }
    }
}

std::string Locator::DataPath(const std::string& path) const {
    // Uses the first disk name without the refusal check or the lock, so it gives a path even
    // where Open would search nothing.
    return root_ + "/Data/" + DiskNames(DataPaths::Normalise(path)).front();
}

std::unique_ptr<wxInputStream> Locator::OpenLocked(const std::string& location) {
    if (fs_ == nullptr) {
        return nullptr;
    }
    return StreamOf(fs_->OpenFile(wxString::FromUTF8(location)));
}

std::unique_ptr<wxInputStream> Locator::Open(const std::string& path) {
    const std::string relative = DataPaths::Normalise(path);
    if (!DataPaths::IsRefused(relative)) {
        const std::lock_guard lock(mutex_);
        // For each disk name, the exact path comes before the case-insensitive walk, and both come
        // before the next name.
        for (const std::string& name : DiskNames(relative)) {
            if (auto stream = LocalFile::Open(root_ + "/Data/" + name)) {
                return stream;
            }
            if (const auto loose = DataPaths::FindIgnoringCase(root_ + "/Data", name)) {
                if (auto stream = LocalFile::Open(*loose)) {
                    return stream;
                }
            }
        }
        for (const std::string& pack : packs_) {
            // Every data pack answers from the one shared table, so the first pack searched that
            // has the name yields the entry held by the last-mounted pack. The location joins that
            // pack's file URL and the UTF-8 entry name for the handler.
            if (const auto record = Pack::Find(pack, relative)) {
                const wxString location =
                    wxString::FromUTF8(FileUrl(pack) + "#kpk:" + DiskNames(relative).front());
                if (auto stream = StreamOf(KpkFSHandler::OpenEntry(*fs_, *record, location))) {
                    return stream;
                }
            }
        }
        for (const ZipArchive& zip : zips_) {
            // ZIP archives are keyed by their names in the data's 8-bit text, so the normalised
            // path is looked up as it is.
            if (auto stream = zip.Open(relative)) {
                return stream;
            }
        }
    }
    LogFormat("Cannot open file '%1%'", path);
    return nullptr;
}

bool Locator::ReadAll(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    return Read(path, [&out](wxInputStream& stream) { return WholeStream::Read(stream, out); });
}

bool Locator::ReadPieces(const std::string& path,
                         const std::function<void(std::string_view)>& take) {
    return Read(path,
                [&take](wxInputStream& stream) { return WholeStream::ReadPieces(stream, take); });
}

bool Locator::Read(const std::string& path,
                   const std::function<std::string(wxInputStream&)>& read) {
    const std::unique_ptr<wxInputStream> stream = Open(path);
    if (stream == nullptr) {
        return false;
    }
    // A read callback answers with an empty text on success, so any other text is a failure to
    // log.
    if (const std::string failure = read(*stream); !failure.empty()) {
        LogFormat("Cannot read file '%1%': %2%", path, failure);
        return false;
    }
    return true;
}

std::unique_ptr<wxInputStream> Locator::OpenLocation(const std::string& location) {
    const std::lock_guard lock(mutex_);
    return OpenLocked(location);
}

std::string Locator::SaveDir() const {
    return root_ + "/Save";
}

std::string Locator::OptionsPath() const {
    return root_ + "/Bin/korvantine.cfg";
}

std::string Locator::SavePath(int n) const {
    // For n = 3 this gives root + "/Save/save_3.kgs".
    return root_ + "/Save/save_" + std::to_string(n) + ".kgs";
}

void initLocator() {
    // Calls SaveDir only so that Instance builds and initialises the locator.
    Locator::Instance().SaveDir();
}
