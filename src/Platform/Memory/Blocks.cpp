#include "Platform/Memory/Blocks.h"

#include "Core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace Memory {

namespace {

// About the pixels a few decoding threads have in hand at once: the largest block made resident
// in one call. A larger one (a picture whose header claims a huge size, say) gets its pages as
// they are touched, so a lie costs no more than what is written.
constexpr std::size_t kMostResidentBytes = std::size_t(64) << 20;

// Every block starts with this record; the caller's bytes follow it, aligned as malloc aligns.
struct alignas(16) Header {
    std::size_t size; // the caller's bytes
};

Header* HeaderOf(const void* block) {
    return static_cast<Header*>(const_cast<void*>(block)) - 1;
}

// Gives `advice` for the whole pages of the `length` bytes at `start`. A refusal only means the
// pages come or stay as they would without it; the first one is said in the log.
void AdvisePages(void* start, std::size_t length, int advice) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) {
        return;
    }
    const std::uintptr_t page = std::uintptr_t(pageSize);
    const std::uintptr_t first = (std::uintptr_t(start) + page - 1) / page * page;
    const std::uintptr_t last = (std::uintptr_t(start) + length) / page * page;
    if (last <= first || madvise(reinterpret_cast<void*>(first), last - first, advice) == 0) {
        return;
    }
    const int error = errno;
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        LogFormat("Cannot advise the system about picture memory: %1%", std::strerror(error));
    }
}

} // namespace

void* AllocateBlock(std::size_t size) {
    if (size > SIZE_MAX / 2) {
        return nullptr;
    }
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (header == nullptr) {
        return nullptr;
    }
    header->size = size;
    if (size >= kResidentBlock && size <= kMostResidentBytes) {
        AdvisePages(header + 1, size, MADV_POPULATE_WRITE);
    }
    return header + 1;
}

void* ReallocateBlock(void* block, std::size_t size) {
    if (block == nullptr) {
        return AllocateBlock(size);
    }
    if (size > SIZE_MAX / 2) {
        return nullptr;
    }
    auto* header = static_cast<Header*>(std::realloc(HeaderOf(block), sizeof(Header) + size));
    if (header == nullptr) {
        return nullptr;
    }
    header->size = size;
    return header + 1;
}

void FreeBlock(void* block) {
    if (block != nullptr) {
        std::free(HeaderOf(block));
    }
}

std::size_t BlockSize(const void* block) {
    return block == nullptr ? 0 : HeaderOf(block)->size;
}

void ShrinkBlock(void* block, std::size_t size) {
    Header* header = HeaderOf(block);
    if (size >= header->size) {
        return;
    }
    AdvisePages(static_cast<std::uint8_t*>(block) + size, header->size - size, MADV_DONTNEED);
    header->size = size;
}

} // namespace Memory
