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

// What a holder of a file lets others do with it meanwhile (on Windows; POSIX systems have no such
// thing). Editors and virus scanners share reading and writing, not delete access.
enum class Sharing { None, Read, ReadWrite, ReadWriteDelete };

// Holds an existing file open for reading, as an editor or a virus scanner does, with the sharing
// given, until the object ends or releaseAfter()'s time has passed. Other processes see it held as by
// any program. On Windows, byOtherProgram has the helper program hold_file hold it instead.
class HeldOpen {
public:
    explicit HeldOpen(const std::filesystem::path& path, Sharing sharing = Sharing::ReadWrite, bool byOtherProgram = false);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool held() const;
    // Closes the file after `delay`, on a thread of its own, so that the caller can go on at once.
    void releaseAfter(std::chrono::milliseconds delay);

private:
    void release();

#if defined(_WIN32)
    void* _handle = nullptr;   // a HANDLE
    void* _process = nullptr;  // hold_file's, when it holds the file
    std::filesystem::path _signal;
#else
    int _fd = -1;
#endif
    std::thread _releaser;
};

}  // namespace testing_support
