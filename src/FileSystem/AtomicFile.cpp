#include "FileSystem/AtomicFile.h"

#include "Core/Log.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/random.h>
#include <unistd.h>

namespace {

// Makes a rename in the folder of path durable; a failure is logged, since the new file is
// in place all the same.
void SyncFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    int error = 0;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = errno;
    }
    if (fd >= 0 && ::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        LogFormat("Cannot sync folder '%1%' after writing '%2%': %3%", folder, path,
                  std::strerror(error));
    }
}

// The letters of a temporary name's random part, and how many of them it has.
constexpr std::string_view kNameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;
// The names a write tries before it gives up; only a name already taken costs a try.
constexpr int kNameTries = 100;

// Fills bytes from the kernel's random source; false (errno set) when it gives none.
bool RandomBytes(unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::getrandom(bytes, size, 0);
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            bytes += got;
            size -= static_cast<std::size_t>(got);
        }
    }
    return true;
}

// A new temporary file beside path, opened for writing; its name, path + "." + random letters
// + ".tmp", goes to temp. It is created only where nothing is, which also refuses a link, so
// no write follows a link out of the folder and no two writes share a file; a name already
// taken is tried again with new letters.
int CreateTemporary(const std::string& path, std::string& temp) {
    for (int i = 0; i < kNameTries; ++i) {
        std::array<unsigned char, kRandomLetters> random{};
        if (!RandomBytes(random.data(), random.size())) {
            return -1;
        }
        std::string name = path + '.';
        for (const unsigned char byte : random) {
            name += kNameLetters[byte % kNameLetters.size()];
        }
        name += ".tmp";
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            temp = std::move(name);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), fd_(CreateTemporary(path, temp_)) {}

AtomicFile::~AtomicFile() {
    Abandon();
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
        fd_ = -1;
    }
}

bool AtomicFile::Write(const std::uint8_t* bytes, std::size_t size) {
    while (fd_ >= 0 && size > 0) {
        const ssize_t done = ::write(fd_, bytes, size);
        if (done < 0) {
            if (errno != EINTR) {
                Abandon();
            }
            continue;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return fd_ >= 0;
}

bool AtomicFile::Commit() {
    if (fd_ < 0) {
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && ::rename(temp_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_.c_str());
        return false;
    }
    SyncFolder(path_);
    return true;
}

bool AtomicFile::WriteWhole(const std::string& path, const std::string& bytes) {
    AtomicFile file(path);
    return file.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) &&
           file.Commit();
}
