#pragma once

// Where a run's threads run: a helper started beside a busy thread moves to a processor of its own.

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

}  // namespace sys
