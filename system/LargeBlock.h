#pragma once

#include <cstddef>
#include <memory_resource>

namespace sys {

// A block of uninitialised bytes for a buffer of megabytes that is filled once, such as a model
// file's text. A block of 2 MiB or more is mapped on its own on Linux and Windows: on Linux it asks
// for huge pages, so that filling it costs a page fault per 2 MiB instead of one per 4 KiB; and its
// pages can be given back one by one as its bytes are done with. Elsewhere, and a smaller block,
// comes from the heap. Moves, never copies.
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

    // Makes the block size bytes long (if it is shorter), keeping its first `kept` bytes. A block
    // mapped on its own is moved rather than copied where the system can (mremap on Linux), so that
    // growing a buffer of unknown size never holds two copies of it.
    void grow(std::size_t size, std::size_t kept);

    // Gives the memory of the whole pages among the bytes [from, to) back to the system, so that a
    // block read once from its start holds only what is still to be read. A page that is only partly
    // among them is kept whole, bytes and all; so are the pages of a block from the heap. The bytes
    // given back must not be used again (on Windows a use faults).
    void releasePages(std::size_t from, std::size_t to) noexcept;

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
