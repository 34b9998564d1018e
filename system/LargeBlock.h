#pragma once

#include <cstddef>
#include <memory_resource>

namespace sys {

// A block of uninitialised bytes for a buffer of megabytes that is filled once, such as a model
// file's text. On Linux a block of 2 MiB or more is mapped on its own and asks for huge pages, so
// that filling it costs a page fault per 2 MiB instead of one per 4 KiB; elsewhere it comes from
// the heap. Moves, never copies.
class LargeBlock {
public:
    LargeBlock() = default;
    explicit LargeBlock(std::size_t size);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    char* data() const { return _data; }
    std::size_t size() const { return _size; }

private:
    void release() noexcept;

    char* _data = nullptr;
    std::size_t _size = 0;
};

// The memory of the few large stores that a big model fills once (a work database's columns and
// texts): blocks of 2 MiB or more as a LargeBlock's, the rest from the default resource. It holds no
// state, so one serves every store.
std::pmr::memory_resource* largeStoreResource();

}  // namespace sys
