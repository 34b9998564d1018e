#pragma once

// Reading a model file's bytes, within the host's size limit.

#include "LargeBlock.h"
#include "ModelFile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace VantrelSpace::model_file {

// A file's bytes, followed by kReadPadding bytes that may be read. The bytes are read straight into
// it: it is not filled first, and nothing is copied unless a file of unknown size outgrows it on a
// system that cannot move a block to larger room (Linux can).
class FileBytes {
public:
    std::string_view view() const { return {_bytes.data(), _size}; }
    std::size_t size() const { return _size; }
    std::size_t room() const { return _capacity - _size; }
    char* end() { return _bytes.data() + _size; }
    void grow(std::size_t count) { _size += count; }
    void reserve(std::size_t capacity);
    // Zeroes the padding after the bytes: the fast reader reads it, and nothing it reads is left
    // undefined.
    void clearPadding();
    // Gives back the memory of the first count bytes (of all of them, if count is past the end) as
    // far as the system can, once they are read and no longer wanted: they must not be read again.
    void releaseBefore(std::size_t count);

private:
    sys::LargeBlock _bytes;
    std::size_t _size = 0;
    std::size_t _capacity = 0;  // without the padding
    std::size_t _released = 0;  // the bytes given back
};

// The whole file into bytes; the reason when it cannot be had, within the limit.
std::string readModelBytes(const std::string& path, const ModelFileReading& reading, FileBytes& bytes);

}  // namespace VantrelSpace::model_file
