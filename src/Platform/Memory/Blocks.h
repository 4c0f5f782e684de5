#pragma once

#include <cstddef>

// Blocks the size of a decoded picture: malloc's, each with its size in front, which the decoders'
// buffers are checked against. A block of kResidentBlock bytes up to 64 MiB has its pages made
// resident in one call as it is made, where fresh pages touched one by one cost a fault each.
// Blocks mapped and cached by hand saved less than a fifth of the demo's house load over this
// (bench_house_load "ready_ms", 60 against 72 ms on a quiet machine) and peaked higher over the
// demo route (bench_memory, 260 against 237 MB); the one call saves nothing measurable there over
// plain malloc (73 ms both). The figures are in bench/Game/README.md. Every block is aligned as
// malloc aligns, and may be used and freed on any thread; a freed block goes straight back to
// malloc, whose free pages Memory::ReturnFreedPages gives back.
namespace Memory {

// The size from which a block's pages are made resident at once.
constexpr std::size_t kResidentBlock = std::size_t(1) << 20;

// A block of `size` bytes, uninitialised; nullptr when there is no memory for it.
void* AllocateBlock(std::size_t size);
// The block resized to `size` bytes, its first bytes kept, as realloc does; nullptr (the old
// block untouched) when there is no memory. A null block allocates.
void* ReallocateBlock(void* block, std::size_t size);
// Null does nothing.
void FreeBlock(void* block);
// The size the block was last given.
std::size_t BlockSize(const void* block);
// Shortens a block to `size` bytes (never lengthens it); the whole pages past the new end go back
// to the system.
void ShrinkBlock(void* block, std::size_t size);

} // namespace Memory
