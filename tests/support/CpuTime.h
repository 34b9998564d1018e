#pragma once

// The processor time that this process has used so far, in seconds: user and system time of all its
// threads. Unlike the wall clock it does not grow while other programs have the processors, so a
// test can compare the work of two runs on a loaded machine.
namespace testing_support {

double processCpuSeconds();

}  // namespace testing_support
