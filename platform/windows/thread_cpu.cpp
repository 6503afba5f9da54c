// The calling thread's processor time on Windows: GetThreadTimes, kernel and user time in
// 100 ns units (counted by the system's tick, so a single step reads up to a tick off).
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
  return true;
}

}  // namespace qd
