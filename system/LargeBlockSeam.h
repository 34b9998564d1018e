#pragma once

// The seam of LargeBlock.cpp: what its system's half (posix/LargeBlock.inc or
// windows/LargeBlock.inc) must provide beyond what LargeBlock.h declares. LargeBlock.cpp includes it
// before its half, so that both halves are compiled against these declarations; they are private
// to that one file.

#include <cstddef>

namespace sys {

namespace {

// Whether a block of size bytes gets a mapping of its own, which mapLarge makes (std::bad_alloc
// when it cannot) and unmapLarge gives back.
bool isLarge(std::size_t size);
char* mapLarge(std::size_t size);
void unmapLarge(void* block, std::size_t size) noexcept;

// A block that mapLarge made, of size bytes, made newSize bytes long with its bytes kept, its pages
// moved rather than copied; null where the system cannot (the block is then as it was), and
// std::bad_alloc when there is no room.
char* remapLarge(char* block, std::size_t size, std::size_t newSize);

// The size of the pages that releaseWholePages gives back, and that gives them back: count bytes
// from start, both whole pages, within a block that mapLarge made.
std::size_t pageSize() noexcept;
void releaseWholePages(char* start, std::size_t count) noexcept;

}  // namespace

}  // namespace sys
