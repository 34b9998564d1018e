#pragma once

#include "Files.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sys {

// A file of a directory that this process holds an exclusive advisory lock on, from a successful
// create() or take() until remove() or destruction. While it is held, take() fails in every other
// process, whatever its PID namespace or container; the system lets the lock go when the process
// ends, however it ends. The file is opened relative to the directory's handle, never through a
// symbolic link, and only when it is a regular file.
class LockedFile {
public:
    // Creates the file name in dir, which must not exist yet, and locks it. Null, with the reason in
    // error, when that fails.
    static std::unique_ptr<LockedFile> create(const Directory& dir, const std::string& name, std::string& error);
    // Locks the file name that is in dir. Null when another process holds it, or it cannot be opened.
    static std::unique_ptr<LockedFile> take(const Directory& dir, const std::string& name);

    // Lets the lock go; the file stays.
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Removes the file from dir, the directory it was opened in, then lets the lock go: nobody can
    // take the lock of a file that is still there.
    void remove(const Directory& dir);

private:
    LockedFile(std::string name, std::intptr_t handle) : _name(std::move(name)), _handle(handle) {}
    void release();

    std::string _name;
    std::intptr_t _handle;  // a file descriptor, or a Windows HANDLE; -1 once released
};

}  // namespace sys
