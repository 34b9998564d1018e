#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

namespace testing_support {

// Whether a file that a program holds open blocks a rename over it: on Windows it does (unless the
// program shares delete access, which editors and scanners do not), on POSIX systems it never does.
#if defined(_WIN32)
inline constexpr bool kOpenFilesBlockRenames = true;
#else
inline constexpr bool kOpenFilesBlockRenames = false;
#endif

// Holds an existing file open for reading, as an editor or a virus scanner does, sharing read and
// write access but not delete access, until the object ends or releaseAfter()'s time has passed.
// Other processes see it held as by any program.
class HeldOpen {
public:
    explicit HeldOpen(const std::filesystem::path& path);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool held() const;
    // Closes the file after `delay`, on a thread of its own, so that the caller can go on at once.
    void releaseAfter(std::chrono::milliseconds delay);

private:
    void release();

#if defined(_WIN32)
    void* _handle = nullptr;  // a HANDLE
#else
    int _fd = -1;
#endif
    std::thread _releaser;
};

}  // namespace testing_support
