// Preloaded into the tool by the staging cleanup test (LD_PRELOAD): once the tool has locked the
// marker inside the directory WRAPGEN_SWAP_DIR names, that directory is moved aside and a symbolic
// link to WRAPGEN_SWAP_VICTIM put in its place, once, at the next moment the tool opens that path or
// lists a directory: what another user who may write into the folder can do between a check and the
// cleanup. A cleanup that goes on by the directory's path then empties the victim.

#include <dirent.h>
#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool markerLocked = false;
bool swapped = false;

void swapOnce() {
    const char* dir = std::getenv("WRAPGEN_SWAP_DIR");
    const char* victim = std::getenv("WRAPGEN_SWAP_VICTIM");
    if (!markerLocked || swapped || !dir || !victim) return;
    swapped = true;
    const std::string aside = std::string(dir) + ".aside";
    if (std::rename(dir, aside.c_str()) == 0) symlink(victim, dir);
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int flock(int fd, int operation) {
    static const auto next = real<int (*)(int, int)>("flock");
    const int result = next(fd, operation);
    const char* dir = std::getenv("WRAPGEN_SWAP_DIR");
    if (result != 0 || !(operation & LOCK_EX) || !dir) return result;
    char held[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), held, sizeof held - 1);
    if (length <= 0) return result;
    held[length] = '\0';
    const std::string inside = std::string(dir) + "/";
    if (std::strncmp(held, inside.c_str(), inside.size()) == 0) markerLocked = true;
    return result;
}

extern "C" __attribute__((visibility("default"))) DIR* opendir(const char* name) {
    static const auto next = real<DIR* (*)(const char*)>("opendir");
    swapOnce();
    return next(name);
}

extern "C" __attribute__((visibility("default"))) DIR* fdopendir(int fd) {
    static const auto next = real<DIR* (*)(int)>("fdopendir");
    swapOnce();
    return next(fd);
}

extern "C" __attribute__((visibility("default"))) int openat(int dirfd, const char* path, int flags, ...) {
    static const auto next = real<int (*)(int, const char*, int, ...)>("openat");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    const char* dir = std::getenv("WRAPGEN_SWAP_DIR");
    if (dir && std::strcmp(path, dir) == 0) swapOnce();
    return next(dirfd, path, flags, mode);
}
