#pragma once

// The threads of a load's phase: the calling one and helpers beside it, each on a processor of its own.

#include <cstddef>
#include <functional>

namespace VantrelSpace::model_file {

// Runs work on the calling thread and on up to threads - 1 helpers, as many as can be had, and
// returns when all are done. work must not throw. Each helper first moves to the next of the
// process's processors after the caller's, where the system would otherwise leave it beside the
// caller, both busy, on one processor.
void workOnThreads(std::size_t threads, const std::function<void()>& work);

}  // namespace VantrelSpace::model_file
