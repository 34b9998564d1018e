// Preloaded into the tool (LD_PRELOAD) by the tests of a run that runs out of memory on one of its
// helper threads: once a thread other than the process's first has made WRAPGEN_FAIL_ALLOCATIONS_AFTER
// allocations with operator new, every later one on that thread throws std::bad_alloc, as when
// memory runs out for good. The first thread allocates as usual, so that the run can report. The
// first refusal makes the file WRAPGEN_REFUSED_ALLOCATION_MARK, if set: a helper thread that started
// after the first thread had done all the work was never refused anything.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

using OperatorNew = void* (*)(std::size_t);

// How many allocations a helper thread may make; negative when the variable is not set.
long allowedOnAHelper() {
    static const long allowed = [] {
        const char* text = std::getenv("WRAPGEN_FAIL_ALLOCATIONS_AFTER");
        return text ? std::strtol(text, nullptr, 10) : -1L;
    }();
    return allowed;
}

bool onTheFirstThread() { return syscall(SYS_gettid) == getpid(); }

// Makes the mark of a refusal; an open and a close, which allocate nothing.
void markRefusal() {
    if (const char* mark = std::getenv("WRAPGEN_REFUSED_ALLOCATION_MARK")) {
        const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) close(fd);
    }
}

thread_local long madeOnThisThread = 0;

}  // namespace

__attribute__((visibility("default"))) void* operator new(std::size_t size) {
    // The allocator the tool would have used: the C++ library's, or a sanitizer's.
    static const auto next = reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, "_Znwm"));
    const long allowed = allowedOnAHelper();
    if (allowed >= 0 && !onTheFirstThread() && madeOnThisThread++ >= allowed) {
        markRefusal();
        throw std::bad_alloc();
    }
    return next(size);
}
