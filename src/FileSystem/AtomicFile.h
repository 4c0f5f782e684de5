#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file that replaces its target only once it is complete: the bytes go to a temporary file
// of this write's own in the target's folder, target + "." + six random letters and digits +
// ".tmp", which Commit syncs and renames over the target (and syncs the folder, so the rename
// is durable). The temporary file is created only where nothing is, never through a link, and
// with a new name when one is taken, so writers of one target (two games saving one slot) never
// touch each other's temporary file and the target is always one writer's whole file. An
// existing target stays untouched until the rename; a file that is not committed, or fails,
// removes its own temporary file and no other. A temporary file left by a crash is left alone:
// its name says what it was, and no write reuses it.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when the temporary file could not be created or an earlier write failed.
    bool IsOk() const { return fd_ >= 0; }
    // Appends the bytes; false (and the file abandoned) on a failure.
    bool Write(const std::uint8_t* bytes, std::size_t size);
    // Syncs, closes and renames over the target; false (nothing replaced) on a failure. A
    // failure to sync the folder after the rename is only logged: the new file is in place.
    bool Commit();

    // The whole of bytes as the file at path, in one step.
    static bool WriteWhole(const std::string& path, const std::string& bytes);

private:
    void Abandon();

    std::string path_;
    std::string temp_;
    int fd_;
};
