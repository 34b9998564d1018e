/*
 * Backs LargeBlock and the shared memory resource with one rule: isLarge on the byte count picks
 * between a mapping and the heap. LargeBlock allocates and frees through that resource, and goes
 * to the system's calls directly only to remap or to give pages back. The size is asked again at
 * each step, so _size must stay the size that the current memory was made with.
 */
#include "LargeBlock.h"
#include "LargeBlockSeam.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

// The system's half, as LargeBlockSeam.h declares it.
#if defined(_WIN32)
#  include "windows/LargeBlock.inc"
#else
#  include "posix/LargeBlock.inc"
#endif

namespace sys {

namespace {

class LargeStoreResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // A mapping starts on a page, which no alignment asks more than.
        return isLarge(bytes) ? mapLarge(bytes) : std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        // Nothing records where a block came from, so bytes must equal the count given at
        // allocation.
        if (isLarge(bytes)) unmapLarge(block, bytes);
        else std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

LargeBlock::LargeBlock(std::size_t size)
    : _data(static_cast<char*>(largeStoreResource()->allocate(size, 1))), _size(size) {}

LargeBlock::~LargeBlock() { release(); }

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

void LargeBlock::grow(std::size_t size, std::size_t kept) {
    if (size <= _size) return;
    // Only a mapping can be remapped; a null result leaves the block intact for the copy below.
    if (_data && isLarge(_size)) {
        if (char* moved = remapLarge(_data, _size, size)) {
            _data = moved;
            _size = size;
            return;
        }
    }
    // Allocated before the old block goes, so a throw here leaves this block unchanged. A default
    // or moved-from block has size 0, so count is 0 and its null pointer never reaches memcpy.
    LargeBlock larger(size);
    if (const std::size_t count = std::min(kept, _size); count > 0) std::memcpy(larger._data, _data, count);
    *this = std::move(larger);
}

void LargeBlock::releasePages(std::size_t from, std::size_t to) noexcept {
    to = std::min(to, _size);
    if (!_data || from >= to || !isLarge(_size)) return;
    // Inward to whole pages: the systems' calls give back every page that a range touches.
    const std::size_t page = pageSize();
    const auto start = reinterpret_cast<std::uintptr_t>(_data);
    // With 4096-byte pages and a block starting on a page, [100, 10000) gives back offsets 4096 to
    // 8191; [100, 4000) gives back nothing.
    const std::uintptr_t first = (start + from + page - 1) / page * page;
    const std::uintptr_t end = (start + to) / page * page;
    if (first < end) releaseWholePages(reinterpret_cast<char*>(first), end - first);
}

// Leaves _size alone: move assignment overwrites it next, and the destructor has no more use for
// it.
void LargeBlock::release() noexcept {
    if (!_data) return;
    largeStoreResource()->deallocate(_data, _size, 1);
    _data = nullptr;
}

std::pmr::memory_resource* largeStoreResource() {
    static LargeStoreResource resource;
    return &resource;
}

}  // namespace sys
