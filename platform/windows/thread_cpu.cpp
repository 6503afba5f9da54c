// The calling thread's processor time on Windows: GetThreadTimes, kernel and user time in
// 100 ns units, but counted by the system's tick (10 to 16 ms), so one step reads up to a tick
// off; under Wine it also holds Wine's own work for the present, which on a busy machine
// (load 17 on two cores) took 110 to 120 ms in 3 steps of 555. Its figures inform, one step
// is not judged by them.
#include <windows.h>

#include "platform/thread_cpu.h"

namespace qd {
namespace {

int64_t Hundreds(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

}  // namespace

int64_t ThreadCpuNs() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  return (Hundreds(kernel) + Hundreds(user)) * 100;
}

bool ThreadCpuIsOwn() {
  return false;
}

}  // namespace qd
