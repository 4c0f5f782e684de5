#pragma once

#include <cstddef>

// Blocks the size of a decoded picture. What they win is load time: with them the demo's house
// part was ready in 1217 ms against 2912-3352 ms with plain malloc (bench_house_load, "ready_ms",
// in bench/Game/README.md), for resident memory within 5 % of malloc's. A block of kMappedBlock
// bytes or more is a mapping of its own, its pages made resident in one call when it is no larger
// than the cache's bound, where fresh pages touched one by one cost a fault each; a freed one is
// kept for reuse until ReleaseCachedBlocks gives it back to the system. Smaller blocks come from
// malloc, and under AddressSanitizer every block does, where the sanitizer checks it. Every block
// is aligned as malloc aligns, and may be used and freed on any thread.
namespace Memory {

constexpr std::size_t kMappedBlock = std::size_t(1) << 20;

// A block of `size` bytes, uninitialised; nullptr when there is no memory for it.
void* AllocateBlock(std::size_t size);
// The block resized to `size` bytes, its first bytes kept, as realloc does; nullptr (the old
// block untouched) when there is no memory. A null block allocates.
void* ReallocateBlock(void* block, std::size_t size);
// Null does nothing.
void FreeBlock(void* block);
// The size the block was last given.
std::size_t BlockSize(const void* block);
// Shortens a block to `size` bytes (never lengthens it); the whole pages past the new end of a
// mapped block go back to the system.
void ShrinkBlock(void* block, std::size_t size);

// Gives the freed mapped blocks kept for reuse back to the system.
void ReleaseCachedBlocks();

} // namespace Memory
