// The processor time of the calling thread: a step's own work, which a busy machine does not
// lengthen, told apart from the time the machine gave to other programs.
#pragma once

#include <cstdint>

namespace qd {

// Nanoseconds of processor time the calling thread has used so far.
int64_t ThreadCpuNs();

// Whether ThreadCpuNs counts the thread's own processor time. Where the system has no such
// clock (a browser page) it falls back to the wall clock, which a busy machine does lengthen,
// and its figures only inform.
bool ThreadCpuIsOwn();

}  // namespace qd
