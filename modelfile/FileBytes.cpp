// Reading a model file: a regular file at once into room for all of it, anything else (a pipe, a
// device) a piece at a time, each within the host's size limit and able to be interrupted.

#include "FileBytes.h"

#include "Files.h"
#include "ModelDescription.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>


namespace VantrelSpace::model_file {

namespace {

// "1 GiB", "64 MiB", else in bytes.
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 30) && bytes % (1u << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

void FileBytes::reserve(std::size_t capacity) {
    if (capacity <= _capacity) return;
    _bytes.grow(capacity + kReadPadding, _size);
    _capacity = capacity;
}

void FileBytes::releaseBefore(std::size_t count) {
    // In steps of 2 MiB, a huge page: few calls, and no huge page of the block is split.
    constexpr std::size_t kStep = std::size_t{2} << 20;
    const std::size_t upTo = std::min(count, _size) / kStep * kStep;
    if (upTo <= _released) return;
    _bytes.releasePages(_released, upTo);
    _released = upTo;
}

void FileBytes::clearPadding() {
    if (_capacity > 0) std::memset(end(), 0, kReadPadding);
}

std::string readModelBytes(const std::string& path, const ModelFileReading& reading, FileBytes& bytes) {
    auto stopped = [&reading] { return reading.stopRequested && reading.stopRequested(); };
    const std::string tooLarge = "larger than " + sizeText(reading.sizeLimit) + ", the limit of a model file";
    // Opening a FIFO waits for a writer: a signal ends the wait with EINTR.
    std::FILE* file = reading.standardInput ? sys::standardInputStream() : nullptr;
    while (!file) {
        if (stopped()) return "interrupted";
        file = sys::openStream(path);
        if (!file && errno != EINTR) return std::generic_category().message(errno);
    }
    // Standard input stays open; a file the reading opened is closed.
    auto done = [&reading](std::FILE* opened) {
        if (!reading.standardInput) std::fclose(opened);
    };
    // Room for the whole file at once, if its size is known: a large model is read without copies.
    const std::optional<std::uint64_t> size = sys::regularFileSize(file);
    if (size && *size > reading.sizeLimit) {
        done(file);
        return tooLarge;
    }
    // One byte more than the size, so that the read that finds the end needs no more room; and one
    // byte past the limit at most, which is refused. No limit (the largest size) has no byte past it.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    const std::uint64_t mostRead = reading.sizeLimit == UINT64_MAX ? UINT64_MAX : reading.sizeLimit + 1;
    bytes.reserve(size ? static_cast<std::size_t>(*size) + 1 : kChunk);
    std::string reason;
    while (reason.empty()) {
        if (stopped()) {
            reason = "interrupted";
            break;
        }
        if (bytes.room() == 0) bytes.reserve(std::min<std::uint64_t>(2 * bytes.size(), mostRead));
        const std::size_t wanted = std::min(bytes.room(), kChunk);
        const std::size_t count = std::fread(bytes.end(), 1, wanted, file);
        bytes.grow(count);
        if (bytes.size() > reading.sizeLimit) reason = tooLarge;
        if (count == wanted) continue;
        if (std::feof(file)) break;
        if (std::ferror(file)) {
            if (errno != EINTR) reason = std::generic_category().message(errno);
            std::clearerr(file);
        }
    }
    done(file);
    bytes.clearPadding();
    return reason;
}

}  // namespace VantrelSpace::model_file
