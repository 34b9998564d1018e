#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace sys {

// A file that this process holds an exclusive advisory lock on, from a successful create() or take()
// until remove() or destruction. While it is held, take() fails in every other process, whatever its
// PID namespace or container; the system lets the lock go when the process ends, however it ends.
class LockedFile {
public:
    // Creates the file, which must not exist yet, and locks it. Null, with the reason in error, when
    // that fails.
    static std::unique_ptr<LockedFile> create(const std::filesystem::path& path, std::string& error);
    // Locks the file that is at path. Null when another process holds it, or it cannot be opened.
    static std::unique_ptr<LockedFile> take(const std::filesystem::path& path);

    // Lets the lock go; the file stays.
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Removes the file, then lets the lock go: nobody can take the lock of a file that is still there.
    void remove();

private:
    LockedFile(std::filesystem::path path, std::intptr_t handle) : _path(std::move(path)), _handle(handle) {}
    void release();

    std::filesystem::path _path;
    std::intptr_t _handle;  // a file descriptor, or a Windows HANDLE; -1 once released
};

}  // namespace sys
