// The processor time of the calling thread: a step's own work, which a busy machine does not
// lengthen, told apart from the time the machine gave to other programs.
#pragma once

#include <cstdint>

namespace qd {

// Nanoseconds of processor time the calling thread has used so far.
int64_t ThreadCpuNs();

// Whether ThreadCpuNs is the thread's own processor time, fine enough to judge one step's
// work by. Where it is not (a browser page has only the wall clock, which a busy machine
// lengthens; Windows counts by the system's tick) its figures only inform.
bool ThreadCpuIsOwn();

}  // namespace qd
