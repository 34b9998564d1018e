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

bool isLarge(std::size_t size) { return size >= kHugePage; }

// A private anonymous mapping of size bytes whose whole huge pages the kernel may back with huge
// pages (where they are enabled for the asking). A mapping of whole huge pages is placed on a
// huge-page boundary; the part past size is given back at once, and the last, partial huge page
// stays in small pages, so the block holds no more memory than its size.
char* mapLarge(std::size_t size) {
    const std::size_t mapped = roundedUp(size, kHugePage);
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    char* start = static_cast<char*>(block);
    const std::size_t kept = roundedUp(size, kPage);
    if (kept < mapped) munmap(start + kept, mapped - kept);
    // Only advice: without huge pages the block works the same, page by page.
    madvise(start, size / kHugePage * kHugePage, MADV_HUGEPAGE);
    return start;
}

void unmapLarge(void* block, std::size_t size) noexcept { munmap(block, roundedUp(size, kPage)); }
#else
// No mappings of their own here: every block is the heap's, and these two are never reached.
bool isLarge(std::size_t) { return false; }
char* mapLarge(std::size_t size) { return new char[size]; }
void unmapLarge(void* block, std::size_t) noexcept { delete[] static_cast<char*>(block); }
#endif

class LargeStoreResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // A mapping starts on a page, which no alignment asks more than.
        return isLarge(bytes) ? mapLarge(bytes) : std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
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

void LargeBlock::release() noexcept {
    if (!_data) return;
    largeStoreResource()->deallocate(_data, _size, 1);
    _data = nullptr;
}

std::pmr::memory_resource* largeStoreResource() {
    static LargeStoreResource resource;
    return &resource;
}

}  // namespace VantrelSpace
