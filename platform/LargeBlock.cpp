#include "LargeBlock.h"

#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace VantrelSpace {

namespace {

#if defined(__linux__)
constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundedUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

// A private anonymous mapping of size bytes whose whole huge pages the kernel may back with huge
// pages (where they are enabled for the asking); null when none can be made. A mapping of whole
// huge pages is placed on a huge-page boundary; the part past size is given back at once, and the
// last, partial huge page stays in small pages, so the block holds no more memory than its size.
char* mapHugePages(std::size_t size) {
    const std::size_t mapped = roundedUp(size, kHugePage);
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    char* start = static_cast<char*>(block);
    const std::size_t kept = roundedUp(size, kPage);
    if (kept < mapped) munmap(start + kept, mapped - kept);
    // Only advice: without huge pages the block works the same, page by page.
    if (const std::size_t whole = size / kHugePage * kHugePage) madvise(start, whole, MADV_HUGEPAGE);
    return start;
}
#endif

}  // namespace

LargeBlock::LargeBlock(std::size_t size) : _size(size) {
#if defined(__linux__)
    if (size >= kHugePage) {
        _data = mapHugePages(size);
        if (!_data) throw std::bad_alloc();
        _mapped = true;
        return;
    }
#endif
    _data = new char[size];
}

LargeBlock::~LargeBlock() { release(); }

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _mapped(std::exchange(other._mapped, false)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _mapped = std::exchange(other._mapped, false);
    }
    return *this;
}

void LargeBlock::release() noexcept {
#if defined(__linux__)
    if (_mapped) {
        munmap(_data, roundedUp(_size, kPage));
        _data = nullptr;
        return;
    }
#endif
    delete[] _data;
    _data = nullptr;
}

}  // namespace VantrelSpace
