// Preloaded into the tool by the tests of a batch of renames that fails part-way (LD_PRELOAD): a
// rename whose source path is, exactly as the tool gives it, one of the lines of
// WRAPGEN_REFUSE_RENAMES fails with EACCES, as Windows refuses to rename over a file that another
// program holds; with WRAPGEN_REFUSE_LINKS set, no hard link can be made either, as on a file system
// that has none. With WRAPGEN_RACE_OUT and WRAPGEN_RACE_WINNER set, another run wins the race to make
// a new output directory: just before the tool renames its staging directory to WRAPGEN_RACE_OUT, the
// directory WRAPGEN_RACE_WINNER is renamed there, as the other run's staging directory would be.
// With WRAPGEN_RACE_RUN set, something else happens in the folder at the worst moment: just before
// the tool's first renameat or renameat2 (of a source whose last name is WRAPGEN_RACE_AT, when that
// is set), the shell command WRAPGEN_RACE_RUN runs to its end, once; WRAPGEN_RACE_RUN_2 and
// WRAPGEN_RACE_AT_2 name a second such moment.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool refused(const char* from) {
    const char* list = std::getenv("WRAPGEN_REFUSE_RENAMES");
    if (!list) return false;
    const std::string lines = list;
    for (std::size_t at = 0; at <= lines.size();) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        if (lines.compare(at, end - at, from) == 0) return true;
        at = end + 1;
    }
    return false;
}

// Runs the command of a race whose moment has come, once: its variable goes before it runs, so
// that it does not run again, in the tool or in what the command starts.
void raceBefore(const char* from) {
    for (const char* suffix : {"", "_2"}) {
        const std::string run = std::string("WRAPGEN_RACE_RUN") + suffix;
        const char* command = std::getenv(run.c_str());
        if (!command) continue;
        const char* at = std::getenv((std::string("WRAPGEN_RACE_AT") + suffix).c_str());
        const std::string source = from;
        if (at && source.substr(source.rfind('/') + 1) != at) continue;
        const std::string copy = command;
        unsetenv(run.c_str());
        if (std::system(copy.c_str()) != 0) std::fprintf(stderr, "rename shim: the race's command failed: %s\n", copy.c_str());
        return;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    raceBefore(from);
    if (refused(from)) {
        errno = EACCES;
        return -1;
    }
    return next(fromDir, from, toDir, to);
}

extern "C" __attribute__((visibility("default"))) int renameat2(int fromDir, const char* from, int toDir, const char* to,
                                                                 unsigned flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    raceBefore(from);
    if (refused(from)) {
        errno = EACCES;
        return -1;
    }
    return next(fromDir, from, toDir, to, flags);
}

extern "C" __attribute__((visibility("default"))) int linkat(int fromDir, const char* from, int toDir, const char* to,
                                                              int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (std::getenv("WRAPGEN_REFUSE_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return next(fromDir, from, toDir, to, flags);
}

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to) noexcept {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    const char* out = std::getenv("WRAPGEN_RACE_OUT");
    const char* winner = std::getenv("WRAPGEN_RACE_WINNER");
    if (out && winner && std::string(to) == out) next(winner, to);
    return next(from, to);
}
