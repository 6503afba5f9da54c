// The calling thread's processor time on Linux: CLOCK_THREAD_CPUTIME_ID.
#include <ctime>

#include "platform/thread_cpu.h"

namespace qd {

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool ThreadCpuIsOwn() {
  return true;
}

}  // namespace qd
