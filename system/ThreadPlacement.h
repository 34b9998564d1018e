#pragma once

// Where a run's threads run: a helper started beside a busy thread moves to a processor of its own.

#include <cstddef>
#include <functional>
#include <span>

namespace sys {

// The processor the calling thread runs on now; -1 where the system does not say.
int currentProcessor() noexcept;

// Moves the calling thread to the processor that comes places after processor among those the
// process may use (processorAfter), and leaves it free to be moved on from there. Linux starts a
// new thread on its starter's processor and may keep both there for as long as both are busy; a
// helper that works beside its starter is moved off at once. Nothing is done where the system
// cannot be asked, or where there is no other processor to go to.
void moveToProcessorAfter(int processor, unsigned places) noexcept;

// Of the processors allowed, in ascending order, the one places after processor, counted round:
// the first allowed above processor is one place after it, whether processor is allowed or not.
// processor itself when places is 0; -1 when none is allowed.
int processorAfter(std::span<const int> allowed, int processor, unsigned places) noexcept;

// Runs work on the calling thread and on up to threads - 1 helpers, as many as can be had (no more
// threads, or no memory for one: the work is shared among those there are), and returns when all
// are done. work must not throw. Each helper first moves to the next of the process's processors
// after the caller's, where the system would otherwise leave it beside the caller, both busy, on
// one processor.
void workOnThreads(std::size_t threads, const std::function<void()>& work);

}  // namespace sys
